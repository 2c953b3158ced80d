#include "ui/boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"
#include "support/fatal.h"
#include "tests/harness/harness.h"
#include "tests/ui/box_geometry.h"
#include "ui/screen_state.h"

namespace {

using boxtest::find_frame;
using boxtest::Rect;

using harness::cp;

class Boxes : public boxtest::BoxTest {
 protected:
  platform::TextScreen& s() { return h.screen(); }
  // Fills the screen with a pattern so that restoring can be checked.
  void fill_screen() {
    // Neighbouring cells get different letters, so a restore that is shifted by a row or column
    // shows. The pattern has no frame characters, so it also wipes out earlier boxes for
    // find_frame.
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) s().put_cell(x, y, static_cast<std::uint8_t>('a' + (x + y) % 26), 0x17);
  }
};

TEST_F(Boxes, MessageBoxGeometry) {
  const std::string long_line(78, 'x');
  std::string many_lines = "1";
  for (int i = 2; i <= 25; ++i) many_lines += "/" + std::to_string(i);
  // y and x are the wanted corner, 0 meaning centred; Rect gives columns before rows. A box has
  // its longest line, a blank on either side and the borders: "Привет" needs 8 inside, so it
  // starts at column (78 - 8) div 2 = 35 and ends at 44. At 78 characters the side blanks are
  // dropped, and the computed column 0 becomes 1.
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
    // Window and colour are reset before clearing, so that the whole screen is blanked. A box left
    // from the case before could otherwise be the first frame that find_frame meets.
    ui::FULL_WINDOW();
    s().text_attr = 0x07;
    s().clrscr();
    ui::MESSAGE_BOX(c.y, c.x, 0x70, cp(c.title), cp(c.text));
    EXPECT_EQ(find_frame(s()), c.box) << h.dump();
    EXPECT_EQ(s().text_attr, 0x70);  // the box colour stays current
    EXPECT_EQ(s().window_right(), 80);
    EXPECT_EQ(s().window_bottom(), 25);
  }
  // A message box stays on the screen and leaves no saved screen behind.
  EXPECT_TRUE(h.toolkit().video_stack.empty());
}

TEST_F(Boxes, MessageBoxCentresEachLineAndClearsTheInside) {
  fill_screen();
  ui::MESSAGE_BOX(0, 0, 0x4F, cp("Т"), "a/bb/ccc");
  EXPECT_EQ(h.cells(10, 36, 42), "╔══Т══╗");
  EXPECT_EQ(h.cells(11, 36, 42), "║  a  ║");  // (5 - 1) div 2 + 1: inner column 3
  EXPECT_EQ(h.cells(12, 36, 42), "║ bb  ║");
  EXPECT_EQ(h.cells(13, 36, 42), "║ ccc ║");
  EXPECT_EQ(h.cells(14, 36, 42), "╚═════╝");
  // attr_at takes the column first, while h.cells takes the row first.
  EXPECT_EQ(s().attr_at(37, 11), 0x4F);
  EXPECT_EQ(s().attr_at(35, 11), 0x17);  // outside untouched
}

// A line wider than the box (78) goes on on the following rows, left-aligned; the lines
// that fit keep their centring; all rows count against the 21.
TEST_F(Boxes, MessageBoxContinuesALineWiderThanTheBox) {
  // 81 characters: one full row of 78 and "xyz" on the next, which with "ab" and "cd" makes 4
  // rows.
  const std::string wide = std::string(78, 'w') + "xyz";
  ui::MESSAGE_BOX(0, 0, 0x70, "", "ab/" + wide + "/cd");
  EXPECT_EQ(find_frame(s()), (Rect{1, 9, 80, 14}));  // 4 rows: (21 - 4) div 2 + 1 = 9
  EXPECT_EQ(h.cells(10, 1, 80), "║" + std::string(38, ' ') + "ab" + std::string(38, ' ') + "║");
  EXPECT_EQ(h.cells(11, 1, 80), "║" + std::string(78, 'w') + "║");
  EXPECT_EQ(h.cells(12, 1, 80), "║xyz" + std::string(75, ' ') + "║");
  EXPECT_EQ(h.cells(13, 2, 79), std::string(38, ' ') + "cd" + std::string(38, ' '));

  std::string many = "1";
  for (int i = 2; i <= 19; ++i) many += "/" + std::to_string(i);
  ui::MESSAGE_BOX(0, 0, 0x70, "", many + "/" + std::string(400, 'z'));
  EXPECT_EQ(find_frame(s()), (Rect{1, 1, 80, 23})) << "19 lines and 2 of the 6 rows: 21 rows";
  // The text rows are 2..22, so row 22 is the 21st: the second full row of the 400 characters.
  EXPECT_EQ(h.cells(22, 2, 79), std::string(78, 'z'));

  // A continued line is not cut at the 255 characters of a short string either.
  const std::string path = "\\" + std::string(300, 'p');
  // The path has 301 characters: three rows of 78 and 67 cells of a fourth. Four rows put the top
  // border on row 9 and the text on rows 10..13.
  ui::MESSAGE_BOX(0, 0, 0x70, "", path);
  std::string shown;
  for (int y = 10; y <= 13; ++y) shown += h.cells(y, 2, 79);
  EXPECT_EQ(shown.substr(0, path.size()), path) << h.dump();
}

// A continued line breaks at its last blank that fits, so that no word is cut ("фай|лу"); the
// blank goes with the break. A word longer than a row (a path without blanks) is still cut.
TEST_F(Boxes, ALongLineBreaksBetweenWordsAndCutsOnlyAWordLongerThanARow) {
  const std::string warning =
      "Название не записано в файл /home/uchitel/zul/nazv: (5) Отказано в доступе к файлу. До выхода из "
      "программы действует новое название.";
  h.script()
      .expect_at(12, 1, "║ Название не записано в файл /home/uchitel/zul/nazv: (5) Отказано в доступе к ║")
      .expect_at(13, 1, "║ файлу. До выхода из программы действует новое название.                      ║")
      .press("Esc");
  ui::WARNING_BOX(cp(warning));

  const std::string path = "/" + std::string(90, 'p');
  ui::MESSAGE_BOX(0, 0, 0x70, "", cp("Очень длинная строка текста в окне сообщения, которая не помещается в одну "
                                     "строку и переносится по словам/Файл ") +
                                      ui::path_in_box(path) + cp(" записан"));
  EXPECT_EQ(find_frame(s()), (Rect{1, 9, 80, 15}));  // 5 rows
  EXPECT_EQ(h.cells(10, 2, 79), "Очень длинная строка текста в окне сообщения, которая не помещается в одну    ");
  EXPECT_EQ(h.cells(11, 2, 79), "строку и переносится по словам" + std::string(48, ' '));
  EXPECT_EQ(h.cells(12, 2, 79), "Файл" + std::string(74, ' '));
  EXPECT_EQ(h.cells(13, 2, 79), path.substr(0, 78));
  EXPECT_EQ(h.cells(14, 2, 79), path.substr(78) + " записан" + std::string(78 - 13 - 8, ' '));
}

// A path put in with path_in_box keeps its "/" on its line; the "/" around it still break.
TEST_F(Boxes, PathInABoxKeepsItsSlashes) {
  ui::MESSAGE_BOX(0, 0, 0x70, "", std::string("Файл/"_cp) + ui::path_in_box("/srv/data/a.que") + "/ok");
  EXPECT_EQ(find_frame(s()), (Rect{30, 10, 48, 14}));  // three lines, the path 15 wide
  EXPECT_EQ(h.cells(11, 31, 47), "      Файл       ");
  EXPECT_EQ(h.cells(12, 31, 47), " /srv/data/a.que ");
  EXPECT_EQ(h.cells(13, 31, 47), "       ok        ");

  // A path wider than the box goes on on the next row, its "/" kept there too.
  std::string deep;
  while (deep.size() < 100) deep += "/dir";
  // deep has exactly 100 characters, so 78 stand on the first row and 22 on the second, in columns
  // 2..23.
  ui::MESSAGE_BOX(0, 0, 0x70, "", ui::path_in_box(deep));
  EXPECT_EQ(find_frame(s()), (Rect{1, 10, 80, 13}));
  EXPECT_EQ(h.cells(11, 2, 79) + h.cells(12, 2, 23), deep);
}

TEST_F(Boxes, ErrorBoxShowsTheMessageWaitsForAKeyAndEndsTheProgram) {
  // Queued first: ERROR_BOX waits for the key inside the call and then throws instead of
  // returning.
  h.script().expect_at(12, 35, " Нет файла ").press("Enter");
  try {
    ui::ERROR_BOX(cp("Нет файла"));
    FAIL() << "ERROR_BOX returned";
  } catch (const support::ProgramExit& e) {
    EXPECT_EQ(e.message, cp("Нет файла"));
  }
  // n = 9: columns (76 - 9) div 2 + 1 = 34 .. 46, rows 11..13.
  EXPECT_EQ(find_frame(s()), (Rect{34, 11, 46, 13}));
  EXPECT_EQ(h.cells(11, 34, 46), "╔══ОШИБКА═══╗");
  EXPECT_EQ(s().attr_at(35, 12), 0x0C);
  EXPECT_EQ(s().text_attr, 0x07);
  // One sound is played for the box, and it is one of the named ones.
  ASSERT_EQ(h.speaker().played.size(), 1u);
  EXPECT_TRUE(h.speaker().played[0].named);
}

TEST_F(Boxes, ErrorBoxOnAMonochromeScreenIsWhiteOnRedAndContinuesLongMessages) {
  // The same box is 0x0C on a colour adapter, as the test above checks; here both message rows
  // must have the other colour.
  h.toolkit().adapter.colour = false;
  h.script().type("x");
  EXPECT_THROW(ui::ERROR_BOX(std::string(90, 'e')), support::ProgramExit);
  EXPECT_EQ(find_frame(s()), (Rect{1, 11, 80, 14}));
  EXPECT_EQ(h.cells(12, 1, 80), "║ " + std::string(76, 'e') + " ║");
  EXPECT_EQ(h.cells(13, 1, 80), "║ " + std::string(14, 'e') + std::string(62, ' ') + " ║");
  EXPECT_EQ(s().attr_at(40, 12), 0x4F);
  EXPECT_EQ(s().attr_at(40, 13), 0x4F);
}

// A message over 76 characters fills rows of 76 from column 3, every character in order:
// the box grows down from row 11 and moves up at the bottom of the screen.
TEST_F(Boxes, ErrorAndWarningBoxesShowALongMessageWholeOnFurtherRows) {
  std::string counted;  // 0123456789012... so that each cell tells its place
  // A row holds 76 characters, not a multiple of 10, so the next row starts 6 digits further on
  // and a lost or repeated row shows.
  for (int i = 0; counted.size() < 23 * 76 + 10; ++i) counted += static_cast<char>('0' + i % 10);
  // With n rows the box takes n + 2 screen rows. From row 11, 13 rows end exactly at row 25; 14
  // rows need 16, so the top moves to 10; 23 rows fill the screen, and what is beyond them is cut.
  const struct {
    const char* what;
    std::size_t length;
    Rect box;
  } cases[] = {
      {"76: one row, today's box", 76, {1, 11, 80, 13}},
      {"77: a second row", 77, {1, 11, 80, 14}},
      {"152: two full rows", 152, {1, 11, 80, 14}},
      {"153: three rows", 153, {1, 11, 80, 15}},
      {"13 rows reach the bottom row", 13 * 76, {1, 11, 80, 25}},
      {"14 rows: the box moves up", 13 * 76 + 1, {1, 10, 80, 25}},
      {"more than 23 rows keep 23", 23 * 76 + 10, {1, 1, 80, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string msg = counted.substr(0, c.length);
    fill_screen();
    h.script().press("Enter");
    EXPECT_THROW(ui::ERROR_BOX(msg), support::ProgramExit);
    EXPECT_EQ(find_frame(s()), c.box) << h.dump();
    std::string shown;
    for (int y = c.box.y1 + 1; y < c.box.y2; ++y) {
      EXPECT_EQ(h.cells(y, 1, 2), "║ ") << "row " << y;
      EXPECT_EQ(h.cells(y, 79, 80), " ║") << "row " << y;
      shown += h.cells(y, 3, 78);
    }
    // In the longest case 1758 characters are given and 23 * 76 = 1748 are shown. In the others
    // the whole message is kept and the rest of its last row must be blank, 75 cells for a length
    // of 77.
    const std::size_t kept = std::min(c.length, std::size_t{23 * 76});
    EXPECT_EQ(shown.substr(0, kept), msg.substr(0, kept));
    EXPECT_EQ(shown.find_first_not_of(' ', kept), std::string::npos) << "blanks after the message";
  }
  // The warning box lays it out the same way, and "/" does not split either box's message.
  fill_screen();
  const std::string before = h.screen_text();
  // 119 characters: 76 on row 12 and 43 on row 13. The slashes would break the lines in a message
  // box.
  const std::string path = "/home/" + std::string(100, 'd') + "/help-ats.frt";
  h.script()
      .expect_at(12, 1, "║ " + path.substr(0, 76) + " ║")
      .expect_at(13, 3, path.substr(76) + " ")
      .press("Esc");
  ui::WARNING_BOX(path);
  EXPECT_EQ(h.screen_text(), before);
}

// The mode lasts as long as its scope, hence the inner blocks. Silent mode only sets the flag;
// warning mode shows the text in a warning box and then returns to the caller.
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
    // The silent scope left the flag set, so a false here comes from entering the new scope.
    EXPECT_FALSE(h.toolkit().error_flag);  // cleared on entry
    h.script().expect("ПРЕДУПРЕЖДЕНИЕ").expect(" BAD DESCRIPTOR FILE ").press("Esc");
    ui::ERROR_BOX("BAD DESCRIPTOR FILE");
    EXPECT_TRUE(h.toolkit().error_flag);
    EXPECT_EQ(h.screen_text(), before);  // the warning box restored the screen
  }
}

TEST_F(Boxes, BoxErrorReporterRoutesTheLowerLayersErrorsToTheBoxes) {
  // While it exists, support::warning and the fatal errors of the support layer end up in the
  // boxes.
  ui::BoxErrorReporter reporter;
  h.script().expect(" W1 is a warning ").press("Enter").expect("ОШИБКА").expect(" F1 ").press("Enter");
  support::warning("W1 is a warning");
  EXPECT_THROW(support::fatal_error("F1"), support::ProgramExit);
  // Set only now, since the F1 case above needs the normal mode in order to throw.
  ui::ErrorModeScope silent(ui::ErrorMode::silent);
  support::fatal_error("F2");  // returns in the silent mode
  EXPECT_TRUE(h.toolkit().error_flag);
  // The noreturn form has no way back to its caller, so it ends the program even in the silent
  // mode.
  EXPECT_THROW(support::fatal_error_noreturn("F3"), support::ProgramExit);
}

TEST_F(Boxes, WarningBoxRestoresTheScreenAndLeavesTheFullWindow) {
  fill_screen();
  const std::string before = h.screen_text();
  // This small window is not put back: afterwards the full window is set, while the colour is the
  // caller's again.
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
  // The default second argument means a normal end, which draws nothing.
  ui::CTRL_BREAK_EXIT(1, {});
  EXPECT_EQ(h.screen_text(), before);  // exit code 0: nothing

  // The braces hold the exit code and the two halves of an address. Code 255 is reported as
  // Ctrl-Break, without the address.
  ui::CTRL_BREAK_EXIT(1, {255, 0, 0});
  EXPECT_TRUE(h.screen_has_at(2, 24, "Программа прервана по Ctrl-Break")) << h.dump();
  EXPECT_EQ(find_frame(s()), (Rect{22, 1, 57, 3}));
  EXPECT_EQ(s().attr_at(30, 2), 0x4F);

  // The box of the call before is still on the screen and has to be painted over first.
  fill_screen();
  // The address is shown as two groups of four hex digits with leading zeros, so 0x00CD appears as
  // 00CD. The line has 19 characters in a space of 30, so it starts 5 cells in, at column 30.
  ui::CTRL_BREAK_EXIT(1, {200, 0x1A2B, 0x00CD});
  EXPECT_EQ(find_frame(s()), (Rect{24, 1, 55, 5}));
  EXPECT_TRUE(h.screen_has_at(2, 26, "Ошибка (200) Деление на ноль")) << h.dump();
  EXPECT_EQ(h.cells(3, 24, 55), "║" + std::string(30, ' ') + "║");  // "//": an empty line
  EXPECT_TRUE(h.screen_has_at(4, 30, "По адресу 1A2B:00CD"));
}

}  // namespace

namespace {

TEST(BoxesLowMemory, AWarningThatCannotSaveTheScreenDoesNotRecurse) {
  harness::Harness h({.memory_bytes = 3000});  // less than one screen image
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
