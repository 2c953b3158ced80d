#include "platform/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <ctime>
#include <functional>

#include "platform/cp866.h"
#include "platform/shared_bytes.h"
#include "tests/platform/os_test_util.h"

namespace {

namespace fs = std::filesystem;
using platform::dos_error_from_errno;
using platform::File;
using platform::host_path;
using platform::utf8_to_cp866;
using zul_test::TempDir;
using zul_test::write_file;

// Gives each test its own tree with mixed-case Latin and Cyrillic names, so a lookup that folds
// only ASCII letters fails here.
class DosNames : public ::testing::Test {
 protected:
  // "ABC" and "abc" must be two separate files, so the temporary directory has to lie on a
  // case-sensitive file system.
  void SetUp() override {
    write_file(dir.path() / "Data" / "Ответы" / "Zul_MAIN.PRG", "main");
    write_file(dir.path() / "Ёлка" / "ЁЖ.txt", "hedgehog");
    write_file(dir.path() / "ABC", "upper");
    write_file(dir.path() / "abc", "lower");
  }
  TempDir dir;
};

TEST_F(DosNames, EachExistingComponentIsFoundIgnoringCase) {
  struct Case {
    const char* name;      // as the program gives it (UTF-8 here, CP866 to the call)
    const char* expected;  // the host path below the temporary directory
  } cases[] = {
      {"Data/Ответы/Zul_MAIN.PRG", "Data/Ответы/Zul_MAIN.PRG"},
      {"DATA\\ОТВЕТЫ\\zul_main.prg", "Data/Ответы/Zul_MAIN.PRG"},
      {"data/оТвЕтЫ/Zul_MAIN.PRg", "Data/Ответы/Zul_MAIN.PRG"},
      {"ёлка\\ёж.TXT", "Ёлка/ЁЖ.txt"},
      {"data\\ответы\\new file.txt", "Data/Ответы/new file.txt"},  // missing: kept as written
      {"data\\Missing\\Sub\\x.TXT", "Data/Missing/Sub/x.TXT"},     // below a missing one too
      {"data\\\\ответы\\", "Data/Ответы/"},
      {"Data\\\\Ответы\\Zul_MAIN.PRG", "Data/Ответы/Zul_MAIN.PRG"},  // as written, separators made one
      {"Data//Ответы/", "Data/Ответы/"},
      {"Data/Ответы/Zul_MAIN.PRG/", "Data/Ответы/Zul_MAIN.PRG/"},  // a file is no folder
      {"DATA/./ОТВЕТЫ/../ответы/ZUL_MAIN.PRG", "Data/./Ответы/../Ответы/Zul_MAIN.PRG"},
      {"ABC", "ABC"},  // an exact match wins over another case
      {"abc", "abc"},
      {"Abc", "ABC"},  // otherwise the first in DOS order, always the same one
  };
  for (const auto& c : cases) {
    const std::string prefix = dir.host() + "/";
    EXPECT_EQ(host_path(utf8_to_cp866(prefix + c.name)), prefix + c.expected) << c.name;
  }
}

TEST_F(DosNames, RelativeNamesAndTheUsersDirectoryStayAsGiven) {
  // The temporary directory's own lower-case name is found exactly, never upper-cased.
  EXPECT_EQ(host_path(dir.dos()), dir.host());
  const fs::path saved = fs::current_path();
  // The checks up to the restore are EXPECTs, not ASSERTs: an early return would leave the process
  // in a directory that is about to be removed.
  fs::current_path(dir.path());
  EXPECT_EQ(host_path(utf8_to_cp866("DATA\\ответы\\ZUL_MAIN.prg")), "Data/Ответы/Zul_MAIN.PRG");
  // Goes up and back down by name, so the parent directory is searched as well; the leading ".."
  // survives in the result.
  EXPECT_EQ(host_path(utf8_to_cp866("..\\" + dir.path().filename().string() + "\\ЁЛКА")),
            "../" + dir.path().filename().string() + "/Ёлка");
  fs::current_path(saved);
}

TEST_F(DosNames, FilesOpenCreateAndExistThroughDosNames) {
  File f;
  ASSERT_EQ(f.open(dir.dos("DATA\\ОТВЕТЫ\\ZUL_MAIN.PRG"), platform::Access::read), 0);
  char buf[16];
  std::size_t done = 0;
  // The buffer has room for 16 bytes and the file holds 4, so the call succeeds and `done` alone
  // tells how much arrived.
  ASSERT_EQ(f.read(buf, sizeof buf, done), 0);
  EXPECT_EQ(std::string(buf, done), "main");  // a short read at the end is no error

  // Reuses the handle while the first file is still open. The existing directory is found as
  // "Ёлка", but the new file name is stored exactly as given.
  ASSERT_EQ(f.create(dir.dos("ёлка\\Новый.DAT")), 0);
  EXPECT_TRUE(fs::exists(dir.path() / "Ёлка" / "Новый.DAT"));
  EXPECT_TRUE(platform::file_exists(dir.dos("ЁЛКА\\новый.dat")));
  // The two existence checks exclude each other: a directory is not a file, and the reverse.
  EXPECT_FALSE(platform::file_exists(dir.dos("ЁЛКА")));
  EXPECT_TRUE(platform::directory_exists(dir.dos("ЁЛКА")));
  EXPECT_FALSE(platform::directory_exists(dir.dos("ЁЛКА\\новый.dat")));
}

// Unlike host_path, the result stays in CP866 and ".." is folded away in the text: "a\b\..\c.txt"
// drops "b". At the root a further ".." has no effect, so "\x\..\..\y" gives "/y".
TEST(DosFullPath, IsAbsoluteSlashSeparatedAndResolvesDots) {
  const std::string cwd = utf8_to_cp866(fs::current_path().string());
  EXPECT_EQ(platform::full_path("a\\b\\..\\c.txt"), cwd + "/a/c.txt");
  EXPECT_EQ(platform::full_path("."), cwd);
  EXPECT_EQ(platform::full_path("/x/./y//z/"), "/x/y/z/");
  EXPECT_EQ(platform::full_path("\\x\\..\\..\\y"), "/y");
  EXPECT_EQ(platform::full_path("/"), "/");
  EXPECT_EQ(platform::full_path(utf8_to_cp866("/Данные/Тесты\\..\\Ответы")), utf8_to_cp866("/Данные/Ответы"));
}

TEST(DosFile, ReadWriteSeekSizeTruncate) {
  TempDir dir;
  File f;
  ASSERT_EQ(f.create(dir.dos("data.bin")), 0);
  std::size_t done = 0;
  ASSERT_EQ(f.write("0123456789", 10, done), 0);
  EXPECT_EQ(done, 10u);
  std::uint64_t n = 0;
  ASSERT_EQ(f.size(n), 0);
  EXPECT_EQ(n, 10u);
  ASSERT_EQ(f.seek(4), 0);
  char buf[4];
  ASSERT_EQ(f.read(buf, 3, done), 0);
  EXPECT_EQ(std::string(buf, done), "456");
  // Seeking to 4 and reading 3 bytes leaves the position at 7, which is where truncate then cuts
  // the file.
  ASSERT_EQ(f.position(n), 0);
  EXPECT_EQ(n, 7u);
  ASSERT_EQ(f.truncate(), 0);
  ASSERT_EQ(f.size(n), 0);
  EXPECT_EQ(n, 7u);
  ASSERT_EQ(f.seek(20), 0);  // past the end: reads nothing
  ASSERT_EQ(f.read(buf, 4, done), 0);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(f.commit(), 0);
  EXPECT_EQ(f.close(), 0);
  // Seven bytes remain: the seek to 20 moved only the position and did not lengthen the file.
  EXPECT_EQ(zul_test::read_file(dir.path() / "data.bin"), "0123456");

  // Create truncates an existing file; a moved-from handle is closed.
  ASSERT_EQ(f.create(dir.dos("DATA.BIN")), 0);
  File g = std::move(f);
  EXPECT_FALSE(f.is_open());
  // Size 0 through `g` shows two things: the open handle moved over, and "DATA.BIN" emptied the
  // existing "data.bin".
  ASSERT_EQ(g.size(n), 0);
  EXPECT_EQ(n, 0u);
}

// A name the program made meets a link, a dangling link or a FIFO planted in its place: every
// way of opening it is refused, and nothing the link points to is touched or made. A name the
// user typed goes where the system leads it.
TEST(DosPlantedFiles, NamesTheProgramMadeReachOnlyRegularFiles) {
  TempDir dir;
  const fs::path outside = dir.path() / "outside.txt";
  write_file(outside, "keep");
  fs::create_symlink(outside, dir.path() / "link");
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0666), 0);
  const struct {
    const char* way;
    std::function<int(const std::string&)> open;
  } ways[] = {
      {"open to read", [](const std::string& n) { return File().open(n, platform::Access::read); }},
      {"open to write", [](const std::string& n) { return File().open(n, platform::Access::write); }},
      {"open to read and write",
       [](const std::string& n) { return File().open(n, platform::Access::read_write); }},
      {"create", [](const std::string& n) { return File().create(n); }},
      {"map shared bytes", [](const std::string& n) { return platform::SharedBytes().map(n, 4); }},
  };
  for (const char* planted : {"link", "dangling", "fifo"})
    for (const auto& w : ways) {
      SCOPED_TRACE(std::string(planted) + ": " + w.way);
      EXPECT_EQ(w.open(dir.dos(planted)), platform::dos::kNotPlainFile);
      EXPECT_EQ(zul_test::read_file(outside), "keep");
      EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
    }

  File f;
  ASSERT_EQ(f.open(dir.dos("link"), platform::Access::read, platform::NamedBy::user), 0);
  char buf[8];
  std::size_t done = 0;
  ASSERT_EQ(f.read(buf, sizeof buf, done), 0);
  EXPECT_EQ(std::string(buf, done), "keep");
  EXPECT_EQ(File().create(dir.dos("dangling"), platform::NamedBy::user), 0);
  EXPECT_TRUE(fs::exists(dir.path() / "nowhere"));
}

// A file of secrets the user names (the PIN slips) in a directory others write too (/tmp):
// a file or link another user put there beforehand gets none of them and stays as it was.
TEST(DosFiles, AUsersPrivateFileIsHisOwnAndClosedToOthers) {
  TempDir dir;
  const fs::path outside = dir.path() / "outside.txt";
  write_file(outside, "keep");
  fs::create_symlink(outside, dir.path() / "link");
  write_file(dir.path() / "mine", "old text");
  fs::permissions(dir.path() / "mine", fs::perms::all);
  const mode_t umask_found = ::umask(0);
  const auto perms = [&](const char* name) { return fs::status(dir.path() / name).permissions(); };
  const fs::perms owner_only = fs::perms::owner_read | fs::perms::owner_write;

  EXPECT_EQ(File().create(dir.dos("new"), platform::NamedBy::user_private), 0);
  EXPECT_EQ(perms("new"), owner_only);
  EXPECT_EQ(File().create(dir.dos("mine"), platform::NamedBy::user_private), 0);
  EXPECT_EQ(perms("mine"), owner_only);
  EXPECT_EQ(fs::file_size(dir.path() / "mine"), 0u);
  EXPECT_EQ(File().create(dir.dos("link"), platform::NamedBy::user_private), platform::dos::kNotPlainFile);
  EXPECT_EQ(zul_test::read_file(outside), "keep");
  if (::geteuid() == 0) {  // a file another user planted, open to all
    write_file(dir.path() / "planted", "his");
    fs::permissions(dir.path() / "planted", fs::perms::all);
    ASSERT_EQ(::chown((dir.path() / "planted").c_str(), 60202, 60202), 0);
    EXPECT_EQ(File().create(dir.dos("planted"), platform::NamedBy::user_private), platform::dos::kAccessDenied);
    EXPECT_EQ(zul_test::read_file(dir.path() / "planted"), "his");
    EXPECT_EQ(perms("planted"), fs::perms::all);
  }
  ::umask(umask_found);
}

TEST(DosReplace, ANewFileBesideTakesTheOldOnesPlaceInOneStep) {
  TempDir dir;
  const fs::path outside = dir.path() / "outside.txt";
  write_file(outside, "keep");
  fs::create_symlink(outside, dir.path() / "name");
  std::string first, second;
  File a, b;
  ASSERT_EQ(a.create_beside(dir.dos("name"), first), 0);
  ASSERT_EQ(b.create_beside(dir.dos("name"), second), 0);
  EXPECT_NE(first, second);
  std::size_t done = 0;
  ASSERT_EQ(a.write("new", 3, done), 0);
  ASSERT_EQ(a.close(), 0);
  // The link in the name's place is replaced; what it pointed to stays as it was.
  ASSERT_EQ(platform::replace_file(first, dir.dos("name")), 0);
  EXPECT_FALSE(fs::is_symlink(dir.path() / "name"));
  EXPECT_EQ(zul_test::read_file(dir.path() / "name"), "new");
  EXPECT_EQ(zul_test::read_file(outside), "keep");
  EXPECT_EQ(platform::replace_file(dir.dos("missing"), dir.dos("name")), platform::dos::kFileNotFound);
}

// The code depends on which part of the path fails: a missing last component gives 2, a missing or
// unusable directory before it gives 3.
TEST(DosErrors, FailuresCarryTheDosCode) {
  TempDir dir;
  write_file(dir.path() / "sub" / "file.txt", "x");
  write_file(dir.path() / "other.txt", "y");
  File f;
  EXPECT_EQ(f.open(dir.dos("sub\\missing.txt"), platform::Access::read), 2);
  // The system reports ENOENT for a missing directory and a missing file alike, so the 3 can't
  // come from errno alone.
  EXPECT_EQ(f.open(dir.dos("nodir\\file.txt"), platform::Access::read), 3);
  EXPECT_EQ(f.open(dir.dos("sub\\file.txt\\x"), platform::Access::read), 3);  // a file as a directory
  EXPECT_EQ(f.create(dir.dos("nodir\\file.txt")), 3);
  EXPECT_EQ(f.open(dir.dos("SUB"), platform::Access::read), 5);  // a directory is no file
  EXPECT_EQ(f.create(dir.dos("sub")), 5);
  EXPECT_EQ(platform::erase_file(dir.dos("sub\\missing.txt")), 2);
  EXPECT_EQ(platform::erase_file(dir.dos("nodir\\missing.txt")), 3);
  EXPECT_EQ(platform::erase_file(dir.dos("sub")), 5);
  // An existing directory gives 5 here, although the errno table below turns EEXIST into 80.
  EXPECT_EQ(platform::make_directory(dir.dos("SUB")), 5);
  EXPECT_EQ(platform::make_directory(dir.dos("nodir\\new")), 3);
  EXPECT_EQ(platform::rename_file(dir.dos("missing.txt"), dir.dos("new.txt")), 2);
  EXPECT_EQ(platform::rename_file(dir.dos("other.txt"), dir.dos("SUB\\FILE.TXT")), 5);  // never replaces
  // The refused rename must also leave the target's contents alone, which the return code by
  // itself would not show.
  EXPECT_EQ(zul_test::read_file(dir.path() / "sub" / "file.txt"), "x");
  std::uint32_t t;
  EXPECT_EQ(platform::file_time(dir.dos("missing.txt"), t), 2);

  // The handle's own access and state.
  ASSERT_EQ(f.open(dir.dos("OTHER.TXT"), platform::Access::write), 0);
  char c;
  std::size_t done;
  // The wrong access mode on an open handle gives 5; code 6 is kept for a handle that is not open,
  // as after the close below.
  EXPECT_EQ(f.read(&c, 1, done), 5);
  // Opening again without a close is allowed and replaces the access mode.
  ASSERT_EQ(f.open(dir.dos("OTHER.TXT"), platform::Access::read), 0);
  EXPECT_EQ(f.write("z", 1, done), 5);
  EXPECT_EQ(f.close(), 0);
  EXPECT_EQ(f.close(), 6);
  EXPECT_EQ(f.read(&c, 1, done), 6);
  EXPECT_EQ(f.lock(0, 1), 6);
}

TEST(DosErrors, PermissionDenied) {
  // The effective user decides, because root can read a file whose permission bits are all clear.
  if (::geteuid() != 0) {
    TempDir dir;
    write_file(dir.path() / "secret", "s");
    fs::permissions(dir.path() / "secret", fs::perms::none);
    File f;
    EXPECT_EQ(f.open(dir.dos("secret"), platform::Access::read), 5);
    return;
  }
  // As root, file permissions deny nothing; the kernel's own files still do.
  struct statvfs vfs {};
  if (::statvfs("/sys", &vfs) != 0) GTEST_SKIP() << "no /sys";
  File f;
  // Root can't create files in /sys either, but the reason varies: a read-only mount gives 19, a
  // writable one 5.
  EXPECT_EQ(f.create("/sys/zul-test-file"), (vfs.f_flag & ST_RDONLY) ? 19 : 5);
}

TEST(DosErrors, ErrnoTable) {
  // Several errno values share one DOS code, so the mapping can't be reversed. Zero must stay 0,
  // the success value.
  const struct {
    int err, dos;
  } cases[] = {
      {ENOENT, 2},  {ENOTDIR, 3}, {EMFILE, 4}, {ENFILE, 4}, {EACCES, 5},  {EPERM, 5},
      {EISDIR, 5},  {EROFS, 19},  {EBADF, 6},  {ENOMEM, 8}, {ENOSPC, 39}, {EEXIST, 80},
      {EAGAIN, 33}, {ENOLCK, 1},  {EIO, 31},   {EXDEV, 17}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_error_from_errno(c.err), c.dos) << "errno " << c.err;
}

TEST(DosMask, MatchesAsDos) {
  const struct {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"TEST.QUE", "*.*", true},
      {"TEST", "*.*", true},
      {".profile", "*.*", true},
      {"TEST.QUE", "*.que", true},
      {"test.que", "*.QUE", true},
      {"TEST.QUEX", "*.QUE", false},
      {"TEST.QU", "*.QUE", false},
      {"TEST", "*.", true},
      {"TEST.QUE", "*.", false},
      {"TEST", "*", true},
      {"TEST.QUE", "*", false},
      {"TEST.QUE", "T*.Q*", true},
      {"TEST.QUE", "A*.*", false},
      {"T1.QUE", "T?.QUE", true},
      {"T.QUE", "T?.QUE", true},
      {"T12.QUE", "T?.QUE", false},
      {"T12.QUE", "T??.???", true},
      {"T12.Q", "T??.???", true},
      {"AC", "A?C", false},
      {"ABC", "A?C", true},
      {"ABCDEF", "A*F", true},  // "*" ends the part
      {"0001-03.PRT", "?\?\?\?-\?\?.PRT", true},
      {"0001-3.PRT", "?\?\?\?-\?\?.PRT", true},
      {"ТЕСТ.que", "тест.*", true},
      {"ёжик.txt", "ЁЖИК.TXT", true},
      {"Ж.txt", "ж*", false},
      {"A.B.C", "*.C", true},
      {"A.B.C", "A.*", false},
      {"", "*.*", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::match_dos_mask(utf8_to_cp866(c.name), utf8_to_cp866(c.mask)), c.match)
        << c.name << " vs " << c.mask;
  }
}

TEST(DosTime, PacksHandWrittenValues) {
  // Date in the high word: 46 years after 1980 shifted by 9, month 12 shifted by 5, plus day 22,
  // is 0x5D96. Time in the low word: 10 shifted by 11, 30 shifted by 5, plus 45 / 2 = 22, is
  // 0x53D6.
  EXPECT_EQ(platform::pack_dos_time(2026, 12, 22, 10, 30, 45), 0x5D9653D6u);
  EXPECT_EQ(platform::pack_dos_time(1980, 1, 1, 0, 0, 0), 0x00210000u);
  // The last year that fits: 2107 - 1980 = 127 fills the seven year bits.
  EXPECT_EQ(platform::pack_dos_time(2107, 12, 31, 23, 59, 59), 0xFF9FBF7Du);
  EXPECT_EQ(platform::pack_dos_time(1979, 6, 1, 12, 0, 0), 0x00210000u);  // before DOS time
}

// The stamp is the file's modification time in local time.
TEST(DosTime, FileTimeIsTheLocalModificationTime) {
  TempDir dir;
  write_file(dir.path() / "Stamp.TXT", "x");
  struct tm local {};
  local.tm_year = 2021 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 4;
  local.tm_hour = 5;
  local.tm_min = 6;
  local.tm_sec = 9;
  // Lets mktime work out whether daylight saving time applies, so the stamp holds in any time
  // zone.
  local.tm_isdst = -1;
  // The first entry is the access time, the second the modification time.
  const struct timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.host("Stamp.TXT").c_str(), times, 0), 0);
  std::uint32_t t = 0;
  ASSERT_EQ(platform::file_time(dir.dos("STAMP.TXT"), t), 0);
  // The file was stamped at second 9, but packed seconds count in twos: 9 and 8 both give 4.
  EXPECT_EQ(t, platform::pack_dos_time(2021, 3, 4, 5, 6, 8));
  std::vector<platform::DirEntry> found;
  ASSERT_EQ(platform::find_files(dir.dos("*.TXT"), found), 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].dos_time, t);
}

// A shared file read after each write of it would have its inode written back on every
// read: the program's reads leave the access time alone (a file of its own, as here).
TEST(DosTime, ReadingLeavesTheAccessTimeAsItWas) {
  TempDir dir;
  write_file(dir.path() / "Shared.DAT", "record");
  const struct timespec times[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.host("Shared.DAT").c_str(), times, 0), 0);
  File f;
  ASSERT_EQ(f.open(dir.dos("SHARED.DAT"), platform::Access::read_write), 0);
  char buf[6];
  std::size_t done = 0;
  ASSERT_EQ(f.read_at(0, buf, sizeof buf, done), 0);
  EXPECT_EQ(done, sizeof buf);
  ASSERT_EQ(f.close(), 0);
  struct stat st {};
  ASSERT_EQ(::stat(dir.host("Shared.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_atim.tv_sec, 1'600'000'000);
}

TEST(DosFind, ListsMatchesSortedByNameWithCp866Names) {
  TempDir dir;
  write_file(dir.path() / "List" / "b.TXT", "bb");
  write_file(dir.path() / "List" / "A.txt", "a");
  write_file(dir.path() / "List" / "Ж.txt", "жжж");
  write_file(dir.path() / "List" / "c.dat", "c");
  // Matches the mask below but has no CP866 spelling, so the listing leaves it out.
  write_file(dir.path() / "List" / "日本.txt", "not CP866");
  fs::create_directories(dir.path() / "List" / "sub.txt");

  std::vector<platform::DirEntry> found;
  ASSERT_EQ(platform::find_files(dir.dos("LIST\\*.TXT"), found), 0);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "A.txt");
  EXPECT_EQ(found[1].name, "b.TXT");
  EXPECT_EQ(found[1].size, 2u);
  EXPECT_EQ(found[2].name, utf8_to_cp866("Ж.txt"));
  EXPECT_FALSE(found[2].directory);

  // The third argument adds directories. The vector still holds three entries from the call
  // before; a size of 4 shows they were replaced.
  ASSERT_EQ(platform::find_files(dir.dos("list/*.txt"), found, true), 0);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[2].name, "sub.txt");
  EXPECT_TRUE(found[2].directory);

  // No match in an existing directory is an error of its own, 18, and also empties the vector; a
  // missing directory gives 3.
  EXPECT_EQ(platform::find_files(dir.dos("list\\*.que"), found), 18);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(platform::find_files(dir.dos("nolist\\*.*"), found), 3);

  const fs::path saved = fs::current_path();
  fs::current_path(dir.path() / "List");
  EXPECT_EQ(platform::find_files("*.DAT", found), 0);  // a bare mask: the current directory
  // Restored before the next ASSERT, which could leave the test early.
  fs::current_path(saved);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "c.dat");
}

TEST(DosFind, EraseAndRenameWorkOnFoundNames) {
  TempDir dir;
  write_file(dir.path() / "Old.Txt", "text");
  ASSERT_EQ(platform::rename_file(dir.dos("OLD.TXT"), dir.dos("Новое.txt")), 0);
  EXPECT_EQ(zul_test::read_file(dir.path() / "Новое.txt"), "text");
  // Source and target differ only in case and resolve to one file, so the call succeeds and the
  // old spelling stays.
  EXPECT_EQ(platform::rename_file(dir.dos("НОВОЕ.TXT"), dir.dos("новое.TXT")), 0);  // the same file
  EXPECT_TRUE(fs::exists(dir.path() / "Новое.txt"));
  ASSERT_EQ(platform::erase_file(dir.dos("новое.TXT")), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "Новое.txt"));
  ASSERT_EQ(platform::make_directory(dir.dos("Каталог")), 0);
  EXPECT_TRUE(fs::is_directory(dir.path() / "Каталог"));
}

TEST(DosTemporaryDirectory, EachCallMakesADirectoryOfItsOwnUnderTmpdir) {
  TempDir tmp;
  // Copied into a string because setenv may invalidate the pointer from getenv; an unset variable
  // is kept as empty.
  const std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  ::setenv("TMPDIR", tmp.host().c_str(), 1);
  std::string a, b;
  // The results are held and checked only after TMPDIR is restored, so a failed ASSERT can't leave
  // it changed.
  const int ea = platform::make_temporary_directory("zul-t-", a);
  const int eb = platform::make_temporary_directory("zul-t-", b);
  if (saved.empty())
    ::unsetenv("TMPDIR");
  else
    ::setenv("TMPDIR", saved.c_str(), 1);
  ASSERT_EQ(ea, 0);
  ASSERT_EQ(eb, 0);
  EXPECT_NE(a, b);
  for (const std::string& d : {a, b}) {
    EXPECT_TRUE(fs::is_directory(d)) << d;
    EXPECT_EQ(fs::path(d).parent_path(), tmp.path()) << d;
    // rfind with position 0 looks only at the start, so 0 means the name begins with the prefix.
    EXPECT_EQ(fs::path(d).filename().string().rfind("zul-t-", 0), 0u) << d;
  }
}

}  // namespace
