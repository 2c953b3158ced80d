// TEXT_WINDOW on the screen: whole editings through the headless harness.
#include "ui/text_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "tests/harness/harness.h"
#include "tests/ui/fatal_message.h"
#include "ui/toolkit.h"

namespace {

using Lines = std::vector<std::string>;
using platform::cp866_to_utf8;
using platform::utf8_to_cp866;

// The attribute of the row being edited and that of the rest of the window. They differ, so a test
// can tell from a cell's attribute whether a row was repainted.
constexpr std::uint8_t kEdit = 0x70, kWindow = 0x1F;
const std::vector<platform::Tone> kBeep = {{1000, 100}, {734, 100}};

Lines cp866(const Lines& utf8) {
  Lines out;
  for (const auto& l : utf8) out.push_back(utf8_to_cp866(l));
  return out;
}

class TextWindow : public harness::HarnessTest {
 protected:
  struct Result {
    bool changed;
    std::int16_t current, top, column;
    // A marker put in before the call. If it is still there afterwards, TEXT_WINDOW handed back no
    // key, which is how view mode is checked.
    std::uint16_t key = 0xFFFF;
  };
  // A window of 3 rows and 11 columns (lines of 10) at column 10, row 5.
  Result run(Lines& lines, ui::TextWindowMode mode = ui::kTextWindowEdit, std::int16_t current = 1,
             std::int16_t top = 0, std::uint16_t max_lines = 0, ui::KeySet keys = {59, 0},
             std::uint8_t height = 3, std::uint8_t width = 11, std::uint8_t y = 5, std::uint8_t x = 10) {
    Result r{false, current, top, 0};
    ui::TextWindowPlace place{.current = current, .top = top};
    r.changed = ui::TEXT_WINDOW(lines, keys,
                                {.mode = mode,
                                 .y = y,
                                 .x = x,
                                 .height = height,
                                 .width = width,
                                 .edit_colour = kEdit,
                                 .window_colour = kWindow,
                                 .max_lines = max_lines},
                                place, r.key);
    r.current = place.current;
    r.top = place.top;
    r.column = place.column;
    return r;
  }
  // The window's row r (from 1) as UTF-8.
  std::string row(int r) {
    std::string out;
    for (int x = 10; x <= 20; ++x)
      platform::append_utf8(out, platform::cp866_screen_glyph(h.screen().char_at(x, 4 + r)));
    return out;
  }
  int beeps() {
    int n = 0;
    for (const auto& p : h.speaker().played) n += p.tones == kBeep;
    return n;
  }
};

TEST_F(TextWindow, ViewModeShowsTheLinesFromTopOn) {
  Lines lines = cp866({"первая", "вторая строка длинная", "третья", "четвёртая"});
  const Result r = run(lines, ui::kTextWindowShow, 1, 1);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(r.key, 0xFFFF) << "no key read";
  EXPECT_EQ(row(1), "вторая стр ");  // 10 characters and the cursor's column
  EXPECT_EQ(row(2), "третья     ");
  EXPECT_EQ(row(3), "четвёртая  ");
  EXPECT_EQ(h.screen().attr_at(20, 5), kWindow);
  EXPECT_EQ(h.screen().attr_at(21, 5), 0x07) << "nothing beyond the window";
  EXPECT_EQ(h.script().frames(), 0);
}

TEST_F(TextWindow, WordWrapMovesTheLastWordAndALineLongWordBeeps) {
  // These are exactly 10 characters, a full line, so the next letter typed at the end has to wrap.
  Lines lines = cp866({"Иванов Пёт"});
  h.script()
      .expect_at(5, 10, "Иванов Пёт ")
      .press("End")
      .type("р")  // past the end: "Пёт" and the letter go down
      .expect_at(5, 10, "Иванов     ")
      .expect_at(6, 10, "Пётр       ")
      .type(" Сидорович")  // a space past the end opens a line
      .type("ъ")           // the line is full
      .type("ы")           // no space in it: a beep, the letter is dropped
      .press("F1");
  const Result r = run(lines);
  EXPECT_TRUE(r.changed);
  // "Сидорович" has 9 letters and "ъ" makes 10. "ы" would be the eleventh, and with no blank to
  // break at it is dropped with the single beep counted below.
  EXPECT_EQ(lines, cp866({"Иванов", "Пётр", "Сидоровичъ"}));
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(r.current, 3);
  EXPECT_EQ(r.key, 59);
  EXPECT_EQ(row(3), "Сидоровичъ ");
  EXPECT_EQ(h.screen().attr_at(10, 7), kWindow) << "the current row repainted in the window colour";
}

TEST_F(TextWindow, EnterSplitsALineOnlyWithInsertOn) {
  Lines lines = cp866({"абвгд"});
  // Two steps right put the cursor on the third letter, so Enter leaves "аб" and carries "вгд" to
  // a new line.
  h.script().press("Right").press("Right").press("Enter").expect_at(6, 10, "вгд        ").press("F1");
  Result r = run(lines);
  EXPECT_EQ(lines, cp866({"аб", "вгд"}));
  EXPECT_EQ(r.current, 2);
  EXPECT_EQ(r.column, 1);
  // With insert off, Enter just goes to the next line, so the text stays whole and current becomes
  // 2. The second Ins switches insert on again before the editing ends.
  h.script().press("Ins").press("Right").press("Enter").press("Ins").press("F1");
  r = run(lines);
  EXPECT_EQ(lines, cp866({"аб", "вгд"}));
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(r.current, 2);
}

TEST_F(TextWindow, CtrlYOnTheOnlyLineIsAChangeAndTheTextIsNormalised) {
  Lines lines = cp866({"", "текст  "});
  // Deleting the empty first line leaves the other as the only one, and its trailing blanks are
  // gone from the result. The second run deletes that line too and gives an empty list.
  h.script().press("Ctrl-Y").press("F1");
  Result r = run(lines);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(lines, cp866({"текст"}));
  EXPECT_EQ(r.current, 1);
  h.script().press("Ctrl-Y").press("F1");
  r = run(lines);
  EXPECT_TRUE(r.changed);
  EXPECT_TRUE(lines.empty());
  h.script().type("x").press("Ctrl-Y").press("F1");
  r = run(lines);
  EXPECT_FALSE(r.changed) << "empty at the start and at the end";
  EXPECT_TRUE(lines.empty());
}

TEST_F(TextWindow, TheWindowScrollsAndCentresTheCurrentLine) {
  Lines lines;
  for (int i = 1; i <= 9; ++i) lines.push_back("line " + std::to_string(i));
  h.script()
      .expect_at(5, 10, "line 5     ")
      .press("Down")
      .press("Down")
      .expect_at(7, 10, "line 8     ")
      .press("F1");
  const Result r = run(lines, ui::kTextWindowEdit, 6);
  EXPECT_EQ(r.current, 8);
  EXPECT_EQ(r.top, 5);
  EXPECT_FALSE(r.changed);
}

TEST_F(TextWindow, TimeOverEndsItWithKeyZero) {
  bool over = false;
  // The exchange makes the hook answer true once and false afterwards, so one time-out is reported
  // and not a run of them. No key is scripted, so the time-out alone must end the editing.
  h.toolkit().time_over = [&] { return std::exchange(over, false); };
  Lines lines = cp866({"ответ"});
  over = true;
  const Result r = run(lines);
  EXPECT_EQ(r.key, 0);
  EXPECT_FALSE(r.changed);
}

TEST_F(TextWindow, TheEditingLeavesTheScreenStateAsItFoundIt) {
  h.screen().text_attr = 0x2A;
  const std::uint16_t shape = h.screen().cursor_shape;
  Lines lines = cp866({"a"});
  // Tab is not in the key set {59, 0}, yet it ends the editing and is reported as 77.
  h.script().press("Tab");
  const Result r = run(lines);
  EXPECT_EQ(r.key, 77);
  EXPECT_EQ(h.screen().text_attr, 0x2A);
  EXPECT_EQ(h.screen().cursor_shape, shape);
  EXPECT_EQ(h.screen().window_right(), 80);
  EXPECT_EQ(h.screen().window_bottom(), 25);
}

TEST_F(TextWindow, AWindowOffTheScreenIsFatal) {
  Lines lines = cp866({"a"});
  h.script().press("Enter");
  EXPECT_EQ(uitest::fatal_message([&] { run(lines, ui::kTextWindowEdit, 1, 0, 0, {}, 3, 11, 5, 70); }),
            "ТЕКСТ ВЫТАРЧИВАЕТ ПО ГОРИЗОНТАЛИ");
  h.script().press("Enter");
  EXPECT_EQ(uitest::fatal_message([&] { run(lines, ui::kTextWindowShow, 1, 0, 0, {}, 3, 11, 23, 10); }),
            "ТЕКСТ ВЫТАРЧИВАЕТ ПО ВЕРТИКАЛИ");
  EXPECT_EQ(uitest::fatal_message([&] { run(lines, ui::kTextWindowShow, 1, 0, 0, {}, 3, 11, 22, 69); }), "")
      << "x + width = 80, y + height = 25";
}

}  // namespace
