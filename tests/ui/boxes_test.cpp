#include "ui/boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/runtime.h"
#include "tests/harness/harness.h"
#include "tests/ui/box_geometry.h"
#include "ui/screen_state.h"

namespace {

using boxtest::find_frame;
using boxtest::Rect;

std::string cp(std::string_view utf8) { return *harness::screen_bytes(utf8); }

class Boxes : public boxtest::BoxTest {
 protected:
  platform::TextScreen& s() { return h.screen(); }
  // Columns from..to of row y as UTF-8.
  std::string cells(int y, int from, int to) {
    std::string out;
    for (int x = from; x <= to; ++x) platform::append_utf8(out, platform::cp866_screen_glyph(s().char_at(x, y)));
    return out;
  }
  // Fills the screen with a pattern so that restoring can be checked.
  void fill_screen() {
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) s().put_cell(x, y, static_cast<std::uint8_t>('a' + (x + y) % 26), 0x17);
  }
};

TEST_F(Boxes, MessageBoxGeometry) {
  const std::string long_line(78, 'x');
  std::string many_lines = "1";
  for (int i = 2; i <= 25; ++i) many_lines += "/" + std::to_string(i);
  const struct {
    const char* what;
    int y, x;
    std::string title, text;
    Rect box;
  } cases[] = {
      {"one line centred on rows 11-13", 0, 0, "", "Привет", {35, 11, 44, 13}},
      {"three lines centred", 0, 0, "", "a/bb/ccc", {36, 10, 42, 14}},
      {"banner at row 8", 8, 0, "", "\"ЗОРНАВИТЕЛЬ\" V1.0/* */*/ЖДИТЕ/Идет загрузка", {29, 8, 50, 14}},
      {"the title widens the box", 0, 0, "ПРЕДУПРЕЖДЕНИЕ", "x", {32, 11, 47, 13}},
      {"given corner", 3, 5, "", "abc", {5, 3, 11, 5}},
      {"78 characters centred: moved inside", 0, 0, "", long_line, {1, 11, 80, 13}},
      {"more than 21 lines keep 21", 0, 0, "", many_lines, {37, 1, 42, 23}},
      {"too far right: moved inside", 0, 70, "", std::string(18, 'r'), {59, 11, 80, 13}},
      {"too low: moved up", 24, 0, "", "z", {37, 23, 41, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui::FULL_WINDOW();
    s().text_attr = 0x07;
    s().clrscr();
    ui::MESSAGE_BOX(c.y, c.x, 0x70, cp(c.title), cp(c.text));
    EXPECT_EQ(find_frame(s()), c.box) << h.dump();
    EXPECT_EQ(s().text_attr, 0x70);  // the box colour stays current
    EXPECT_EQ(s().window_right(), 80);
    EXPECT_EQ(s().window_bottom(), 25);
  }
  EXPECT_TRUE(h.toolkit().video_stack.empty());
}

TEST_F(Boxes, MessageBoxCentresEachLineAndClearsTheInside) {
  fill_screen();
  ui::MESSAGE_BOX(0, 0, 0x4F, cp("Т"), "a/bb/ccc");
  EXPECT_EQ(cells(10, 36, 42), "╔══Т══╗");
  EXPECT_EQ(cells(11, 36, 42), "║  a  ║");  // (5 - 1) div 2 + 1: inner column 3
  EXPECT_EQ(cells(12, 36, 42), "║ bb  ║");
  EXPECT_EQ(cells(13, 36, 42), "║ ccc ║");
  EXPECT_EQ(cells(14, 36, 42), "╚═════╝");
  EXPECT_EQ(s().attr_at(37, 11), 0x4F);
  EXPECT_EQ(s().attr_at(35, 11), 0x17);  // outside untouched
}

TEST_F(Boxes, ErrorBoxShowsTheMessageWaitsForAKeyAndEndsTheProgram) {
  h.script().expect_at(12, 35, " Нет файла ").press("Enter");
  try {
    ui::ERROR_BOX(cp("Нет файла"));
    FAIL() << "ERROR_BOX returned";
  } catch (const support::ProgramExit& e) {
    EXPECT_EQ(e.message, cp("Нет файла"));
  }
  // n = 9: columns (76 - 9) div 2 + 1 = 34 .. 46, rows 11..13.
  EXPECT_EQ(find_frame(s()), (Rect{34, 11, 46, 13}));
  EXPECT_EQ(cells(11, 34, 46), "╔══ОШИБКА═══╗");
  EXPECT_EQ(s().attr_at(35, 12), 0x0C);
  EXPECT_EQ(s().text_attr, 0x07);
  ASSERT_EQ(h.speaker().played.size(), 1u);
  EXPECT_TRUE(h.speaker().played[0].named);
}

TEST_F(Boxes, ErrorBoxOnAMonochromeScreenIsWhiteOnRedAndCutsLongMessages) {
  h.toolkit().adapter.colour = false;
  h.script().type("x");
  EXPECT_THROW(ui::ERROR_BOX(std::string(90, 'e')), support::ProgramExit);
  EXPECT_EQ(find_frame(s()), (Rect{1, 11, 80, 13}));
  EXPECT_EQ(cells(12, 1, 80), "║ " + std::string(76, 'e') + " ║");
  EXPECT_EQ(s().attr_at(40, 12), 0x4F);
}

TEST_F(Boxes, ErrorModesSilentAndWarningReturnWithTheFlagSet) {
  fill_screen();
  const std::string before = h.screen_text();
  {
    ui::ErrorModeScope silent(ui::ErrorMode::silent);
    ui::ERROR_BOX("BAD");
    EXPECT_TRUE(h.toolkit().error_flag);
    EXPECT_EQ(h.screen_text(), before);  // nothing shown
    EXPECT_TRUE(h.speaker().played.empty());
  }
  EXPECT_EQ(h.toolkit().error_mode, ui::ErrorMode::normal);
  {
    ui::ErrorModeScope warn(ui::ErrorMode::warning);
    EXPECT_FALSE(h.toolkit().error_flag);  // cleared on entry
    h.script().expect("ПРЕДУПРЕЖДЕНИЕ").expect(" BAD DESCRIPTOR FILE ").press("Esc");
    ui::ERROR_BOX("BAD DESCRIPTOR FILE");
    EXPECT_TRUE(h.toolkit().error_flag);
    EXPECT_EQ(h.screen_text(), before);  // the warning box restored the screen
  }
}

TEST_F(Boxes, BoxErrorReporterRoutesTheLowerLayersErrorsToTheBoxes) {
  ui::BoxErrorReporter reporter;
  h.script().expect(" W1 is a warning ").press("Enter").expect("ОШИБКА").expect(" F1 ").press("Enter");
  support::warning("W1 is a warning");
  EXPECT_THROW(support::fatal_error("F1"), support::ProgramExit);
  ui::ErrorModeScope silent(ui::ErrorMode::silent);
  support::fatal_error("F2");  // returns in the silent mode
  EXPECT_TRUE(h.toolkit().error_flag);
  EXPECT_THROW(support::fatal_error_noreturn("F3"), support::ProgramExit);
}

TEST_F(Boxes, WarningBoxRestoresTheScreenAndLeavesTheFullWindow) {
  fill_screen();
  const std::string before = h.screen_text();
  s().set_window(10, 5, 30, 8);
  s().text_attr = 0x1E;
  // n = 12: columns 33..48; the title just fits between the corners.
  h.script().expect_at(11, 33, "╔ПРЕДУПРЕЖДЕНИЕ╗").expect_at(12, 33, "║ Осторожно!!! ║").press("Space");
  ui::WARNING_BOX(cp("Осторожно!!!"));
  EXPECT_EQ(h.screen_text(), before);
  EXPECT_EQ(s().text_attr, 0x1E);
  EXPECT_EQ(s().window_left(), 1);
  EXPECT_EQ(s().window_bottom(), 25);
  EXPECT_TRUE(h.toolkit().video_stack.empty());
}

TEST_F(Boxes, CtrlBreakExitShowsTheReasonOfAnAbnormalEnd) {
  fill_screen();
  const std::string before = h.screen_text();
  ui::CTRL_BREAK_EXIT(1, {});
  EXPECT_EQ(h.screen_text(), before);  // exit code 0: nothing

  ui::CTRL_BREAK_EXIT(1, {255, 0, 0});
  EXPECT_TRUE(h.screen_has_at(2, 24, "Программа прервана по Ctrl-Break")) << h.dump();
  EXPECT_EQ(find_frame(s()), (Rect{22, 1, 57, 3}));
  EXPECT_EQ(s().attr_at(30, 2), 0x4F);

  fill_screen();
  ui::CTRL_BREAK_EXIT(1, {200, 0x1A2B, 0x00CD});
  EXPECT_EQ(find_frame(s()), (Rect{24, 1, 55, 5}));
  EXPECT_TRUE(h.screen_has_at(2, 26, "Ошибка (200) Деление на ноль")) << h.dump();
  EXPECT_EQ(cells(3, 24, 55), "║" + std::string(30, ' ') + "║");  // "//": an empty line
  EXPECT_TRUE(h.screen_has_at(4, 30, "По адресу 1A2B:00CD"));
}

}  // namespace

namespace {

TEST(BoxesLowMemory, AWarningThatCannotSaveTheScreenDoesNotRecurse) {
  harness::Harness h({.memory_bytes = 3000});  // less than one screen image
  support::Runtime runtime;
  support::RuntimeScope runtime_scope(runtime);
  ui::BoxErrorReporter reporter;
  ui::ErrorModeScope warn(ui::ErrorMode::warning);
  try {
    ui::ERROR_BOX("X");
    ADD_FAILURE() << "returned";
  } catch (const support::ProgramExit& e) {
    EXPECT_EQ(e.message, cp("Нет памяти для экрана!"));  // the screen save cannot go on
  }
  EXPECT_TRUE(h.toolkit().error_flag);
  EXPECT_FALSE(h.toolkit().error_warning_open);
}

}  // namespace
