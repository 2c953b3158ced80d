// Opening and closing database files.
#pragma once

#include <cstdint>
#include <string_view>

#include "db/dbfile.h"

namespace db {

// What a file is opened with.
struct OpenRequest {
  std::string_view def_path;        // the descriptor, without ".DEF"
  std::string_view dat_path = "*";  // the data, without ".DAT"; "*": def_path
  FileMode mode = RW;
  std::uint16_t max_rec = 0;    // room for records; 0: 32760
  std::uint16_t step = 0;       // the growth step
  std::string_view cash_list;   // the variables cached, "/" after each; "*": all
  std::string_view index_list;  // the main index's keys
};

// Opens a file: reads the descriptor def_path + ".DEF", opens (or creates) dat_path + ".DAT"
// by the mode, registers it, creates the caches of cash_list and builds the main index of
// index_list (a leading "-" is dropped). The record's first variable (BUFFER + 1) is then at
// f.record() + 1. On a failure (reported through the fatal error) the file is left
// unregistered and false is returned.
bool OPEN_FILE(DBFILE& f, const OpenRequest& request);

// Raises an open file's room for records (MAXREC) to max_rec, as a limit of its data that
// went up while it was open: never lowered, never beyond what its caches' columns hold, nor
// beyond 32760.
void RAISE_MAXREC(DBFILE& f, std::uint16_t max_rec);

// Closes the file and frees everything (TMP files are erased).
bool CLOSE_FILE(DBFILE& f);

// At program exit: releases the .DAT locks of every registered file, slot 21 down to 1,
// then closes each in the same order without freeing memory.
void CLOSE_ALL();

}  // namespace db
