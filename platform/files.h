// DOS file services on POSIX files.
//
// Names are CP866 text as everywhere in the program and cross to the host as UTF-8. A name is
// looked up as DOS would: each component is matched ignoring case (the CP866 rule of
// cp866_case.h) against the entries that exist, "\" and "/" both separate, and the rest of the
// path is kept exactly as given. Every failure is a DOS error code (dos_error below), so
// the program's Russian error texts apply.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace dos {
inline constexpr int kOk = 0;
inline constexpr int kInvalidFunction = 1;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kNotEnoughMemory = 8;
inline constexpr int kInvalidAccess = 12;
inline constexpr int kInvalidData = 13;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kWriteProtected = 19;
inline constexpr int kNotReady = 21;
inline constexpr int kSeekError = 25;
inline constexpr int kWriteFault = 29;
inline constexpr int kReadFault = 30;
inline constexpr int kGeneralFailure = 31;
inline constexpr int kSharingViolation = 32;
inline constexpr int kLockViolation = 33;
inline constexpr int kDiskFull = 39;  // the run time reports a full disk on write as 101
inline constexpr int kFileExists = 80;
// Not DOS's: a link, FIFO, socket or device where the program expects one of its own files.
inline constexpr int kNotPlainFile = 120;
}  // namespace dos

// The DOS code for an errno value.
int dos_error_from_errno(int err);

// The host path (UTF-8) for a DOS-style name: existing components found case-insensitively;
// a missing component (a file about to be created) is kept as written.
std::string host_path(std::string_view name);

// The absolute form of a name (CP866), relative to the current directory, "/"-separated.
std::string full_path(std::string_view name);

enum class Access { read, write, read_write };

// Who gave the name of a file that is opened or created. A name the program makes itself (the
// files of the data directory, which every workstation user can write, and of the
// installation) reaches nothing but a regular file, never through a symbolic link: a link,
// FIFO, socket or device in its place is left untouched and refused with kNotPlainFile, so
// that nobody can make the program truncate or write a file elsewhere, or wait on a FIFO.
// A name the user typed himself (a report's file, a list to import) is opened wherever the
// system resolves it, a device included. One typed for a file of secrets (the students' PINs
// on their slips) is reached with the user's rights too, but only as a file of his own: made
// new or already his, a plain file not reached through a link, and closed to everyone else
// (a file or link another user put in its place beforehand is refused, never written).
enum class NamedBy { program, user, user_private };

// An open file handle. Non-copyable; closing (or destruction) releases this handle's locks.
class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  ~File();

  // An existing file, deny-none sharing.
  int open(std::string_view name, Access access, NamedBy named_by = NamedBy::program);
  // Created or truncated, read/write.
  int create(std::string_view name, NamedBy named_by = NamedBy::program);
  // A new file beside `name`, for replace_file to put in its place: in its directory, under a
  // name of its own that no other caller is given (`name` + ".$" + a suffix), read/write.
  // `made` gets that name.
  int create_beside(std::string_view name, std::string& made);
  int close();
  bool is_open() const { return fd_ >= 0; }

  // Reads/writes at the current position; `done` gets the bytes moved (a short read at the
  // end of the file is not an error).
  int read(void* buffer, std::size_t size, std::size_t& done);
  int write(const void* buffer, std::size_t size, std::size_t& done);
  // The same at a position, in one call that leaves the current position alone (pread,
  // pwrite): a record is read or written without a seek before it.
  int read_at(std::uint64_t position, void* buffer, std::size_t size, std::size_t& done) const;
  int write_at(std::uint64_t position, const void* buffer, std::size_t size, std::size_t& done);
  int seek(std::uint64_t position);
  int position(std::uint64_t& position) const;
  int size(std::uint64_t& size) const;
  int truncate();  // at the current position
  // The file's packed DOS time stamp (as file_time below).
  int time_stamp(std::uint32_t& dos_time) const;
  // Whether the file lies on a file system that other machines share (NFS, SMB/CIFS, FUSE
  // mounts such as sshfs, Ceph, 9P, AFS, Lustre): memory mapped from it is not shared with
  // the processes of those machines.
  bool on_network_drive() const;
  int commit();  // the file's data and time stamps on the disk (fsync)
  // The file closed to every user outside its owner and group, whatever the umask made of it:
  // the owner reads and writes it, the group reads it (and writes it when group_writes), others
  // nothing. For files that only the lab's group may see (the students' PINs).
  int close_to_others(bool group_writes);
  // The file's data on the disk, with its size but not its time stamps (fdatasync): what
  // reading the data back after a power cut needs, at less cost than commit().
  int commit_data();

  // Byte-range locks held by this handle (open file description locks): another handle,
  // in this process or another, that asks for an overlapping range gets kLockViolation.
  // A file system without lock support answers kInvalidFunction.
  int lock(std::uint32_t offset, std::uint32_t length);
  // A shared lock: any number of handles hold one on a range at once; it keeps others from
  // an exclusive lock there (and is refused while one is held). Taking either kind over a
  // range this handle holds turns that range into the new kind; unlock frees both kinds.
  int lock_shared(std::uint32_t offset, std::uint32_t length);
  int unlock(std::uint32_t offset, std::uint32_t length);

 private:
  int fd_ = -1;
};

int erase_file(std::string_view name);
int rename_file(std::string_view from, std::string_view to);
// Puts the file `from` in the place of `to` in one step, replacing what is there (rename(2)):
// whoever opens `to` finds the old file or the new one whole, even after a kill between any
// two steps. Both names in one directory. A link in `to`'s place is replaced, not followed.
int replace_file(std::string_view from, std::string_view to);
int make_directory(std::string_view name);
// A new directory that no other caller, in this process or another, can be given (mkdtemp):
// prefix + six random characters under the host's temporary directory ($TMPDIR, else
// /tmp). `made` gets its name (CP866). DOS error code.
int make_temporary_directory(std::string_view prefix, std::string& made);
bool file_exists(std::string_view name);  // a regular file
bool directory_exists(std::string_view name);
// A name that reaches neither a file nor a directory but a FIFO, a device or a socket:
// opening or reading one may wait for ever, or never come to an end.
bool special_file(std::string_view name);

// What an existing file or directory is, whatever name reaches it (letter case, ".", "..",
// links): two names of the same thing have equal ids.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};
int file_id(std::string_view name, FileId& id);

// Packed DOS time stamp: date in the high word ((year-1980)<<9 | month<<5 | day), time in
// the low word (hour<<11 | minute<<5 | second/2).
int file_time(std::string_view name, std::uint32_t& dos_time);
std::uint32_t pack_dos_time(int year, int month, int day, int hour, int minute, int second);

struct DirEntry {
  std::string name;  // CP866, as the host has it
  bool directory = false;
  std::uint64_t size = 0;
  std::uint32_t dos_time = 0;
};

// DOS find-first/next over "DIR\MASK" (or a bare mask in the current directory): the
// entries whose names match the mask, sorted by name. kNoMoreFiles when none match,
// kPathNotFound when the directory is missing.
int find_files(std::string_view dir_and_mask, std::vector<DirEntry>& out, bool include_directories = false);

// The size of a page of the page cache: a write is copied into the file page by page.
std::size_t page_size();

// DOS mask matching, case-insensitive: "?" is any one character, "*" the rest of the name
// part or of the extension; "*.*" matches every name, "*." names without an extension.
bool match_dos_mask(std::string_view name, std::string_view mask);

}  // namespace platform
