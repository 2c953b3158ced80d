// Small file helpers built on the file wrappers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/file_access.h"

namespace support {

// The first line of a text file (up to 255 characters); empty when it cannot be read.
std::string READ_FIRST_LINE(std::string_view name);
// Creates (or replaces) the file with that one line; the I/O result (0 = success). The file is
// replaced whole (platform::replace_file): a kill or a power cut at any point leaves the old
// file or the new one, never one cut short.
int WRITE_ONE_LINE(std::string_view text, std::string_view name);
// Who may read a file written whole: whom the umask lets, or its owner and group alone
// (platform::File::close_to_others), for a file that only the lab's group may see.
enum class Readers { as_umask, owner_and_group };
// Creates (or replaces) the file with these bytes, replaced whole as WRITE_ONE_LINE does (a
// failure leaves the old file, and no part of the new one, under the name); the I/O result.
int write_file_whole(std::string_view name, std::string_view bytes, Readers readers = Readers::as_umask);
// The bytes of a file of at most `max_bytes`, opened as `named_by` says; the I/O result, and
// kNotEnoughMemory (8) for a bigger file, which is read no further.
int READ_WHOLE_FILE(std::string_view name, std::size_t max_bytes, std::string& bytes,
                    platform::NamedBy named_by = platform::NamedBy::program);
// True when the name is not empty and the file can be opened for reading.
bool FILE_EXISTS(std::string_view name);
// Erases the file: its DOS code. A file served from the program file is not erased (access
// denied, 5), nor is a disk file of its name that it hides.
int ERASE_FILE(std::string_view name);
// ERASE_FILE, errors ignored.
void ERASE_QUIET(std::string_view name);
// The directory of the running program (the runtime's program_path, else the platform's
// own path), full and kept as the host gives it, ending with a separator. DOS cut it to
// 67 characters; a run-time path is not cut here, since a cut path names another place.
std::string PROGRAM_DIR();
// The name the file variable was assigned.
const std::string& FILE_NAME_OF(const DosFile& file);
// True when all n records were moved; a short count is an ordinary false, any other I/O
// error is fatal: ERROR_TEXT(code) + " " + the file's name.
bool READ_EXACT(DosFile& file, void* buffer, std::size_t n);
bool WRITE_EXACT(DosFile& file, const void* buffer, std::size_t n);

// The directory part of a path, up to and including its last "/" or "\"; empty when none.
std::string directory_of(std::string_view path);
// The rest: the file's own name.
std::string file_name_of(std::string_view path);

}  // namespace support
