/*
 * Runs the open, block, text-line and string-record helpers on real files in a temporary
 * directory. Opens come in three strengths: the TRY forms leave a code in last_io_error, the WARN
 * forms send a message to the reporter, and the FAIL forms raise a fatal error. The other tests
 * write through one helper, then check the raw bytes or read them back. Expected fatal errors are
 * caught with fatal_message, which hands back their text for comparison.
 */
#include "support/file_access.h"

#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "support/error_text.h"
#include "support_env.h"
#include "temp_dir.h"

namespace {

using namespace support;
using support_test::fatal_message;

// gtest builds a new fixture for each test, so each one gets its own env and its own dir.
class FileAccess : public ::testing::Test {
 protected:
  support_test::SupportEnv env;
  support_test::TempDir dir;
};

TEST_F(FileAccess, TryFormsReportThroughTheLastIoError) {
  DosFile f;
  EXPECT_FALSE(TRY_RESET_FILE(f, dir / "missing.dat", 1));
  // Here only the file is missing, which gives 2; below, the directory is missing too, which gives
  // 3.
  EXPECT_EQ(env.runtime.last_io_error, 2);
  EXPECT_FALSE(f.is_open());
  // The name is kept although the open failed, so a later message can still name the file.
  EXPECT_EQ(f.name(), dir / "missing.dat");
  EXPECT_FALSE(TRY_REWRITE_TEXT(f, dir / "nodir/x.txt"));
  EXPECT_EQ(env.runtime.last_io_error, 3);
  EXPECT_TRUE(TRY_REWRITE_FILE(f, dir / "new.dat", 1));
  // Success stores 0, so the earlier 3 does not linger.
  EXPECT_EQ(env.runtime.last_io_error, 0);
  f.close();
  EXPECT_TRUE(TRY_RESET_FILE(f, dir / "new.dat", 1));
  EXPECT_TRUE(TRY_RESET_TEXT(f, dir / "new.dat"));  // reopening closes the old handle first
  EXPECT_TRUE(env.reporter.warnings.empty());
  EXPECT_TRUE(env.reporter.fatals.empty());
}

TEST_F(FileAccess, WarnAndFailFormsNameTheFileAndTheOperation) {
  DosFile f;
  const std::string missing = dir / "TOPIC1.que";
  EXPECT_FALSE(RESET_FILE_OR_WARN(f, missing, 1));
  EXPECT_FALSE(RESET_TEXT_OR_WARN(f, missing));
  ASSERT_EQ(env.reporter.warnings.size(), 2u);
  EXPECT_EQ(env.reporter.warnings[0], ERROR_TEXT(2) + " " + missing + " (Reset)");
  // The same message with its text spelled out, so the check does not rest on ERROR_TEXT alone.
  EXPECT_EQ(env.reporter.warnings[0], std::string("(2) Не найден файл "_cp) + missing + " (Reset)");

  EXPECT_EQ(fatal_message([&] { RESET_FILE_OR_FAIL(f, missing, 1); }),
            ERROR_TEXT(2) + " " + missing + " (Reset)");
  EXPECT_EQ(fatal_message([&] { RESET_TEXT_OR_FAIL(f, missing); }),
            ERROR_TEXT(2) + " " + missing + " (Reset)");
  const std::string nowhere = dir / "no/such.PRT";
  EXPECT_EQ(fatal_message([&] { REWRITE_TEXT_OR_FAIL(f, nowhere); }),
            ERROR_TEXT(3) + " " + nowhere + " (Rewrite)");
  EXPECT_EQ(fatal_message([&] { REWRITE_FILE_OR_FAIL(f, nowhere, 1); }),
            ERROR_TEXT(3) + " " + nowhere + " (Rewrite)");
  EXPECT_EQ(fatal_message([&] { CREATE_EMPTY_FILE(nowhere); }), ERROR_TEXT(3) + " " + nowhere + " (Rewrite)");

  env.reporter.returning = true;  // a silent error mode: the fail forms come back with false
  EXPECT_FALSE(RESET_FILE_OR_FAIL(f, missing, 1));
  EXPECT_TRUE(CREATE_EMPTY_FILE(dir / "test.FLG"));
  EXPECT_EQ(dir.read("test.FLG"), "");
}

TEST_F(FileAccess, NamesAreFoundAsDosFindsThemAndNeverCut) {
  dir.write("QLS.DAT", "abc");
  DosFile f;
  // The name asked for differs from QLS.DAT on disk in letter case and uses a backslash as its
  // last separator; the open must bridge both.
  ASSERT_TRUE(TRY_RESET_FILE(f, dir.path().string() + "\\qls.dat", 1));
  char b[3];
  ASSERT_TRUE(READ_BLOCK(f, b, 3));
  EXPECT_EQ(std::string(b, 3), "abc");

  // A path longer than the DOS 79 characters still opens the file it names.
  const std::string deep = "very-long-directory-name-to-pass-the-dos-limit-of-seventy-nine-characters";
  std::filesystem::create_directories(dir.path() / deep);
  dir.write(deep + "/x.txt", "far\r\n");
  const std::string name = dir / (deep + "/x.txt");
  // The directory name (73) and "/x.txt" (6) make 79 characters by themselves, so the temporary
  // path in front takes the name past the limit.
  ASSERT_GT(name.size(), 79u);
  DosFile t;
  ASSERT_TRUE(TRY_RESET_TEXT(t, name));
  std::string line;
  EXPECT_TRUE(READ_TEXT_LINE(t, line));
  EXPECT_EQ(line, "far");
  EXPECT_EQ(t.name(), name);
}

TEST_F(FileAccess, BlocksMoveWholeRecordsAndShortCountsAreFatal) {
  DosFile f;
  ASSERT_TRUE(REWRITE_FILE_OR_FAIL(f, dir / "r.dat", 4));
  ASSERT_TRUE(WRITE_BLOCK(f, "aaaabbbbcccc", 3));
  std::uint64_t n = 0;
  // The return value is the error code and the result comes back through n. Sizes and positions
  // count records, not bytes: 12 bytes in records of 4 are 3.
  EXPECT_EQ(f.file_size(n), 0);
  EXPECT_EQ(n, 3u);
  ASSERT_EQ(f.seek(1), 0);
  char b[8];
  ASSERT_TRUE(READ_BLOCK(f, b, 2));
  EXPECT_EQ(std::string(b, 8), "bbbbcccc");
  EXPECT_EQ(f.file_pos(n), 0);
  EXPECT_EQ(n, 3u);
  // Only one record is left after position 2, so asking for two is a short count, and that is
  // fatal here.
  ASSERT_EQ(f.seek(2), 0);
  EXPECT_EQ(fatal_message([&] { READ_BLOCK(f, b, 2); }),
            std::string("Ошибка чтения файла "_cp) + (dir / "r.dat"));
  ASSERT_EQ(f.seek(1), 0);
  // Truncation cuts at the current position: at record 1 the first 4 bytes stay.
  ASSERT_EQ(f.truncate(), 0);
  EXPECT_EQ(dir.read("r.dat"), "aaaa");
  f.close();
  EXPECT_EQ(fatal_message([&] { WRITE_BLOCK(f, "x", 1); }),
            std::string("Ошибка записи файла "_cp) + (dir / "r.dat"));
}

// The mode takes effect when a file is opened, so the file is opened again after each change.
TEST_F(FileAccess, FileModeGivesTheAccessOfUntypedOpens) {
  dir.write("a.dat", "0123");
  DosFile f;
  env.runtime.file_mode = 0x40;  // read only, deny none
  ASSERT_TRUE(TRY_RESET_FILE(f, dir / "a.dat", 1));
  EXPECT_NE(fatal_message([&] { WRITE_BLOCK(f, "x", 1); }), "");
  env.runtime.file_mode = 0x42;  // read/write, deny none: what start-up sets
  ASSERT_TRUE(TRY_RESET_FILE(f, dir / "a.dat", 1));
  ASSERT_TRUE(WRITE_BLOCK(f, "x", 1));
  f.close();
  // Only the first byte has changed, so opening with Reset keeps the contents.
  EXPECT_EQ(dir.read("a.dat"), "x123");
  // The low three bits choose the access: 0 is read, 2 is read/write. 3 is not a valid access, so
  // the open fails with 12.
  env.runtime.file_mode = 0x43;
  EXPECT_FALSE(TRY_RESET_FILE(f, dir / "a.dat", 1));
  EXPECT_EQ(env.runtime.last_io_error, 12);
}

TEST_F(FileAccess, TextLinesEndAtAnyLineEndAndKeepSeventyNineCharacters) {
  const std::string long_line(100, 'x');
  dir.write("t.txt", "one\r\ntwo\nthree\rfour\r\n\r\n" + long_line + "\r\nlast");
  DosFile f;
  ASSERT_TRUE(TRY_RESET_TEXT(f, dir / "t.txt"));
  std::vector<std::string> lines;
  std::string line = "junk";
  while (READ_TEXT_LINE(f, line)) lines.push_back(line);
  EXPECT_EQ(line, "");  // emptied at the end of the file
  // CR LF, LF and CR each end one line, and a CR LF pair does not add an empty one. The rest of
  // the 100-character line is dropped, not returned as a line of its own, and the last line counts
  // without a line end.
  const std::vector<std::string> want = {"one", "two", "three", "four", "", std::string(79, 'x'), "last"};
  EXPECT_EQ(lines, want);
  EXPECT_FALSE(READ_TEXT_LINE(f, line));

  // The literal is split because c is a hex digit and would otherwise become part of the \x1A
  // escape.
  dir.write("z.txt",
            "a\r\nb\x1A"
            "c\r\n");  // a Ctrl-Z ends a DOS text file
  ASSERT_TRUE(TRY_RESET_TEXT(f, dir / "z.txt"));
  lines.clear();
  while (READ_TEXT_LINE(f, line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));

  dir.write("e.txt", "");
  ASSERT_TRUE(TRY_RESET_TEXT(f, dir / "e.txt"));
  EXPECT_FALSE(READ_TEXT_LINE(f, line));

  // Lines across the read buffer's edge, and a CR LF split by it.
  std::string big;
  // Numbered lines of growing length make 16890 bytes, so a line that is lost, doubled or broken
  // shows up at its own number.
  for (int i = 0; i < 3000; ++i) big += std::to_string(i) + "\r\n";
  dir.write("big.txt", big);
  ASSERT_TRUE(TRY_RESET_TEXT(f, dir / "big.txt"));
  int count = 0;
  while (READ_TEXT_LINE(f, line)) ASSERT_EQ(line, std::to_string(count++));
  EXPECT_EQ(count, 3000);
}

TEST_F(FileAccess, TextLinesAreWrittenWithCrLf) {
  DosFile f;
  ASSERT_TRUE(REWRITE_TEXT_OR_FAIL(f, dir / "p.PRT"));
  ASSERT_TRUE(WRITE_TEXT_LINE(f, "Иванов"_cp));
  ASSERT_TRUE(WRITE_TEXT_LINE(f, ""));
  f.close();
  EXPECT_EQ(dir.read("p.PRT"), std::string("Иванов"_cp) + "\r\n\r\n");
  // Reset opens a text file for reading, so writing a line to it is fatal.
  ASSERT_TRUE(TRY_RESET_TEXT(f, dir / "p.PRT"));
  EXPECT_EQ(fatal_message([&] { WRITE_TEXT_LINE(f, "x"); }),
            std::string("Ошибка записи текстового файла "_cp) + (dir / "p.PRT"));
}

TEST_F(FileAccess, StringRecords) {
  DosFile f;
  ASSERT_TRUE(REWRITE_FILE_OR_FAIL(f, dir / "s.TXD", 1));
  EXPECT_TRUE(WRITE_STRING(f, "hello"));
  EXPECT_TRUE(WRITE_STRING(f, ""));
  EXPECT_TRUE(WRITE_STRING(f, std::string(300, 'z')));  // a short string holds 255
  f.close();
  // A record is one length byte followed by the text. The explicit count of 8 is needed because
  // the zero length of the empty string would otherwise end the literal.
  EXPECT_EQ(dir.read("s.TXD").substr(0, 8), std::string("\x05hello\x00\xFF", 8));
  EXPECT_EQ(dir.read("s.TXD").size(), 6u + 1 + 256);

  ASSERT_TRUE(TRY_RESET_FILE(f, dir / "s.TXD", 1));
  std::string text;
  // The length byte has been consumed by the time the text is refused, which leaves the position
  // at 1. A caller that wants to retry must seek back first, as done below.
  EXPECT_FALSE(READ_STRING(f, text, 4));  // 5 > capacity: the text is not read
  std::uint64_t pos = 0;
  f.file_pos(pos);
  EXPECT_EQ(pos, 1u);
  f.seek(0);
  EXPECT_TRUE(READ_STRING(f, text, 255));
  EXPECT_EQ(text, "hello");
  EXPECT_TRUE(READ_STRING(f, text, 0));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(READ_STRING(f, text, 255));
  EXPECT_EQ(text, std::string(255, 'z'));
  EXPECT_FALSE(READ_STRING(f, text, 255));  // no length byte left

  // The length byte promises 9 characters but only 3 follow. The literal is split so that abc is
  // not read as hex digits.
  dir.write("cut.TXD",
            "\x09"
            "abc");
  ASSERT_TRUE(TRY_RESET_FILE(f, dir / "cut.TXD", 1));
  EXPECT_FALSE(READ_STRING(f, text, 255));  // fewer bytes than the length
}

}  // namespace
