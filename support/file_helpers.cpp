#include "support/file_helpers.h"

#include "support/appended_files.h"
#include "support/error_text.h"
#include "support/fatal.h"
#include "support/strings.h"

namespace support {
namespace {

bool io_ok(int code, const DosFile& file) {
  if (code == 0) return true;
  fatal_error(ERROR_TEXT(static_cast<std::uint16_t>(code)) + " " + file.name());
  return false;
}

}  // namespace

std::string READ_FIRST_LINE(std::string_view name) {
  DosFile f;
  if (f.assign_and_reset_text(name) != 0) return {};
  std::string line;
  int error = 0;
  // read_line may have stored part of the line before an error, so that part is dropped.
  if (!f.read_line(line, kMaxShort, error)) line.clear();
  f.close();
  return line;
}

int WRITE_ONE_LINE(std::string_view text, std::string_view name) {
  return write_file_whole(name, std::string(text) + "\r\n");
}

int write_file_whole(std::string_view name, std::string_view bytes, Readers readers) {
  // Never truncated in place: the bytes go into a new file beside it, which is on the disk
  // before it takes the old one's place in one step.
  platform::File f;
  std::string made;
  int code = f.create_beside(name, made);
  if (code != 0) return code;
  std::size_t done = 0;
  // Closed before the first byte is written: no other user ever reads a part of it.
  if (readers == Readers::owner_and_group) code = f.close_to_others(false);
  if (code == 0) code = f.write(bytes.data(), bytes.size(), done);
  if (code == 0 && done != bytes.size()) code = io::kDiskWrite;
  if (code == 0) code = f.commit();
  const int closed = f.close();
  if (code == 0) code = closed;
  if (code == 0) code = platform::replace_file(made, name);
  if (code != 0) platform::erase_file(made);
  return code;
}

int READ_WHOLE_FILE(std::string_view name, std::size_t max_bytes, std::string& bytes, platform::NamedBy named_by) {
  bytes.clear();
  platform::File f;
  int code = f.open(name, platform::Access::read, named_by);
  if (code != 0) return code;
  std::uint64_t size = 0;
  code = f.size(size);
  if (code == 0 && size > max_bytes) code = platform::dos::kNotEnoughMemory;
  if (code == 0) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    code = f.read(bytes.data(), bytes.size(), done);
    bytes.resize(done);
  }
  f.close();
  if (code != 0) bytes.clear();
  return code;
}

bool FILE_EXISTS(std::string_view name) {
  if (name.empty()) return false;
  DosFile f;
  if (f.assign_and_reset_text(name) != 0) return false;
  f.close();
  return true;
}

int ERASE_FILE(std::string_view name) {
  // Asked before the disk, so a served name never reaches the erase below.
  if (const AppendedFiles* files = appended_files(); files && files->serves(name))
    return platform::dos::kAccessDenied;
  return platform::erase_file(name);
}

void ERASE_QUIET(std::string_view name) {
  if (!name.empty()) ERASE_FILE(name);
}

const std::string& FILE_NAME_OF(const DosFile& file) { return file.name(); }

// n counts records, not bytes, unless the record size is 1. Unlike READ_BLOCK, a short count
// without an error code is left to the caller.
bool READ_EXACT(DosFile& file, void* buffer, std::size_t n) {
  std::size_t done = 0;
  if (!io_ok(file.read_records(buffer, n, done), file)) return false;
  return done == n;
}

bool WRITE_EXACT(DosFile& file, const void* buffer, std::size_t n) {
  std::size_t done = 0;
  if (!io_ok(file.write_records(buffer, n, done), file)) return false;
  return done == n;
}

std::string directory_of(std::string_view path) {
  // Accepts both separators and keeps the last one: "DATA\A.TXT" gives "DATA\".
  const std::size_t at = path.find_last_of("/\\");
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string file_name_of(std::string_view path) {
  return std::string(path.substr(directory_of(path).size()));
}

}  // namespace support
