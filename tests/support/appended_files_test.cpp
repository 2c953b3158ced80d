// Files carried inside the program file, reached through the file access as any other file.
#include "support/appended_files.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "support/appended_directory.h"
#include "support/file_access.h"
#include "support/file_helpers.h"
#include "support_env.h"
#include "temp_dir.h"

namespace {

using namespace support;
using support_test::fatal_message;

struct Carried {
  std::string name;
  std::string bytes;
  std::uint32_t dos_time = 0;
};

// A program image followed by the files and their table, as the packer writes them.
std::string program_carrying(std::string image, const std::vector<Carried>& files) {
  std::vector<AppendedEntry> entries;
  for (const Carried& f : files) {
    entries.push_back({f.name, static_cast<std::uint32_t>(image.size()),
                       static_cast<std::uint32_t>(f.bytes.size()), f.dos_time});
    image += f.bytes;
  }
  const std::vector<std::uint8_t> table = encode_directory(entries);
  return image + std::string(table.begin(), table.end());
}

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// What a file holds, read whole through the file access ("error N" when it does not open).
std::string read_through_file_access(const std::string& name) {
  DosFile f;
  if (!TRY_RESET_FILE(f, name, 1)) return "error " + std::to_string(runtime().last_io_error);
  std::string bytes(64, '\0');
  std::size_t done = 0;
  f.read_records(bytes.data(), bytes.size(), done);
  bytes.resize(done);
  return bytes;
}

// A program directory "prog" with the program file, and another directory "other".
class AppendedFilesTest : public ::testing::Test {
 protected:
  AppendedFilesTest() {
    std::filesystem::create_directory(dir.path() / "prog");
    std::filesystem::create_directory(dir.path() / "other");
  }
  std::string in_prog(const std::string& name) const { return dir / ("prog/" + name); }
  std::string program() const { return in_prog("Zul_MAIN.PRG"); }
  // The program file made of these bytes, attached.
  bool attach(const std::string& bytes) {
    dir.write("prog/Zul_MAIN.PRG", bytes);
    return ATTACH_FILES(program());
  }

  support_test::SupportEnv env;
  support_test::TempDir dir;
};

TEST_F(AppendedFilesTest, TableWrittenByHandIsReadAndWrittenAlike) {
  // "ELF!" then a file of 5 bytes at offset 4, then one entry and the trailer.
  const std::string tail = std::string(
                               "\x00\x0C"
                               "HELP-ATS.TXT",
                               14) +
                           std::string(
                               "\x04\x00\x00\x00"
                               "\x05\x00\x00\x00"
                               "\x00\x60\x21\x5A"
                               "\x00\x00\x00\x00",
                               16) +
                           std::string(
                               "\x01\x00"
                               "\x0F\xF0\x0F\xF0",
                               6);
  const std::string container = "ELF!Hi!\r\n" + tail;
  const AppendedEntry want{"HELP-ATS.TXT", 4, 5, 0x5A216000};
  EXPECT_EQ(parse_container(bytes_of(container)), std::vector<AppendedEntry>{want});
  EXPECT_EQ(encode_directory(std::vector<AppendedEntry>{want}), bytes_of(tail));

  ASSERT_TRUE(attach(container));
  DosFile f;
  ASSERT_TRUE(RESET_TEXT_OR_FAIL(f, in_prog("help-ats.txt")));
  std::string line;
  EXPECT_TRUE(READ_TEXT_LINE(f, line));
  EXPECT_EQ(line, "Hi!");
  EXPECT_FALSE(READ_TEXT_LINE(f, line));
  std::uint32_t stamp = 0;
  EXPECT_EQ(f.time_stamp(stamp), 0);
  EXPECT_EQ(stamp, 0x5A216000u);
}

// Whatever ends the program file, unless it is a table, every file comes from the disk.
TEST_F(AppendedFilesTest, ProgramWithoutATableOpensEveryFileFromTheDisk) {
  // The count and signature stand where a table's would, after room for a whole table.
  const std::string image(40000, 'x');
  struct Case {
    const char* what;
    std::string program;
  };
  const Case cases[] = {
      {"an ordinary program",
       "\x7F"
       "ELF and the rest of an image"},
      {"shorter than a trailer", std::string("\x0F\xF0\x0F", 3)},
      {"an empty file", ""},
      {"a wrong signature", image + std::string("\x01\x00\x0F\xF0\x0F\xF1", 6)},
      {"a count of 0", image + std::string("\x00\x00\x0F\xF0\x0F\xF0", 6)},
      {"a count of 1001", image + std::string("\xE9\x03\x0F\xF0\x0F\xF0", 6)},
  };
  dir.write("prog/help-ats.txt", "disk");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(attach(c.program));
    EXPECT_EQ(appended_files(), nullptr);
    EXPECT_EQ(read_through_file_access(in_prog("help-ats.txt")), "disk");
    EXPECT_EQ(read_through_file_access(in_prog("OC.DEF")), "error 2");
  }
  EXPECT_FALSE(ATTACH_FILES(in_prog("missing.PRG")));
  EXPECT_TRUE(env.reporter.fatals.empty());
}

TEST_F(AppendedFilesTest, CountsFromOneToAThousandAreTables) {
  ASSERT_TRUE(attach(program_carrying("image", {{"ONLY.TXT", "one"}})));
  EXPECT_EQ(read_through_file_access(in_prog("only.txt")), "one");

  std::vector<Carried> many(kMaxAppendedFiles);
  for (std::size_t i = 0; i < many.size(); ++i)
    many[i] = {"F" + std::to_string(i + 1) + ".TXT", std::to_string(i + 1)};
  ASSERT_TRUE(attach(program_carrying("image", many)));
  EXPECT_EQ(read_through_file_access(in_prog("f1000.txt")), "1000");
  EXPECT_EQ(read_through_file_access(in_prog("f1.txt")), "1");
}

TEST_F(AppendedFilesTest, TableLongerThanTheFileOrTheMemoryIsFatal) {
  // Two entries announced, room for one.
  EXPECT_EQ(fatal_message([&] { attach(std::string(50, 'x') + std::string("\x02\x00\x0F\xF0\x0F\xF0", 6)); }),
            std::string("Ошибка чтения файла "_cp) + program());
  EXPECT_EQ(appended_files(), nullptr);

  MemoryBudget small(200);
  MemoryScope small_scope(small);
  EXPECT_EQ(fatal_message([&] {
              attach(program_carrying("image", std::vector<Carried>(10, {"A.TXT", "a"})));
            }),
            "Мало памяти для LIST OF FILES"_cp);
}

// Opened in any letter case from the program's directory, however that is spelled, the
// carried file is read; the same name elsewhere, or a name the table lacks, is the disk's.
TEST_F(AppendedFilesTest, NamesOfTheProgramDirectoryAreServedInAnyLetterCase) {
  ASSERT_TRUE(attach(program_carrying("image", {{"OC.DEF", "def"}, {"HELP-ATS.TXT", "inside"}})));
  dir.write("prog/help-ats.txt", "disk");
  dir.write("prog/nazv", "name");
  dir.write("other/help-ats.txt", "other");
  dir.write("other/OC.DEF", "other def");
  struct Case {
    std::string name;
    std::string reads;
  };
  const Case cases[] = {
      {in_prog("help-ats.txt"), "inside"},     {in_prog("HELP-ATS.TXT"), "inside"},
      {in_prog("Help-Ats.Txt"), "inside"},     {in_prog("oc.def"), "def"},
      {dir / "prog/./help-ats.txt", "inside"}, {dir / "other/../PROG/help-ats.txt", "inside"},
      {dir / "prog\\help-ats.txt", "inside"},  {dir / "other/help-ats.txt", "other"},
      {dir / "other/oc.def", "other def"},     {in_prog("nazv"), "name"},
      {in_prog("help-ats"), "error 2"},        {in_prog("missing.txt"), "error 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_through_file_access(c.name), c.reads) << c.name;
}

TEST_F(AppendedFilesTest, ReadsStopAtTheSize) {
  ASSERT_TRUE(attach(program_carrying("image", {{"A.TXT", "0123456789"}, {"B.TXT", "neighbour"}})));
  DosFile f;
  ASSERT_TRUE(TRY_RESET_FILE(f, in_prog("a.txt"), 1));
  char b[16] = {};
  std::size_t done = 0;
  EXPECT_EQ(f.read_records(b, sizeof b, done), 0);
  EXPECT_EQ(std::string(b, done), "0123456789");
  EXPECT_EQ(f.read_records(b, sizeof b, done), 0);
  EXPECT_EQ(done, 0u);  // at the end
  EXPECT_EQ(f.read_records_at(8, b, sizeof b, done), 0);
  EXPECT_EQ(std::string(b, done), "89");
  EXPECT_EQ(fatal_message([&] { READ_BLOCK(f, b, 1); }),
            std::string("Ошибка чтения файла "_cp) + in_prog("a.txt"));

  ASSERT_TRUE(TRY_RESET_FILE(f, in_prog("a.txt"), 4));  // whole records of 4 bytes
  std::uint64_t records = 0;
  EXPECT_EQ(f.file_size(records), 0);
  EXPECT_EQ(records, 2u);
  EXPECT_EQ(f.read_records(b, 3, done), 0);
  EXPECT_EQ(done, 2u);
}

TEST_F(AppendedFilesTest, SeekingToTheSizeIsAllowedAndBeyondItRefusedWithFive) {
  ASSERT_TRUE(attach(program_carrying("image", {{"A.TXT", "0123456789"}, {"B.TXT", "neighbour"}})));
  DosFile f;
  ASSERT_TRUE(TRY_RESET_FILE(f, in_prog("a.txt"), 1));
  char b[16];
  std::size_t done = 0;
  std::uint64_t at = 0;
  EXPECT_EQ(f.seek(10), 0);
  EXPECT_EQ(f.read_records(b, sizeof b, done), 0);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(f.seek(11), 5);
  EXPECT_EQ(f.file_pos(at), 0);
  EXPECT_EQ(at, 11u);  // the position moved all the same
  EXPECT_EQ(f.read_records(b, sizeof b, done), 0);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(f.seek(3), 0);
  EXPECT_EQ(f.read_records(b, 4, done), 0);
  EXPECT_EQ(std::string(b, done), "3456");

  // The position is the file's, not the opener's: another open sets it back to 0.
  DosFile again;
  ASSERT_TRUE(TRY_RESET_FILE(again, in_prog("A.TXT"), 1));
  EXPECT_EQ(f.read_records(b, 2, done), 0);
  EXPECT_EQ(std::string(b, done), "01");
}

TEST_F(AppendedFilesTest, ChangesAreRefusedWithFive) {
  const std::string program_bytes = program_carrying("image", {{"HELP-ATS.TXT", "inside"}});
  ASSERT_TRUE(attach(program_bytes));
  dir.write("prog/help-ats.txt", "disk");
  env.runtime.file_mode = 0x42;  // read/write, as start-up sets it
  DosFile f;
  ASSERT_TRUE(TRY_RESET_FILE(f, in_prog("help-ats.txt"), 1));
  std::size_t done = 1;
  EXPECT_EQ(f.write_records("x", 1, done), 5);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(f.truncate(), 5);
  EXPECT_FALSE(WRITE_STRING(f, "x"));
  EXPECT_EQ(fatal_message([&] { WRITE_BLOCK(f, "x", 1); }),
            std::string("Ошибка записи файла "_cp) + in_prog("help-ats.txt"));
  EXPECT_EQ(ERASE_FILE(in_prog("HELP-ATS.TXT")), 5);
  EXPECT_EQ(read_through_file_access(in_prog("help-ats.txt")), "inside");
  EXPECT_EQ(dir.read("prog/help-ats.txt"), "disk");
  EXPECT_EQ(dir.read("prog/Zul_MAIN.PRG"), program_bytes);
}

}  // namespace
