// EDIT_LINE on the screen: whole editings through the headless harness.
#include "ui/edit_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"
#include "tests/harness/harness.h"
#include "ui/toolkit.h"

namespace {

using platform::cp866_to_utf8;
using platform::utf8_to_cp866;

constexpr std::uint8_t kColour = 0x70, kS = 2, kI = 0;

class EditLine : public harness::HarnessTest {
 protected:
  struct Result {
    bool changed;
    std::string text;  // UTF-8
    std::uint16_t key;
    std::uint8_t position;
    bool extended;
  };
  Result edit(std::string_view utf8, std::uint8_t width, std::uint8_t type = kS, ui::KeySet keys = {},
              std::uint8_t position = 1) {
    std::string text = utf8_to_cp866(utf8);
    Result r{};
    r.position = position;
    r.changed = ui::EDIT_LINE(10, 5, width, kColour, type, keys, text, r.key, r.position, r.extended);
    r.text = cp866_to_utf8(text);
    return r;
  }
  int clicks() {
    int n = 0;
    for (const auto& p : h.speaker().played)
      if (p.tones == std::vector<platform::Tone>{{500, 1}}) ++n;
    return n;
  }
};

TEST_F(EditLine, DrawsTheFieldAndGivesBackThePaddedText) {
  h.screen().text_attr = 0x1E;
  // Position 5 is just after the four letters of Иван, and two typed letters move it to 7.
  h.script().expect_at(5, 10, "Иван    ").type("ов").expect_at(5, 10, "Иванов  ").press("Enter");
  const Result r = edit("Иван", 8, kS, {}, 5);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.text, "Иванов  ");
  EXPECT_EQ(r.key, 13);
  EXPECT_FALSE(r.extended);
  EXPECT_EQ(r.position, 7);
  EXPECT_EQ(h.screen().attr_at(10, 5), kColour);
  EXPECT_EQ(h.screen().attr_at(17, 5), kColour);
  EXPECT_EQ(h.screen().attr_at(18, 5), 0x07) << "nothing beyond the field";
  EXPECT_EQ(h.screen().text_attr, 0x1E) << "the current colour is kept";
}

TEST_F(EditLine, AnUnchangedTextIsLeftAsGiven) {
  h.script().press("Right").press("Left").press("Esc");
  const Result r = edit("ab", 5);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(r.text, "ab") << "not padded when unchanged";
  EXPECT_EQ(r.key, 27);
}

TEST_F(EditLine, CursorFollowsThePositionAndShowsInsertOrOverwrite) {
  const std::uint16_t startup = h.toolkit().startup_cursor_shape;
  h.script().press("Right").press("Ins").press("Right").press("Ins").press("Enter");
  // Each wait presents the frame: check the cursor at every step through the last frame.
  std::vector<std::pair<int, std::uint16_t>> seen;
  // Called at each wait, this samples the cursor before each of the five keys; returning false
  // lets the editing go on.
  h.toolkit().time_over = [&] {
    seen.emplace_back(h.screen().cursor_x(), h.screen().cursor_shape);
    return false;
  };
  edit("abc", 5);
  // The column is 10 + position - 1. The first Ins switches to overwriting, shape 0x0010, and the
  // second back to inserting.
  const std::vector<std::pair<int, std::uint16_t>> want = {
      {10, startup}, {11, startup}, {11, 0x0010}, {12, 0x0010}, {12, startup}};
  EXPECT_EQ(seen, want);
  EXPECT_TRUE(h.toolkit().INSERT_MODE);
}

TEST_F(EditLine, InsAndAltFToggleTheToolkitSettings) {
  h.script().press("Ins").press("Alt-F").press("Enter");
  edit("", 3);
  EXPECT_FALSE(h.toolkit().INSERT_MODE);
  EXPECT_TRUE(h.toolkit().STAY_IN_FIELD);
  // The settings outlast an editing, so the same keys now toggle them back.
  h.script().press("Ins").press("Alt-F").press("Enter");
  edit("", 3);
  EXPECT_TRUE(h.toolkit().INSERT_MODE);
  EXPECT_FALSE(h.toolkit().STAY_IN_FIELD);
}

TEST_F(EditLine, TypingThroughTheLastPositionAdvancesWithExtendedRight) {
  h.toolkit().CLEAR_ON_TYPE = true;
  // With CLEAR_ON_TYPE the 4 first clears 123. The 6 fills position 3 and ends the editing without
  // Enter, reported as extended key 77.
  h.script().type("456");
  Result r = edit("123", 3, kI);
  EXPECT_EQ(r.text, "456");
  EXPECT_EQ(r.key, 77);
  EXPECT_TRUE(r.extended);
  EXPECT_TRUE(h.screen_has_at(5, 10, "456")) << "the last character is drawn";

  h.toolkit().STAY_IN_FIELD = true;
  // The full field now waits at position 4, one past its width, so the 4 is refused and Enter is
  // needed to end it.
  h.script().type("7894").press("Enter");
  r = edit("123", 3, kI);
  EXPECT_EQ(r.text, "789");
  EXPECT_EQ(r.key, 13);
  EXPECT_EQ(clicks(), 1) << "the character past the field clicks";
  EXPECT_EQ(r.position, 4);
}

// A refused key is a signal the user hears: the terminal's bell (the bell speaker keeps a held
// key from flooding it).
TEST_F(EditLine, ARefusedKeyRingsTheBell) {
  h.script().type("1x2").press("Enter");
  const Result r = edit("", 5, kI);
  EXPECT_EQ(r.text, "12   ");
  EXPECT_EQ(clicks(), 1);
  ASSERT_EQ(h.speaker().played.size(), 1u);
  EXPECT_TRUE(h.speaker().played[0].named) << "a refused key that gives no sign";
}

TEST_F(EditLine, TheTimeOverEndsItOnlyWhenZeroIsAnExitKey) {
  bool over = false;
  // The time runs out once for each setting of over, so the first editing can ignore it and still
  // read its keys.
  h.toolkit().time_over = [&] { return std::exchange(over, false); };
  // Not an exit key: the editing goes on waiting.
  over = true;
  h.script().type("a").press("Enter");
  Result r = edit("", 5);
  EXPECT_EQ(r.key, 13);
  EXPECT_EQ(r.text, "a    ");
  over = true;
  // No key is scripted: with 0 in the exit set, the expired time alone ends this editing.
  r = edit("x", 5, kS, {0});
  EXPECT_EQ(r.key, 0);
  EXPECT_FALSE(r.extended);
  EXPECT_FALSE(r.changed);
}

}  // namespace
