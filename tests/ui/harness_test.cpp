// The headless harness itself: key names, typed text, screen checks, running out of script.
#include "tests/harness/harness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp866.h"
#include "ui/keyboard.h"

namespace {

using platform::Key;

// The second member of a Key tells a scan code (true) from a character (false), and the number
// alone is not enough: 50 with true is Alt-M, while character 50 is the digit 2.
TEST(HarnessKeys, NamesGiveDosCodes) {
  // The DOS codes as numbers, not by the names of platform/keys.h: the names are checked too.
  const struct {
    const char* name;
    Key key;
  } cases[] = {
      {"Enter", {13, false}},     {"Esc", {27, false}},       {"Ctrl-Enter", {10, false}},
      {"F1", {59, true}},         {"F10", {68, true}},        {"Shift-F1", {84, true}},
      {"Ctrl-F10", {103, true}},  {"Alt-F3", {106, true}},    {"Alt-F8", {111, true}},
      {"Alt-M", {50, true}},      {"Alt-F", {33, true}},      {"Ctrl-A", {1, false}},
      {"Ctrl-Home", {119, true}}, {"Ctrl-End", {117, true}},  {"Del", {83, true}},
      {"Shift-Tab", {15, true}},  {"Ctrl-PgUp", {132, true}}, {"Space", {32, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(harness::key_named(c.name), c.key);
  }
  // A name that is not known gives an empty result instead of some key. F0 and F11 lie on either
  // side of the accepted F1 to F10.
  for (const char* bad : {"F11", "F0", "Hyper-X", "", "Alt-1"}) EXPECT_FALSE(harness::key_named(bad)) << bad;
}

TEST(HarnessKeys, TypedTextBecomesCp866Characters) {
  // Each letter becomes one byte, though я and Ё take two in UTF-8. Codes above 127 are still
  // plain characters, not extended keys.
  EXPECT_EQ(harness::keys_typed("Aя Ё"),
            (std::vector<Key>{{'A', false}, {0xEF, false}, {' ', false}, {0xF0, false}}));
  // The euro sign has no place in CP866, so the conversion fails as a whole.
  EXPECT_FALSE(harness::keys_typed("€"));
}

TEST(Harness, ScreenChecksLookAtTheFrameOfTheWait) {
  harness::Harness h;
  h.screen().write("Привет, мир"_cp);
  // Checks queued before a key are made on the frame presented at the wait that takes that key.
  // The word starts in column 9, after six letters, a comma and a blank.
  h.script().expect("мир").expect_at(1, 9, "мир").expect_absent("Пока").press("Esc");
  ui::read_key();
  h.screen().clrscr();  // drawn, but not presented until the next wait
  EXPECT_TRUE(harness::screen_has(h.script().last_frame(), "мир"));
  EXPECT_FALSE(h.screen_has("мир"));
}

TEST(Harness, FailedCheckFailsTheTestWithTheScreen) {
  // The harness lives inside the statement because the macro cannot use the test's local
  // variables. The first wait passes, the second finds no "two", and the failure text must carry
  // the screen row.
  EXPECT_NONFATAL_FAILURE(
      {
        harness::Harness h;
        h.screen().write("one");
        h.script().press("Esc").expect("two").press("Esc");
        ui::read_key();
        ui::read_key();
      },
      " 1|one");
}

TEST(Harness, RunningOutOfScriptFailsAtOnce) {
  EXPECT_NONFATAL_FAILURE(
      {
        harness::Harness h;
        h.screen().write("waiting");
        try {
          // With no step left the wait records a failure and throws, so a test cannot hang on a
          // key that never comes.
          ui::read_key();
        } catch (const harness::ScriptExhausted& e) {
          EXPECT_NE(e.screen.find("waiting"), std::string::npos);
        }
      },
      "has none left");
}

TEST(Harness, UnplayedStepsFailTheTest) {
  // The unplayed step is reported when the harness is destroyed, so its scope must end inside the
  // macro. F9 is 59 + 8 = 67.
  EXPECT_NONFATAL_FAILURE(
      {
        harness::Harness h;
        h.script().press("F9");
      },
      "extended key 67");
}

TEST(Harness, TemporaryDirectoriesLiveAsLongAsTheHarness) {
  std::filesystem::path program, data;
  {
    harness::Harness h;
    program = h.program_dir();
    data = h.data_dir();
    EXPECT_TRUE(std::filesystem::is_directory(program));
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_NE(program, data);
    // The extra level makes sure that a directory with contents is removed too.
    std::filesystem::create_directories(data / "sub");
  }
  EXPECT_FALSE(std::filesystem::exists(program));
  EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
