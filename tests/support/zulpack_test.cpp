// The packer that makes the one-file program, run as the build runs it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "platform/files.h"
#include "support/appended_directory.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// exit_code is -1 when the tool did not end by an exit of its own, for example through a signal;
// messages is what it wrote to stderr.
struct Packed {
  int exit_code = -1;
  std::string messages;
};

class Zulpack : public ::testing::Test {
 protected:
  Zulpack() {
    // The literal is split because a hex escape takes in all the hex digits that follow it, and
    // the E of ELF would count as one.
    dir_.write("Zul_MAIN.PRG",
               "\x7F"
               "ELF image");
    // Mode 0750, unlike the usual 0644 or 0755 of a new file, so that the comparison in the first
    // test shows the mode was taken from the program.
    fs::permissions(dir_.path() / "Zul_MAIN.PRG",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }
  // zulpack PROGRAM OUTPUT FILES (names inside the scratch directory).
  Packed pack(const std::string& program, const std::string& output, const std::vector<std::string>& files) {
    std::string command =
        "\"" ZUL_BINARY_DIR "/tools/zulpack\" \"" + dir_ / program + "\" \"" + dir_ / output + "\"";
    for (const std::string& f : files) command += " \"" + dir_ / f + "\"";
    command += " 2>\"" + dir_ / "stderr" + "\"";
    const int status = std::system(command.c_str());
    // Checked in the helper, so it holds for successful and refused runs alike: no temporary file
    // stays beside the output.
    EXPECT_FALSE(dir_.exists(output + ".tmp"));
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir_.read("stderr")};
  }
  std::vector<std::uint8_t> bytes(const std::string& name) const {
    const std::string s = dir_.read(name);
    return {s.begin(), s.end()};
  }

  support_test::TempDir dir_;
};

TEST_F(Zulpack, AppendsTheFilesUnderTheirNamesInCapitals) {
  const std::string image =
      "\x7F"
      "ELF image";
  const std::string help = "Помощь\r\n";
  // The length is given because the data begin with a zero byte, at which a plain C string would
  // end at once.
  const std::string def("\x00\x01\x02", 3);
  dir_.write("help-ats.txt", help);
  dir_.write("OC.DEF", def);
  const Packed r = pack("Zul_MAIN.PRG", "one.PRG", {"help-ats.txt", "OC.DEF"});
  ASSERT_EQ(r.exit_code, 0) << r.messages;

  // Offsets count from the start of the packed file: the image has 10 bytes and the help text 14
  // in UTF-8, so OC.DEF begins at 24. The times are filled in below from the source files, since
  // they depend on when the test runs.
  std::vector<support::AppendedEntry> want = {
      {"HELP-ATS.TXT", static_cast<std::uint32_t>(image.size()), static_cast<std::uint32_t>(help.size()), 0},
      {"OC.DEF", static_cast<std::uint32_t>(image.size() + help.size()), 3, 0},
  };
  ASSERT_EQ(platform::file_time(platform::utf8_to_cp866(dir_ / "help-ats.txt"), want[0].dos_time), 0);
  ASSERT_EQ(platform::file_time(platform::utf8_to_cp866(dir_ / "OC.DEF"), want[1].dos_time), 0);
  EXPECT_EQ(support::parse_container(bytes("one.PRG")), want);
  EXPECT_EQ(dir_.read("one.PRG").substr(0, image.size() + help.size() + def.size()), image + help + def);
  EXPECT_EQ(fs::status(dir_.path() / "one.PRG").permissions(),
            fs::status(dir_.path() / "Zul_MAIN.PRG").permissions());
}

TEST_F(Zulpack, RefusesWhatTheProgramCouldNotServe) {
  dir_.write("a.txt", "a");
  dir_.write("OC.DEF", "def");
  fs::create_directory(dir_.path() / "sub");
  // The directory is dropped and the name put in capitals, so this one clashes with OC.DEF.
  dir_.write("sub/oc.def", "def");
  dir_.write("longer-name.txt", "x");
  ASSERT_EQ(pack("Zul_MAIN.PRG", "carrying.PRG", {"a.txt"}).exit_code, 0);
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> files;
    const char* message;
  };
  const Case cases[] = {
      {"a program that carries files", "carrying.PRG", {"OC.DEF"}, "carries files already"},
      {"a name of 15 characters", "Zul_MAIN.PRG", {"longer-name.txt"}, "longer than 12 characters"},
      {"two files of one name", "Zul_MAIN.PRG", {"OC.DEF", "sub/oc.def"}, "a second file named OC.DEF"},
      {"a missing file", "Zul_MAIN.PRG", {"missing.txt"}, "cannot be read"},
  };
  for (const Case& c : cases) {
    const Packed r = pack(c.program, "out.PRG", c.files);
    EXPECT_EQ(r.exit_code, 1) << c.what;
    EXPECT_NE(r.messages.find(c.message), std::string::npos) << c.what << ": " << r.messages;
    EXPECT_FALSE(dir_.exists("out.PRG")) << c.what;
  }
}

}  // namespace
