#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "tests/harness/harness.h"
#include "tests/ui/box_geometry.h"
#include "ui/boxes.h"
#include "ui/screen_state.h"

namespace {

using boxtest::find_frame;
using boxtest::Rect;

using harness::cp;

class ButtonBox : public boxtest::BoxTest {
 protected:
  platform::TextScreen& s() { return h.screen(); }
  // Names the harness knows, such as "Enter", are pressed as keys; other strings are typed as
  // text. The queue must be filled before the box is called.
  void keys(const std::vector<const char*>& names) {
    for (const char* k : names) {
      if (harness::key_named(k))
        h.script().press(k);
      else
        h.script().type(k);
    }
  }
};

TEST_F(ButtonBox, KeysChooseAButton) {
  const struct {
    std::vector<const char*> keys;
    int default_button;
    int result;
  } cases[] = {
      {{"Enter"}, 2, 2},
      {{"Esc"}, 1, 0},
      {{"д"}, 2, 1},  // a letter chooses at once, in either case
      {{"Д"}, 2, 1},
      {{"н"}, 1, 2},
      {{"x", "F1", "Up", "Enter"}, 2, 2},  // other keys are ignored
      {{"Left", "Enter"}, 1, 4},           // Left on the first wraps to the last
      {{"Right", "Enter"}, 4, 1},          // Right on the last wraps to the first
      {{"Right", "Right", "Enter"}, 1, 3},
      {{"Enter"}, 0, 1},  // the default is clamped to 1..m
      {{"Enter"}, 9, 4},
      {{"о"}, 1, 3},  // the first button whose letter matches wins
      {{"l"}, 2, 1},  // the keys of "Д" and "Н" with the Latin layout on
      {{"L"}, 2, 1},
      {{"y"}, 1, 2},
      {{"Y"}, 1, 2},
      {{"j"}, 1, 3},           // "О": the first of "Отмена" and "Ок"
      {{"q", "Enter"}, 2, 2},  // "Й" starts no button
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.keys.front() << " default " << c.default_button);
    keys(c.keys);
    // A letter or Enter ends the call, so a case must finish with such a key or Esc.
    EXPECT_EQ(ui::BUTTON_BOX(0, 0x4F, 0x0F, "", cp("Вопрос"), cp("Да/Нет/Отмена/Ок"), c.default_button),
              c.result);
  }
}

// The leading "/" gives an empty first line, so the question stands on row 12 and not 11. Esc
// answers no, wherever the highlight has been moved.
TEST_F(ButtonBox, AskYesNoGeometryAndHighlight) {
  // "/" + 18 characters: two lines, W = 20, columns 30..51, rows 10..15 (six rows).
  h.script()
      .expect_at(12, 32, "Подтвердите выход ")
      .expect_at(14, 37, "Да   Нет")
      .press("Right")
      .press("Esc");
  EXPECT_FALSE(ui::CONFIRM_EXIT());
}

TEST_F(ButtonBox, BoxDrawnFromTheKeyWait) {
  // The box as the user sees it while it waits: taken from the presented frame.
  h.script().press("Esc");
  ui::BUTTON_BOX(0, 0x4F, 0x0F, "", "/" + cp("Подтвердите выход "), cp("Да/Нет"), 1);
  const platform::TextScreen& f = h.script().last_frame();
  EXPECT_EQ(find_frame(f), (Rect{30, 10, 51, 15}));
  // The chosen button: one cell either side of "Да" on the button row, in selColour.
  EXPECT_EQ(f.attr_at(35, 14), 0x4F);
  // "Да" is in columns 37 and 38, so the highlight covers 36..39. Column 43 below lies inside
  // "Нет", which must keep the box colour.
  for (int x = 36; x <= 39; ++x) EXPECT_EQ(f.attr_at(x, 14), 0x0F) << x;
  EXPECT_EQ(f.attr_at(40, 14), 0x4F);
  EXPECT_EQ(f.attr_at(43, 14), 0x4F);
}

TEST_F(ButtonBox, GeometryOfBoxes) {
  // A box w columns wide starts at (80 - w) div 2 + 1, so 14 columns start at 34. Its height is
  // the text rows plus 4: two borders, an empty row and the button row, which is the last one
  // inside.
  const struct {
    const char* what;
    int y;
    std::string title, text, buttons;
    Rect box;
    int button_row;
  } cases[] = {
      {"one line: five rows", 0, "", "abc", cp("Да/Нет"), {34, 11, 47, 15}, 14},
      {"ASK_YES_NO form: six rows", 0, "", "/abc", cp("Да/Нет"), {34, 10, 47, 15}, 14},
      {"given row", 3, "", "abc", cp("Да/Нет"), {34, 3, 47, 7}, 6},
      {"text wider than the buttons", 0, "", std::string(30, 't'), "A/B", {24, 11, 57, 15}, 14},
      {"title widens", 0, std::string(20, 'T'), "a", "A", {30, 11, 51, 15}, 14},
      {"full width", 0, "", std::string(78, 'w'), "A", {1, 11, 80, 15}, 14},
      {"wider: continued on a second row", 0, "", std::string(90, 'w'), "A", {1, 10, 80, 15}, 14},
      {"asked too low: moved up", 24, "", "a/b", "A", {37, 20, 43, 25}, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    h.script().press("Esc");
    ui::BUTTON_BOX(c.y, 0x4F, 0x0F, c.title, c.text, c.buttons, 1);
    const platform::TextScreen& f = h.script().last_frame();
    EXPECT_EQ(find_frame(f), c.box) << harness::screen_dump(f);
    // The first inner cell of the button row lies outside the highlight, so it has the colour of
    // the box.
    EXPECT_EQ(f.attr_at(c.box.x1 + 1, c.button_row), 0x4F);
  }
  EXPECT_TRUE(h.toolkit().video_stack.empty());
}

TEST_F(ButtonBox, RestoresScreenWindowColourAndCursor) {
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) s().put_cell(x, y, static_cast<std::uint8_t>('a' + (x * y) % 26), 0x17);
  const std::string before = h.screen_text();
  // Window, colour and cursor shape are given unusual values after the copy was taken. Unlike
  // WARNING_BOX, which leaves the full window, a button box must bring the caller's window back.
  s().set_window(5, 5, 40, 20);
  s().gotoxy(3, 4);
  s().text_attr = 0x1E;
  s().cursor_shape = 0x0607;
  h.script().expect("Нет").press("Enter");
  EXPECT_TRUE(ui::ASK_YES_NO("?", true));
  EXPECT_EQ(h.screen_text(), before);
  EXPECT_EQ(s().window_left(), 5);
  EXPECT_EQ(s().window_bottom(), 20);
  EXPECT_EQ(s().text_attr, 0x1E);
  EXPECT_EQ(s().cursor_shape, 0x0607);
  // The cursor is hidden only during the wait; the shape set above is back afterwards.
  EXPECT_EQ(h.script().last_frame().cursor_shape, platform::TextScreen::kHiddenCursorShape);
  EXPECT_TRUE(h.toolkit().video_stack.empty());
}

TEST_F(ButtonBox, YesNoQuestions) {
  const struct {
    const char* key;
    bool default_yes;
    bool yes_no;
    // 1 is yes, -1 is no and 0 is Esc. ASK_YES_NO returns false for both no and Esc, so only this
    // form can tell them apart.
    int yes_no_esc;
  } cases[] = {
      {"Enter", false, false, -1},  // defaultYes false starts on "Нет"
      {"Enter", true, true, 1},    {"д", false, true, 1},   {"Д", false, true, 1},
      {"Н", true, false, -1},      {"Esc", true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.key << " default " << c.default_yes);
    auto press = [&] {
      if (harness::key_named(c.key))
        h.script().press(c.key);
      else
        h.script().type(c.key);
    };
    // Each question uses up one key, so the key is queued again for the second call.
    press();
    EXPECT_EQ(ui::ASK_YES_NO("Q", c.default_yes), c.yes_no);
    press();
    EXPECT_EQ(ui::ASK_YES_NO_ESC("Q", c.default_yes), c.yes_no_esc);
  }
}

TEST_F(ButtonBox, ConfirmationsAskTheirQuestions) {
  h.script().expect(" Предупреждение ").expect("Удалять тему Физика?").press("Enter");
  EXPECT_TRUE(ui::CONFIRM_DELETE(cp("тему Физика")));
  h.script().expect("Удалять 3 студентов?").press("Enter");
  EXPECT_FALSE(ui::CONFIRM_DELETE_ALL(cp("3 студентов")));
  h.script().expect("Данные изменены. Записывать их").press("Esc");
  EXPECT_EQ(ui::CONFIRM_SAVE(), 0);
  h.script().press("Right").press("Enter");
  EXPECT_EQ(ui::CONFIRM_SAVE(), -1);
  h.script().press("Enter");
  EXPECT_EQ(ui::CONFIRM_SAVE(), 1);
  EXPECT_TRUE(h.toolkit().video_stack.empty());
}

TEST_F(ButtonBox, TheTestTimeLimitDoesNotEndIt) {
  bool over = true;
  // Reports the time as over on its first call and not again. The box must still be waiting when
  // Enter comes a second later, and take it as yes.
  h.toolkit().time_over = [&] { return std::exchange(over, false); };
  h.script().advance_ms(1000).press("Enter");
  EXPECT_TRUE(ui::CONFIRM_EXIT());
}

}  // namespace
