// The support library's process-wide state: the last I/O error of the file wrappers, the
// file-open mode, the split-trim switch, the random generator, the program's own path and
// the files carried inside the program file.
// One Runtime is created at start-up (and afresh by every test) and installed for its
// lifetime; the library's functions reach it through runtime().
#pragma once

#include <cstdint>
#include <string>

#include "platform/installed.h"
#include "support/appended_files.h"
#include "support/random_draw.h"

namespace support {

struct Runtime {
  // DOS error of the most recent open or create through the file wrappers; 0 = success.
  int last_io_error = 0;
  // DOS open mode for untyped files: low bits the access (0 read, 1 write, 2 read/write),
  // the sharing bits are always deny-none here. The run time's default is 2; start-up sets
  // 0x42. Text files are opened for reading or writing regardless of it.
  std::uint8_t file_mode = 2;
  // SPLIT_TRIM: SPLIT_DYN trims the rest of the text before each piece.
  bool split_trim = false;
  RandomGenerator random;
  // Absolute path (CP866) of the running program, from platform::own_program_path at
  // start-up; PROGRAM_DIR is its directory.
  std::string program_path;
  // Attached by ATTACH_FILES at start-up when the program file carries files; the file
  // access asks it before the disk.
  AppendedFiles appended_files;
};

// The installed runtime. Using the library with none installed is a programming error
// (std::logic_error).
Runtime& runtime();
bool has_runtime();

// Installs a runtime for the lifetime of the scope (nesting restores the previous one).
using RuntimeScope = platform::Installed<Runtime>::Scope;

}  // namespace support
