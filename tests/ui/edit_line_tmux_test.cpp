// The value editor on a real terminal: Cyrillic typed in a tmux pane reaches a string field
// as CP866; Backspace removes one character whatever byte it comes as.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/harness/tmux_test.h"

namespace {

using namespace tmux_test;

const std::string kProbe = std::string(ZUL_BINARY_DIR) + "/tests/edit_probe";

class EditLineTmux : public TmuxTest {};

TEST_F(EditLineTmux, CyrillicTypedAtTheTerminalReachesTheFieldAsCp866) {
  ASSERT_TRUE(fs::exists(kProbe)) << kProbe;
  const fs::path d = dir_ / "e";
  fs::create_directories(d);
  std::ofstream(d / "run.sh") << "cd " << quote(d.string()) << "\n"
                              << quote(kProbe) << "\necho $? > rc\nexec sleep 60\n";
  new_session("e", d / "run.sh");
  ASSERT_TRUE(shows("e", "Фамилия:")) << capture("e");
  keys("e", "-l " + quote("Иванов"));
  ASSERT_TRUE(shows("e", "Фамилия:  Иванов")) << capture("e");
  keys("e", "Left Left Left Left Left Left Delete " + quote("П"));  // editing keys on Cyrillic
  ASSERT_TRUE(shows("e", "Фамилия:  Пванов")) << capture("e");
  keys("e", "Enter");
  ASSERT_TRUE(wait_until([&] { return fs::exists(d / "rc"); })) << capture("e");
  EXPECT_EQ(file_text(d / "rc"), "0\n");
  EXPECT_NE(capture("e").find("Байты: 8F A2 A0 AD AE A2"), std::string::npos) << capture("e");
}

// Terminals send 0x7F or 0x08 for Backspace, whatever their erase setting says: under either
// setting each byte takes one character away, never the whole field.
TEST_F(EditLineTmux, BackspaceAsDelOrCtrlHRemovesOneCharacterUnderEitherEraseSetting) {
  ASSERT_TRUE(fs::exists(kProbe)) << kProbe;
  for (const char* erase : {"^?", "^H"}) {
    SCOPED_TRACE(erase);
    const std::string name = erase[1] == '?' ? "del" : "bs";
    const fs::path d = dir_ / name;
    fs::create_directories(d);
    std::ofstream(d / "run.sh") << "cd " << quote(d.string()) << "\nstty erase " << quote(erase) << "\n"
                                << quote(kProbe) << "\necho $? > rc\nexec sleep 60\n";
    new_session(name, d / "run.sh");
    ASSERT_TRUE(shows(name, "Фамилия:")) << capture(name);
    keys(name, "-l " + quote("Иванов"));
    ASSERT_TRUE(shows(name, "Фамилия:  Иванов")) << capture(name);
    keys(name, "-H 08");
    ASSERT_TRUE(shows(name, "Фамилия:  Ивано\n")) << capture(name);
    keys(name, "-H 7f");
    ASSERT_TRUE(shows(name, "Фамилия:  Иван\n")) << capture(name);
    keys(name, "Enter");
    ASSERT_TRUE(wait_until([&] { return fs::exists(d / "rc"); })) << capture(name);
    EXPECT_NE(capture(name).find("Байты: 88 A2 A0 AD\n"), std::string::npos) << capture(name);
  }
}

}  // namespace
