// The form compiler (tools/tblc) run as the build runs it, against the installed descriptors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/cp866.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test writes a UTF-8 source into a temporary directory, runs the built tool on it through
// the shell with six installed .DEF files, and gathers what came out in one Output. The accepting
// test compares the written form byte for byte. The refusing test asks for exit code 1, a known
// part of the message and no form at all.
struct Output {
  int exit_code = -1;
  std::string messages;  // stderr, UTF-8
  std::string form;      // the .TBL written, empty when none
};

class Tblc : public ::testing::Test {
 protected:
  Output compile(const std::string& source) {
    dir_.write("FORM.tbl.txt", source);
    std::string command =
        "\"" ZUL_BINARY_DIR "/tools/tblc\" \"" + dir_ / "FORM.tbl.txt" + "\" \"" + dir_ / "FORM.TBL" + "\"";
    for (const char* def : {"OC", "SERV", "QLS", "KAT", "TMK", "PERS"})
      command += std::string(" \"" ZUL_PROGRAM_DIR "/") + def + ".DEF\"";
    command += " 2>\"" + dir_ / "stderr" + "\"";
    Output r;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code. A run ended by a signal gives -1,
    // which matches neither the 0 nor the 1 that the tests expect.
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.messages = dir_.read("stderr");
    if (dir_.exists("FORM.TBL")) r.form = dir_.read("FORM.TBL");
    EXPECT_FALSE(dir_.exists("FORM.TBL.tmp"));
    return r;
  }

  // One directory serves every compile() of a test and nothing here empties it between calls, so a
  // form written by one case could still be found by the next.
  support_test::TempDir dir_;
};

TEST_F(Tblc, WritesTheFormInCp866WithDosLineEnds) {
  // The 80 characters in RefusesBadSources are the first length refused, so the two tests hold the
  // limit from both sides.
  const std::string widest = " SN:" + std::string(75, '~');  // 79 characters
  const Output r =
      compile("Тема\\1F 70\n Название: #SN\n  3#pzp  #KZN*5 [ Записать ] {Выход}\n" + widest + "\n");
  ASSERT_EQ(r.exit_code, 0) << r.messages;
  EXPECT_EQ(r.form,
            std::string("Тема\\1F 70\r\n Название: #SN\r\n  3#pzp  #KZN*5 [ Записать ] {Выход}\r\n"_cp) +
                widest + "\r\n");
}

TEST_F(Tblc, RefusesBadSources) {
  const struct {
    const char* what;
    std::string source;
    std::string message;  // part of the message
  } cases[] = {
      {"character CP866 lacks", "Тема — тире\n", "FORM.tbl.txt:1: error: character U+2014"},
      {"line over 79", "T\n" + std::string(80, 'x') + "\n",
       ":2: error: line is 80 characters long; at most 79"},
      {"tab", "T\n\t#SN\n", ":2: error: control character U+0009"},
      {"no such variable", "T\n #SN\n #ZZZ\n", ":3: error: field ZZZ: no descriptor variable has this name"},
      {"a repeat past the variables", "T\n #KZN*6\n", ":2: error: field KZN6: no descriptor variable"},
      {"malformed field", "T\n #ABCDEFGHI\n", ":2: error: malformed field at column 2"},
      {"types differ", "T\n\n SN:###\n",
       ":3: error: the program refuses this form: В ТАБЛИЦЕ T НЕСОВП. ТИПОВ SN"},
      {"bad colours", "T\\ZZ\n", "the program refuses this form: В таблице FORM ошибка :T\\ZZ"},
      {"no title", "", "error: no title line"},
  };
  for (const auto& c : cases) {
    const Output r = compile(c.source);
    EXPECT_EQ(r.exit_code, 1) << c.what;
    EXPECT_NE(r.messages.find(c.message), std::string::npos) << c.what << ": " << r.messages;
    EXPECT_TRUE(r.form.empty()) << c.what << ": output written";
  }
}

}  // namespace
