#include "support/file_access.h"

#include <algorithm>

#include "platform/cp866.h"
#include "support/appended_files.h"
#include "support/error_text.h"
#include "support/fatal.h"
#include "support/runtime.h"

namespace support {
namespace {

constexpr std::size_t kTextBuffer = 4096;
constexpr char kCtrlZ = 0x1A;  // ends a DOS text file

// Hands the code back so that a wrapper can store and test it in one expression; a success stores
// 0 over an earlier error.
int set_last(int code) {
  runtime().last_io_error = code;
  return code;
}

std::string open_message(int code, std::string_view name, std::string_view what) {
  return ERROR_TEXT(static_cast<std::uint16_t>(code)) + " " + std::string(name) + std::string(what);
}

bool warn_on(int code, std::string_view name) {
  if (code == 0) return true;
  warning(open_message(code, name, " (Reset)"));
  return false;
}

// The false is reached only when fatal_error returns, so callers must still treat it as a failed
// open.
bool fail_on(int code, std::string_view name, std::string_view what) {
  if (code == 0) return true;
  fatal_error(open_message(code, name, what));
  return false;
}

// Runs `in_bytes` (a transfer or a query of the handle, counted in bytes) on an untyped file
// and gives its count in whole records; a file of another mode is not open for it.
template <class Count, class InBytes>
int in_records(DosFile::Mode mode, std::uint32_t record_size, Count& records, InBytes in_bytes) {
  // Cleared first, so a refused call leaves 0 and not the caller's old value.
  records = 0;
  if (mode != DosFile::Mode::untyped) return io::kNotOpen;
  Count bytes = 0;
  const int code = in_bytes(bytes);
  // Rounds down: 300 bytes in records of 128 give 2, and the odd 44 bytes are not counted. The
  // divisor is never 0, because assign turns a record size of 0 into 1.
  records = bytes / record_size;
  return code;
}

// The access of an untyped open by the runtime's file mode; nothing for an invalid one.
std::optional<platform::Access> access_of_file_mode() {
  // Only the low three bits choose the access: 0x42 gives 2, read and write. Values 3 to 7 give
  // nothing, which open_existing turns into an error code.
  switch (runtime().file_mode & 7) {
    case 0: return platform::Access::read;
    case 1: return platform::Access::write;
    case 2: return platform::Access::read_write;
    default: return std::nullopt;
  }
}

}  // namespace

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this == &other) return *this;
  file_ = std::move(other.file_);
  served_ = std::exchange(other.served_, 0);
  name_ = std::move(other.name_);
  named_by_ = other.named_by_;
  mode_ = std::exchange(other.mode_, Mode::closed);
  record_size_ = other.record_size_;
  lock_ = std::exchange(other.lock_, LockRecord{});
  in_ = std::move(other.in_);
  in_pos_ = std::exchange(other.in_pos_, 0);
  in_eof_ = std::exchange(other.in_eof_, false);
  in_left_ = std::exchange(other.in_left_, kUnlimited);
  return *this;
}

template <class Open>
int DosFile::assign(std::string_view name, std::uint32_t record_size, Mode mode, Open open) {
  if (is_open()) close();
  served_ = 0;
  name_ = std::string(name);
  mode_ = Mode::closed;
  record_size_ = record_size == 0 ? 1 : record_size;
  lock_ = {};
  in_.clear();
  in_pos_ = 0;
  in_eof_ = false;
  in_left_ = kUnlimited;
  const int code = open();
  if (code == 0) mode_ = mode;
  return code;
}

int DosFile::open_existing(std::string_view name, std::optional<platform::Access> access) {
  // The open mode does not matter to a served file: every change of it is refused.
  if (AppendedFiles* files = appended_files()) served_ = files->open(name);
  if (served_ != 0) return platform::dos::kOk;
  return access ? file_.open(name, *access, named_by_) : platform::dos::kInvalidAccess;
}

// Each operation passes two callables and exactly one runs, or neither when the file is served but
// the layer is no longer there.
template <class Served, class Disk>
int DosFile::either(Served served, Disk disk) const {
  if (served_ == 0) return disk();
  AppendedFiles* files = appended_files();
  return files ? served(*files) : platform::dos::kInvalidHandle;
}

int DosFile::assign_and_reset_text(std::string_view name) {
  return assign(name, 1, Mode::text_input, [&] { return open_existing(name, platform::Access::read); });
}

int DosFile::assign_and_rewrite_text(std::string_view name) {
  return assign(name, 1, Mode::text_output, [&] { return file_.create(name, named_by_); });
}

int DosFile::assign_and_extend_text(std::string_view name, std::uint64_t at) {
  return assign(name, 1, Mode::text_output, [&] {
    int code = file_.open(name, platform::Access::read_write, named_by_);
    std::uint64_t size = 0;
    if (code == 0) code = file_.size(size);
    if (code == 0 && size < at) code = io::kDiskRead;
    if (code == 0) code = file_.seek(at);
    if (code == 0 && size > at) code = file_.truncate();
    if (code != 0) file_.close();
    return code;
  });
}

int DosFile::assign_and_reset(std::string_view name, std::uint32_t record_size) {
  return assign(name, record_size, Mode::untyped, [&] { return open_existing(name, access_of_file_mode()); });
}

int DosFile::assign_and_reset_for_reading(std::string_view name, std::uint32_t record_size) {
  return assign(name, record_size, Mode::untyped,
                [&] { return open_existing(name, platform::Access::read); });
}

int DosFile::assign_and_rewrite(std::string_view name, std::uint32_t record_size) {
  return assign(name, record_size, Mode::untyped, [&] { return file_.create(name, named_by_); });
}

// The variable becomes closed even if closing the handle reports an error, so a second call gives
// kNotOpen.
int DosFile::close() {
  if (!is_open()) return io::kNotOpen;
  mode_ = Mode::closed;
  lock_ = {};  // closing the handle releases its locks
  in_.clear();
  in_pos_ = 0;
  const int code = either([&](AppendedFiles& a) { return a.close(served_); }, [&] { return file_.close(); });
  // Cleared only after the call above, because either uses it to choose between the layer and the
  // disk.
  served_ = 0;
  return code;
}

int DosFile::seek(std::uint64_t record) {
  if (mode_ != Mode::untyped) return io::kNotOpen;
  // Records count from 0: record 3 of 128 bytes starts at byte 384.
  const std::uint64_t at = record * record_size_;
  return either([&](AppendedFiles& a) { return a.seek(served_, at); }, [&] { return file_.seek(at); });
}

// An incomplete last record is left out: 1000 bytes in records of 128 give 7.
int DosFile::file_size(std::uint64_t& records) const {
  return in_records(mode_, record_size_, records, [&](std::uint64_t& bytes) {
    return either([&](AppendedFiles& a) { return a.size(served_, bytes); },
                  [&] { return file_.size(bytes); });
  });
}

int DosFile::file_pos(std::uint64_t& record) const {
  return in_records(mode_, record_size_, record, [&](std::uint64_t& bytes) {
    return either([&](AppendedFiles& a) { return a.position(served_, bytes); },
                  [&] { return file_.position(bytes); });
  });
}

int DosFile::truncate() {
  if (mode_ != Mode::untyped) return io::kNotOpen;
  return either([&](AppendedFiles& a) { return a.refuse_change(served_); }, [&] { return file_.truncate(); });
}

int DosFile::time_stamp(std::uint32_t& dos_time) const {
  dos_time = 0;
  if (!is_open()) return io::kNotOpen;
  return either([&](AppendedFiles& a) { return a.time_stamp(served_, dos_time); },
                [&] { return file_.time_stamp(dos_time); });
}

// On a text input file this reads from where fill_buffer stopped, which may be well past the last
// line returned, so mixing it with read_line skips text.
int DosFile::read_bytes(void* buffer, std::size_t size, std::size_t& done) {
  done = 0;
  if (!is_open()) return io::kNotOpen;
  return either([&](AppendedFiles& a) { return a.read(served_, buffer, size, done); },
                [&] { return file_.read(buffer, size, done); });
}

// For a served file `done` stays 0 and the layer's refusal is the result.
int DosFile::write_bytes(const void* buffer, std::size_t size, std::size_t& done) {
  done = 0;
  if (!is_open()) return io::kNotOpen;
  return either([&](AppendedFiles& a) { return a.refuse_change(served_); },
                [&] { return file_.write(buffer, size, done); });
}

// Bytes of an incomplete last record may land in the buffer although `done` leaves them out.
int DosFile::read_records(void* buffer, std::size_t records, std::size_t& done) {
  return in_records(mode_, record_size_, done,
                    [&](std::size_t& bytes) { return read_bytes(buffer, records * record_size_, bytes); });
}

int DosFile::write_records(const void* buffer, std::size_t records, std::size_t& done) {
  return in_records(mode_, record_size_, done,
                    [&](std::size_t& bytes) { return write_bytes(buffer, records * record_size_, bytes); });
}

int DosFile::read_records_at(std::uint64_t at, void* buffer, std::size_t records, std::size_t& done) {
  return in_records(mode_, record_size_, done, [&](std::size_t& bytes) {
    const std::uint64_t position = at * record_size_;
    const std::size_t size = records * record_size_;
    return either([&](AppendedFiles& a) { return a.read_at(served_, position, buffer, size, bytes); },
                  [&] { return file_.read_at(position, buffer, size, bytes); });
  });
}

int DosFile::fill_buffer() {
  in_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kTextBuffer, in_left_)));
  in_pos_ = 0;
  std::size_t got = 0;
  const int code = in_.empty() ? 0 : read_bytes(in_.data(), in_.size(), got);
  in_.resize(got);
  if (in_left_ != kUnlimited) in_left_ -= got;
  if (code != 0) return code;
  if (got == 0) in_eof_ = true;
  return 0;
}

void DosFile::limit_input(std::uint64_t bytes) { in_left_ = bytes; }

// Takes no character but may refill the buffer. It also answers true on an error, so a caller must
// look at `error` to tell a failure from the real end.
bool DosFile::at_eof(int& error) {
  error = 0;
  if (mode_ != Mode::text_input) {
    error = mode_ == Mode::closed ? io::kNotOpen : io::kNotOpenForInput;
    return true;
  }
  if (in_pos_ == in_.size() && !in_eof_) error = fill_buffer();
  if (error != 0) return true;
  return in_pos_ == in_.size() || in_[in_pos_] == kCtrlZ;
}

// The end is tested before the first character, which separates an empty line (true) from no line
// at all (false). "AB", CR LF, "CD" gives "AB", then "CD", then false.
bool DosFile::read_line(std::string& line, std::size_t max_kept, int& error) {
  line.clear();
  if (at_eof(error)) return false;
  for (;;) {
    if (in_pos_ == in_.size()) {
      if (in_eof_) return true;
      error = fill_buffer();
      if (error != 0) return false;
      if (in_eof_) return true;  // the last line has no line end
    }
    const char c = in_[in_pos_];
    if (c == kCtrlZ) return true;  // left in place: the file ends there
    ++in_pos_;
    if (c == '\n') return true;
    if (c == '\r') {
      // The CR may be the last byte of the block with its LF in the next one. Without this refill
      // that LF would come back as an extra empty line.
      if (in_pos_ == in_.size() && !in_eof_) {
        error = fill_buffer();
        if (error != 0) return false;
      }
      if (in_pos_ < in_.size() && in_[in_pos_] == '\n') ++in_pos_;
      return true;
    }
    // Characters past the limit are still consumed: with max_kept 3, "ABCDEF" gives "ABC" and the
    // next call starts on the following line.
    if (line.size() < max_kept) line.push_back(c);
  }
}

int DosFile::write_text(std::string_view text) {
  if (mode_ != Mode::text_output) return mode_ == Mode::closed ? io::kNotOpen : io::kNotOpenForOutput;
  std::size_t done = 0;
  const int code = write_bytes(text.data(), text.size(), done);
  if (code != 0) return code;
  // A write that reports success but moves fewer bytes, as on a full disk, becomes an error here.
  return done == text.size() ? 0 : io::kDiskWrite;
}

// Joined first so that the text and its line end go out in one write.
int DosFile::write_line(std::string_view line) {
  std::string s(line);
  s += "\r\n";
  return write_text(s);
}

bool TRY_RESET_TEXT(DosFile& file, std::string_view name) {
  return set_last(file.assign_and_reset_text(name)) == 0;
}

bool TRY_RESET_FILE(DosFile& file, std::string_view name, std::uint32_t record_size) {
  return set_last(file.assign_and_reset(name, record_size)) == 0;
}

bool TRY_RESET_FILE_READ_ONLY(DosFile& file, std::string_view name, std::uint32_t record_size) {
  return set_last(file.assign_and_reset_for_reading(name, record_size)) == 0;
}

bool TRY_REWRITE_TEXT(DosFile& file, std::string_view name) {
  return set_last(file.assign_and_rewrite_text(name)) == 0;
}

bool TRY_REWRITE_FILE(DosFile& file, std::string_view name, std::uint32_t record_size) {
  return set_last(file.assign_and_rewrite(name, record_size)) == 0;
}

// The code is stored before the warning is shown, so it is already in last_io_error while the
// reporter runs.
bool RESET_TEXT_OR_WARN(DosFile& file, std::string_view name) {
  return warn_on(set_last(file.assign_and_reset_text(name)), name);
}

bool RESET_FILE_OR_WARN(DosFile& file, std::string_view name, std::uint32_t record_size) {
  return warn_on(set_last(file.assign_and_reset(name, record_size)), name);
}

bool RESET_TEXT_OR_FAIL(DosFile& file, std::string_view name) {
  return fail_on(set_last(file.assign_and_reset_text(name)), name, " (Reset)");
}

bool RESET_FILE_OR_FAIL(DosFile& file, std::string_view name, std::uint32_t record_size) {
  return fail_on(set_last(file.assign_and_reset(name, record_size)), name, " (Reset)");
}

bool RESET_FILE_READ_ONLY_OR_FAIL(DosFile& file, std::string_view name, std::uint32_t record_size) {
  return fail_on(set_last(file.assign_and_reset_for_reading(name, record_size)), name, " (Reset)");
}

bool REWRITE_TEXT_OR_FAIL(DosFile& file, std::string_view name) {
  return fail_on(set_last(file.assign_and_rewrite_text(name)), name, " (Rewrite)");
}

bool REWRITE_FILE_OR_FAIL(DosFile& file, std::string_view name, std::uint32_t record_size) {
  return fail_on(set_last(file.assign_and_rewrite(name, record_size)), name, " (Rewrite)");
}

void warn_if_not_plain(int code, std::string_view name, std::string_view what) {
  if (code == platform::dos::kNotPlainFile) warning(open_message(code, name, what));
}

bool CREATE_EMPTY_FILE(std::string_view name) {
  DosFile f;
  if (!REWRITE_FILE_OR_FAIL(f, name, 1)) return false;
  f.close();
  return true;
}

// Judges by the count alone and drops the code, so a file that is not open also ends in the fatal
// error unless count is 0.
bool READ_BLOCK(DosFile& file, void* buffer, std::size_t count) {
  std::size_t done = 0;
  file.read_records(buffer, count, done);
  if (done == count) return true;
  fatal_error(std::string("Ошибка чтения файла "_cp) + file.name());
  return false;
}

bool WRITE_BLOCK(DosFile& file, const void* buffer, std::size_t count) {
  std::size_t done = 0;
  file.write_records(buffer, count, done);
  if (done == count) return true;
  fatal_error(std::string("Ошибка записи файла "_cp) + file.name());
  return false;
}

bool WRITE_TEXT_LINE(DosFile& file, std::string_view line) {
  if (file.write_line(line) == 0) return true;
  fatal_error(std::string("Ошибка записи текстового файла "_cp) + file.name());
  return false;
}

bool READ_TEXT_LINE(DosFile& file, std::string& line) {
  int error = 0;
  return file.read_line(line, kTextLineKept, error);
}

// String records are bytes whatever the file's record size: a length byte and the text.
bool WRITE_STRING(DosFile& file, std::string_view text) {
  // Checked here because write_bytes would accept a text file too.
  if (file.mode() != DosFile::Mode::untyped) return false;
  // Keeps the length within its single byte; "ABC" is then written as four bytes, 3 and the
  // letters.
  text = text.substr(0, 255);
  std::string block(1, static_cast<char>(text.size()));
  block += text;
  std::size_t done = 0;
  file.write_bytes(block.data(), block.size(), done);
  return done == block.size();
}

bool READ_STRING(DosFile& file, std::string& text, std::size_t capacity) {
  text.clear();
  if (file.mode() != DosFile::Mode::untyped) return false;
  unsigned char length = 0;
  std::size_t done = 0;
  file.read_bytes(&length, 1, done);
  // The length byte is already consumed at this point, so after a refusal the file stands just
  // past it, at the start of the text.
  if (done != 1 || length > capacity) return false;
  text.resize(length);
  file.read_bytes(text.data(), length, done);
  // On a short read the part that arrived is kept, although the result is false.
  text.resize(done);
  return done == length;
}

}  // namespace support
