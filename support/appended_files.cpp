/*
 * Serves files stored inside a container through handle numbers, reading them from the one open
 * container file. attach loads the table and must succeed before open gives out a handle. The
 * handle operations turn the number back into an index with index_of, which selects both the entry
 * and its position. Since the position belongs to the entry, two opens of one file share it.
 */
#include "support/appended_files.h"

#include <algorithm>
#include <array>

#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/file_helpers.h"
#include "support/runtime.h"
#include "support/strings.h"

namespace support {
namespace {

using platform::dos::kAccessDenied;
using platform::dos::kInvalidHandle;
using platform::dos::kOk;

// What the directory that a name lies in is ("." for a bare name).
bool directory_id_of(std::string_view name, platform::FileId& id) {
  const std::string dir = directory_of(name);
  return platform::file_id(dir.empty() ? std::string_view(".") : std::string_view(dir), id) == kOk;
}

}  // namespace

bool AppendedFiles::attach(std::string_view container_name) {
  // The old state goes first, so a return of false below leaves the layer detached.
  container_.close();
  directory_.reset();
  entries_.clear();
  positions_.clear();

  platform::File file;
  std::uint64_t size = 0;
  // The length test comes before the subtraction below, which would wrap for a file shorter than
  // the trailer.
  if (file.open(container_name, platform::Access::read) != kOk || file.size(size) != kOk ||
      size < kTrailerBytes)
    return false;
  const std::string read_error = std::string("Ошибка чтения файла "_cp) + std::string(container_name);
  std::array<std::uint8_t, kTrailerBytes> trailer{};
  std::size_t done = 0;
  if (file.read_at(size - kTrailerBytes, trailer.data(), trailer.size(), done) != kOk ||
      done != trailer.size()) {
    fatal_error(read_error);
    return false;
  }
  const std::optional<std::uint16_t> n = trailer_count(trailer);
  if (!n) return false;
  platform::FileId dir;
  if (!directory_id_of(container_name, dir)) return false;
  const std::optional<std::uint64_t> at = directory_offset(size, *n);
  // The cast loses nothing: trailer_count has held n to 1000, so the size is at most 30000.
  Area directory = GET_AREA(static_cast<std::uint16_t>(kEntryBytes * *n), "LIST OF FILES");
  if (!at || file.read_at(*at, directory.data(), directory.size(), done) != kOk || done != directory.size()) {
    fatal_error(read_error);
    return false;
  }
  entries_ = parse_directory(directory.bytes());
  positions_.assign(entries_.size(), 0);
  directory_ = std::move(directory);
  container_dir_ = dir;
  // attached() tests whether this file is open, so it is stored last, once the table and positions
  // are in place.
  container_ = std::move(file);
  return true;
}

std::size_t AppendedFiles::entry_for(std::string_view name) const {
  if (!attached()) return 0;
  const std::string entry_name = entry_name_of(name);
  platform::FileId dir;
  // Directories are compared by file id, not by spelling. container_dir_ keeps its old value after
  // a failed attach, so the attached() test has to come first.
  if (entry_name.empty() || !directory_id_of(trimmed(name), dir) || dir != container_dir_) return 0;
  return find_entry(entries_, entry_name);
}

int AppendedFiles::open(std::string_view name) {
  const std::size_t entry = entry_for(name);
  if (entry == 0) return 0;
  positions_[entry - 1] = 0;
  // Entry 1 gets handle 101 and entry 3 gets 103; index_of turns these back into indices 0 and 2.
  return kFirstAppendedHandle - 1 + static_cast<int>(entry);
}

std::optional<std::size_t> AppendedFiles::index_of(int handle) const {
  const long i = static_cast<long>(handle) - kFirstAppendedHandle;
  if (!attached() || i < 0 || i >= static_cast<long>(entries_.size())) return std::nullopt;
  return static_cast<std::size_t>(i);
}

// Nothing is released: the number stays usable after close, because it stands for the entry and
// not for one open.
int AppendedFiles::close(int handle) { return index_of(handle) ? kOk : kInvalidHandle; }

int AppendedFiles::read_from(std::size_t index, std::uint64_t position, void* buffer, std::size_t size,
                             std::size_t& done) const {
  done = 0;
  const AppendedEntry& e = entries_[index];
  // At or past the end, a read succeeds with 0 bytes. The test also keeps the subtraction below
  // from wrapping.
  if (position >= e.size) return kOk;
  // With 100 bytes in the entry, position 90 and a request for 50, n is 10.
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, e.size - position));
  // An entry that reaches past the end of the container gives what the container holds.
  return container_.read_at(e.start + position, buffer, n, done);
}

int AppendedFiles::read(int handle, void* buffer, std::size_t size, std::size_t& done) {
  done = 0;
  const auto i = index_of(handle);
  if (!i) return kInvalidHandle;
  const int code = read_from(*i, positions_[*i], buffer, size, done);
  positions_[*i] += done;
  return code;
}

int AppendedFiles::read_at(int handle, std::uint64_t position, void* buffer, std::size_t size,
                           std::size_t& done) const {
  done = 0;
  const auto i = index_of(handle);
  return i ? read_from(*i, position, buffer, size, done) : kInvalidHandle;
}

int AppendedFiles::seek(int handle, std::uint64_t position) {
  const auto i = index_of(handle);
  if (!i) return kInvalidHandle;
  positions_[*i] = position;
  // A position equal to the size is accepted, as the end of the file.
  return position <= entries_[*i].size ? kOk : kAccessDenied;
}

int AppendedFiles::position(int handle, std::uint64_t& position) const {
  const auto i = index_of(handle);
  position = i ? positions_[*i] : 0;
  return i ? kOk : kInvalidHandle;
}

int AppendedFiles::size(int handle, std::uint64_t& size) const {
  const auto i = index_of(handle);
  size = i ? entries_[*i].size : 0;
  return i ? kOk : kInvalidHandle;
}

int AppendedFiles::time_stamp(int handle, std::uint32_t& dos_time) const {
  const auto i = index_of(handle);
  dos_time = i ? entries_[*i].dos_time : 0;
  return i ? kOk : kInvalidHandle;
}

int AppendedFiles::refuse_change(int handle) const {
  return index_of(handle) ? kAccessDenied : kInvalidHandle;
}

bool ATTACH_FILES(std::string_view container_name) { return runtime().appended_files.attach(container_name); }

AppendedFiles* appended_files() {
  if (!has_runtime()) return nullptr;
  AppendedFiles& files = runtime().appended_files;
  return files.attached() ? &files : nullptr;
}

}  // namespace support
