// Files carried inside the program file (their table: appended_directory.h). When the program
// file ends with a table, the file access (file_access.h) asks this layer before the disk on
// every open: a name whose directory is the program file's directory and whose name, in any
// letter case, is in the table is served from inside the program file; every other name goes
// to the disk. Served files are read-only (writing, truncating, erasing: access denied, 5);
// reads stop at the file's size; a seek beyond the size is refused with 5 and still moves the
// position; each file has one position, kept by its entry and set to 0 by every open.
//
// The layer is the support runtime's (runtime.h), attached once at start-up; it holds the
// program file open for the whole run. Towards the file access a served file is a handle
// number, 100 + its entry number (101 .. n + 100).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "support/appended_directory.h"
#include "support/memory.h"

namespace support {

inline constexpr int kFirstAppendedHandle = 101;

class AppendedFiles {
 public:
  AppendedFiles() = default;
  AppendedFiles(const AppendedFiles&) = delete;
  AppendedFiles& operator=(const AppendedFiles&) = delete;

  // Opens the container (read-only) and loads its table; true when it carries files. No
  // trailer, a wrong signature or a count outside 1 .. 1000 leave the layer detached without
  // a word. A container too short for its table, or a failed read of it, is fatal
  // ("Ошибка чтения файла " + the name); so is a shortage of memory for the table ("Мало
  // памяти для LIST OF FILES"). Attaching again lets go of the previous container; handles
  // of files opened before then name entries of the new table, so it is done before any open.
  bool attach(std::string_view container_name);
  bool attached() const { return container_.is_open(); }

  // The handle that serves an open of `name`, 0 when the disk serves it. The open mode does
  // not matter; the file's position becomes 0.
  int open(std::string_view name);
  // Whether an open of `name` would be served.
  bool serves(std::string_view name) const { return entry_for(name) != 0; }

  // Operations on a handle; each returns a DOS code, kInvalidHandle for a number that is not
  // one of the layer's handles.
  int close(int handle);
  // Up to `size` bytes from the position, never past the file's end (0 there); the position
  // moves by what was read.
  int read(int handle, void* buffer, std::size_t size, std::size_t& done);
  // The same at a position of the file, its own position left alone.
  int read_at(int handle, std::uint64_t position, void* buffer, std::size_t size, std::size_t& done) const;
  // The position is set in any case; beyond the size the answer is kAccessDenied.
  int seek(int handle, std::uint64_t position);
  int position(int handle, std::uint64_t& position) const;
  int size(int handle, std::uint64_t& size) const;
  int time_stamp(int handle, std::uint32_t& dos_time) const;
  // Writing, truncating, committing: kAccessDenied.
  int refuse_change(int handle) const;

 private:
  std::size_t entry_for(std::string_view name) const;  // 1-based, 0 = none
  // The entry index of a handle; nothing for a number that is none of the layer's handles.
  std::optional<std::size_t> index_of(int handle) const;
  int read_from(std::size_t index, std::uint64_t position, void* buffer, std::size_t size,
                std::size_t& done) const;

  platform::File container_;
  platform::FileId container_dir_;
  Area directory_;  // the table as read ("LIST OF FILES"); entries_ is its decoded form
  std::vector<AppendedEntry> entries_;
  std::vector<std::uint64_t> positions_;  // one per entry
};

// ATTACH_FILES: attaches the installed runtime's layer to the container (the running
// program's file).
bool ATTACH_FILES(std::string_view container_name);

// The installed runtime's layer when it serves files; nullptr when none is attached (or no
// runtime is installed).
AppendedFiles* appended_files();

}  // namespace support
