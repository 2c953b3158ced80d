#include "support/file_helpers.h"

#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "platform/process.h"
#include "support/error_text.h"
#include "support_env.h"
#include "temp_dir.h"

namespace {

using namespace support;
using support_test::fatal_message;

class FileHelpers : public ::testing::Test {
 protected:
  support_test::SupportEnv env;
  support_test::TempDir dir;
};

TEST_F(FileHelpers, OneLineFiles) {
  EXPECT_EQ(WRITE_ONE_LINE(std::string("Школа № 5"_cp), dir / "nazv"), 0);
  EXPECT_EQ(dir.read("nazv"), std::string("Школа № 5"_cp) + "\r\n");
  EXPECT_EQ(READ_FIRST_LINE(dir / "nazv"), "Школа № 5"_cp);
  dir.write("two", std::string(300, 'a') + "\nsecond");
  // This reader cuts the line at 255 characters, where READ_TEXT_LINE keeps 79.
  EXPECT_EQ(READ_FIRST_LINE(dir / "two"), std::string(255, 'a'));
  // A missing file and an empty one give the same result; FILE_EXISTS is needed to tell them
  // apart.
  EXPECT_EQ(READ_FIRST_LINE(dir / "missing"), "");
  dir.write("empty", "");
  EXPECT_EQ(READ_FIRST_LINE(dir / "empty"), "");
  EXPECT_EQ(WRITE_ONE_LINE("x", dir / "no/where"), 3);
  EXPECT_EQ(env.runtime.last_io_error, 0);  // only the wrappers set it
}

TEST_F(FileHelpers, ExistenceAndQuietErasing) {
  dir.write("RECALC.FLG", "");
  EXPECT_TRUE(FILE_EXISTS(dir / "RECALC.FLG"));
  EXPECT_TRUE(FILE_EXISTS(dir / "recalc.flg"));
  EXPECT_FALSE(FILE_EXISTS(dir / "ZERON.FLG"));
  EXPECT_FALSE(FILE_EXISTS(""));
  EXPECT_FALSE(FILE_EXISTS(dir.path().string()));  // a directory is no file
  ERASE_QUIET(dir / "recalc.FLG");
  EXPECT_FALSE(dir.exists("RECALC.FLG"));
  ERASE_QUIET(dir / "RECALC.FLG");  // already gone: nothing happens
  ERASE_QUIET("");
}

TEST_F(FileHelpers, ProgramDirEndsWithASeparator) {
  env.runtime.program_path = "/opt/Школа/zul/Zul_MAIN.PRG"_cp;
  EXPECT_EQ(PROGRAM_DIR(), "/opt/Школа/zul/"_cp);
  env.runtime.program_path.clear();
  const std::string own = platform::own_program_path(nullptr);
  EXPECT_EQ(PROGRAM_DIR(), directory_of(own));
  EXPECT_EQ(PROGRAM_DIR().back(), '/');
  EXPECT_EQ(directory_of("C:\\ZUL\\x.prg"), "C:\\ZUL\\");
  EXPECT_EQ(directory_of("x.prg"), "");
  EXPECT_EQ(file_name_of("C:\\ZUL\\x.prg"), "x.prg");
  EXPECT_EQ(file_name_of("/data/0001-01.NEW"), "0001-01.NEW");
  EXPECT_EQ(file_name_of("x.prg"), "x.prg");
}

TEST_F(FileHelpers, ExactTransfers) {
  DosFile f;
  ASSERT_TRUE(TRY_REWRITE_FILE(f, dir / "x.dat", 1));
  EXPECT_EQ(FILE_NAME_OF(f), dir / "x.dat");
  EXPECT_TRUE(WRITE_EXACT(f, "abcd", 4));
  f.seek(0);
  char b[8];
  EXPECT_TRUE(READ_EXACT(f, b, 4));
  f.seek(2);
  // Only 2 of the 4 bytes asked for remain after position 2.
  EXPECT_FALSE(READ_EXACT(f, b, 4));  // a short read is an ordinary false
  EXPECT_TRUE(env.reporter.fatals.empty());
  f.close();
  // Code 103 means the file is not open. Unlike the messages of the open helpers, this one ends
  // with the file name and gives no operation.
  EXPECT_EQ(fatal_message([&] { READ_EXACT(f, b, 1); }), ERROR_TEXT(103) + " " + (dir / "x.dat"));
  EXPECT_EQ(fatal_message([&] { WRITE_EXACT(f, b, 1); }), ERROR_TEXT(103) + " " + (dir / "x.dat"));
}

}  // namespace
