// Opening and closing database files.
#pragma once

#include <cstdint>
#include <string_view>

#include "db/dbfile.h"

namespace db {

// Opens a file: reads the descriptor defPath + ".DEF", opens (or creates) datPath + ".DAT"
// by the mode, registers it, creates the caches of cashList and builds the main index of
// indexList (a leading "-" is dropped). datPath "*" is defPath. record_ref receives the
// first variable in the buffer (BUFFER + 1). maxRec 0 means 32760. On a failure (reported
// through the fatal error) the file is left unregistered and false is returned.
bool OPEN_FILE(DBFILE& f, std::string_view def_path, std::string_view dat_path, std::uint8_t*& record_ref,
               std::uint8_t mode, std::uint16_t max_rec, std::uint16_t step, std::string_view cash_list,
               std::string_view index_list);

// Closes the file and frees everything (TMP files are erased).
bool CLOSE_FILE(DBFILE& f);

// At program exit: releases the .DAT locks of every registered file, slot 21 down to 1,
// then closes each in the same order without freeing memory.
void CLOSE_ALL();

}  // namespace db
