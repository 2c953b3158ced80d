// File variables and the file wrappers: open and create with the three reactions (try: a
// boolean; warn: a warning box and false; fail: the fatal box), reads and writes that check
// the count moved, and string records. Every open or create sets the runtime's
// last_io_error to its DOS code (0 = success).
//
// Names are looked up whole (platform::File rules, a name the program made reaching nothing but
// a regular file, never through a link); a DOS limit of 79 characters does not
// cut them, since on POSIX a cut path names another file. Messages show the name whole.
// Opening an existing file asks the files carried inside the program file first
// (appended_files.h); a file served from there is read-only, and every operation on it
// answers by that layer's rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace support {

// Run-time I/O error codes beside the DOS ones.
namespace io {
inline constexpr int kDiskRead = 100;
inline constexpr int kDiskWrite = 101;
inline constexpr int kNotAssigned = 102;
inline constexpr int kNotOpen = 103;
inline constexpr int kNotOpenForInput = 104;
inline constexpr int kNotOpenForOutput = 105;
}  // namespace io

// The lock a file variable holds: both 0 = none.
struct LockRecord {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  bool held() const { return offset != 0 || length != 0; }
};

// A file variable: a text file (read or written line by line) or an untyped file of
// records of a given size. Non-copyable; closing it (or its end) closes the handle, which
// also releases the handle's locks.
class DosFile {
 public:
  enum class Mode { closed, text_input, text_output, untyped };

  DosFile() = default;
  DosFile(DosFile&& other) noexcept { *this = std::move(other); }
  DosFile& operator=(DosFile&& other) noexcept;  // the moved-from variable is closed
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // The name the variable was assigned (CP866, as given).
  const std::string& name() const { return name_; }
  // Who gives the names this variable opens and creates (platform::NamedBy): the program,
  // unless a variable that opens names the user typed says so; kept from one name to the next.
  void set_named_by(platform::NamedBy named_by) { named_by_ = named_by; }
  Mode mode() const { return mode_; }
  bool is_open() const { return mode_ != Mode::closed; }
  std::uint32_t record_size() const { return record_size_; }
  // The disk handle; not open for a file served from the program file.
  platform::File& handle() { return file_; }
  LockRecord& lock_record() { return lock_; }
  const LockRecord& lock_record() const { return lock_; }

  // Each returns the DOS or run-time error code, 0 on success.
  int assign_and_reset_text(std::string_view name);
  int assign_and_rewrite_text(std::string_view name);
  // An existing text file written on from its first `at` bytes, what follows them cut off;
  // a file shorter than that is refused (io::kDiskRead: what it should hold is not there).
  int assign_and_extend_text(std::string_view name, std::uint64_t at);
  // Untyped: opened with the access of the runtime's file mode.
  int assign_and_reset(std::string_view name, std::uint32_t record_size);
  // Untyped, opened for reading whatever the file mode.
  int assign_and_reset_for_reading(std::string_view name, std::uint32_t record_size);
  int assign_and_rewrite(std::string_view name, std::uint32_t record_size);
  int close();

  // Untyped files, in records.
  int seek(std::uint64_t record);
  int file_size(std::uint64_t& records) const;
  int file_pos(std::uint64_t& record) const;
  int truncate();                                 // at the current position
  int time_stamp(std::uint32_t& dos_time) const;  // packed DOS time, date in the high word
  // Moves up to `records` records; `done` gets the whole records moved.
  int read_records(void* buffer, std::size_t records, std::size_t& done);
  int write_records(const void* buffer, std::size_t records, std::size_t& done);
  // Reads at record `at` in one call, the file position left alone.
  int read_records_at(std::uint64_t at, void* buffer, std::size_t records, std::size_t& done);
  // Bytes at the current position, whatever the record size and mode of an open file.
  int read_bytes(void* buffer, std::size_t size, std::size_t& done);
  int write_bytes(const void* buffer, std::size_t size, std::size_t& done);
  // Text files. read_line: false at the end of the file (a Ctrl-Z also ends it) or on an
  // error (code in `error`); a line ends at CR LF, LF or CR. Only max_kept characters are
  // kept, the rest of the line is skipped.
  bool read_line(std::string& line, std::size_t max_kept, int& error);
  bool at_eof(int& error);
  // A text file read as if it ended after `bytes` bytes from here on, so that a file without
  // end (a growing file, a device) cannot hold the reader; input_limit_reached() tells that
  // the reading came to the limit. Every assign lifts the limit.
  void limit_input(std::uint64_t bytes);
  bool input_limit_reached() const { return in_left_ == 0; }
  int write_line(std::string_view line);  // the line and CR LF
  int write_text(std::string_view text);

 private:
  int fill_buffer();
  // Closes the variable, assigns the name and record size, runs `open` (the handle's open or
  // create: its DOS code) and on success takes `mode`.
  template <class Open>
  int assign(std::string_view name, std::uint32_t record_size, Mode mode, Open open);
  // An existing file: served from the program file when it is one of its files, else opened
  // on the disk with `access` (nothing: an invalid access code).
  int open_existing(std::string_view name, std::optional<platform::Access> access);
  // `served` on the layer's handle for a served file, else `disk` on the disk handle.
  template <class Served, class Disk>
  int either(Served served, Disk disk) const;

  platform::File file_;
  int served_ = 0;  // the handle of a file served from the program file, 0 for a disk file
  std::string name_;
  platform::NamedBy named_by_ = platform::NamedBy::program;
  Mode mode_ = Mode::closed;
  std::uint32_t record_size_ = 1;
  LockRecord lock_;
  std::vector<char> in_;  // text input buffer
  std::size_t in_pos_ = 0;
  bool in_eof_ = false;
  std::uint64_t in_left_ = kUnlimited;  // bytes the text input may still read
  static constexpr std::uint64_t kUnlimited = ~std::uint64_t{0};
};

// Opening and creating. Warn and fail forms report ERROR_TEXT(code) + " " + name +
// " (Reset)" or " (Rewrite)". A fail form returns only in a returning error mode (false).
bool TRY_RESET_TEXT(DosFile& file, std::string_view name);
bool TRY_RESET_FILE(DosFile& file, std::string_view name, std::uint32_t record_size);
// The same for a file the program only reads (help, forms of the installation): opened for
// reading whatever the file mode, so that a program directory nobody may write serves it.
bool TRY_RESET_FILE_READ_ONLY(DosFile& file, std::string_view name, std::uint32_t record_size);
bool TRY_REWRITE_TEXT(DosFile& file, std::string_view name);
bool TRY_REWRITE_FILE(DosFile& file, std::string_view name, std::uint32_t record_size);
bool RESET_TEXT_OR_WARN(DosFile& file, std::string_view name);
bool RESET_FILE_OR_WARN(DosFile& file, std::string_view name, std::uint32_t record_size);
bool RESET_TEXT_OR_FAIL(DosFile& file, std::string_view name);
bool RESET_FILE_OR_FAIL(DosFile& file, std::string_view name, std::uint32_t record_size);
bool RESET_FILE_READ_ONLY_OR_FAIL(DosFile& file, std::string_view name, std::uint32_t record_size);
bool REWRITE_TEXT_OR_FAIL(DosFile& file, std::string_view name);
bool REWRITE_FILE_OR_FAIL(DosFile& file, std::string_view name, std::uint32_t record_size);
// Where the caller goes on without a file (a try form, a journal), a link or FIFO refused in
// its place (platform::dos::kNotPlainFile) is still worth a word: the warning ERROR_TEXT(code)
// + " " + name + what (" (Reset)" or " (Rewrite)"). Any other code: nothing.
void warn_if_not_plain(int code, std::string_view name, std::string_view what);
// REWRITE_FILE_OR_FAIL with record size 1, then close.
bool CREATE_EMPTY_FILE(std::string_view name);

// count records; fewer moved is fatal: "Ошибка чтения файла " / "Ошибка записи файла " + name.
bool READ_BLOCK(DosFile& file, void* buffer, std::size_t count);
bool WRITE_BLOCK(DosFile& file, const void* buffer, std::size_t count);
// The line and a line end; a failure is fatal: "Ошибка записи текстового файла " + name.
bool WRITE_TEXT_LINE(DosFile& file, std::string_view line);
// line := empty; false at the end of the file or on an I/O error; else one line, at most
// 79 characters kept (the rest of the line skipped).
bool READ_TEXT_LINE(DosFile& file, std::string& line);
inline constexpr std::size_t kTextLineKept = 79;
// A length byte and the text (at most 255 characters) in one block; false when fewer bytes
// were written.
bool WRITE_STRING(DosFile& file, std::string_view text);
// The length byte, then that many bytes. False when the byte is missing or above capacity
// (the text is not read then), or when fewer bytes arrive.
bool READ_STRING(DosFile& file, std::string& text, std::size_t capacity);

}  // namespace support
