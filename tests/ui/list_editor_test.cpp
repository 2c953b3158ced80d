// The list editor over engine files: the box and its header, the number column, moving and
// scrolling, the record left loaded, search by typing (directly and through a codifier),
// rows from the caches, SHOW_LIST, and the layout errors.
#include "ui/list_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "db/filter.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "tests/ui/fatal_message.h"
#include "tests/ui/list_fixture.h"
#include "ui/boxes.h"

namespace listtest {
namespace {

using platform::ascii::kEnter;
using platform::ascii::kEsc;

std::string numbered(int i) { return (i < 10 ? "S0" : "S") + std::to_string(i); }
std::string rule(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "─";
  return s;
}

class List : public ListTest {
 protected:
  void settings(bool number_column, bool search = false) {
    h.toolkit().NUMBER_COLUMN = number_column;
    h.toolkit().SEARCH_MODE = search;
  }
  // Students S01..Sn, aged 1..n.
  void numbered_students(int n) {
    for (int i = 1; i <= n; ++i) student(numbered(i), i);
  }
  std::uint8_t frame_char(int x, int y) { return h.script().last_frame().char_at(x, y); }
  std::uint8_t frame_attr(int x, int y) { return h.script().last_frame().attr_at(x, y); }
};

TEST_F(List, MovesScrollsByOneRowAndLeavesTheChosenRecordLoaded) {
  open_files();
  numbered_students(30);
  make_table();
  settings(false);
  // Rows 3..12 from column 3, the box from (2, 2) to (40, 13).
  h.script().expect_at(3, 3, "S01").expect_at(2, 2, "╓").expect_at(13, 2, "╚").expect_at(3, 40, "║");
  for (int i = 0; i < 10; ++i) h.script().press("Down");
  h.script().expect_at(3, 3, "S02").expect_at(12, 3, "S11").press("Esc");
  const Result r = choose();
  EXPECT_EQ(r.key, kEsc);
  EXPECT_EQ(r.current, 11);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(frame_attr(3, 12), kSel);  // the highlight on the last row while it ran
  EXPECT_EQ(frame_attr(3, 11), kNorm);
  // Esc leaves the current row's record loaded.
  EXPECT_EQ(buffer_name(), "S11");
  EXPECT_EQ(s_.NOWrecL, 11);
  // Ended: no highlight, the border inactive.
  EXPECT_EQ(h.screen().attr_at(3, 12), kNorm);
  EXPECT_EQ(h.cells(2, 2, 2), "┌");
  EXPECT_EQ(h.cells(13, 2, 3), "└─");
  EXPECT_EQ(h.cells(5, 40, 40), "│");

  // Continued from the same place: the rows stay, PgDn goes a page on.
  h.script().press("PgDn").expect_at(8, 3, "S21").press("Enter");
  const Result again = choose({.current = r.current, .top = r.top});
  EXPECT_EQ(again.current, 21);
  EXPECT_EQ(buffer_name(), "S21");
}

TEST_F(List, AnEmptyFileHasNoRowsAndOnlyExitKeysAct) {
  open_files();
  make_table();
  settings(true, true);
  db::put_str(s_, 1, "X");  // the buffer: no record is loaded at the end
  // The bottom border right under the top border (the search row below it).
  h.script().expect_at(2, 2, "╓").expect_at(3, 2, "╟").expect_at(4, 2, "╚");
  h.script().press("Down").type("ab").press("End").press("Backspace").expect_at(3, 2, "╟").press("Enter");
  const Result r = choose();
  EXPECT_EQ(r.key, kEnter);
  EXPECT_EQ(r.current, 0);
  EXPECT_EQ(s_.NOWrecL, 0);
  EXPECT_EQ(db::get_str(s_, 1), "X");
  EXPECT_EQ(beeps(), 0);  // typing in an empty list does not even beep
  EXPECT_EQ(h.cells(2, 2, 2), "┌");
  EXPECT_EQ(h.cells(3, 2, 2), "└");
  EXPECT_EQ(h.cells(4, 2, 40), std::string(39, ' '));  // the search row blanked
}

TEST_F(List, TheNumberColumnWidensToTheDigitsOfTheWholeFile) {
  open_files();
  for (int i = 1; i <= 120; ++i)
    student((i < 10 ? "N00" : i < 100 ? "N0" : "N") + std::to_string(i), i <= 9 ? 5 : 50);
  make_table();
  ASSERT_TRUE(db::set_filter(
      s_, [this] { return db::get_int(s_, 2) < 10; }, false));
  ASSERT_EQ(s_.filtered_count(), 9);
  settings(true);
  // Nine rows want one digit; the first drawing makes it three (120 records): W = 3 + 36 + 1.
  h.script().expect_at(3, 3, "  1N001").expect_at(11, 3, "  9N009").press("Esc");
  choose();
  EXPECT_EQ(frame_char(43, 2), 183);  // ╖ at X + W
  // Unless the column headings have made the box that wide already (the last one ends at 38).
  h.script().expect_at(3, 3, "1N001").press("Esc");
  choose({.header = "Name/Age/Subject1234"});
  EXPECT_EQ(frame_char(43, 2), 183);
  EXPECT_EQ(h.cells(2, 29, 42), " Subject1234 ─");
}

TEST_F(List, HeaderIsACentredTitleOrHeadingsOverTheColumns) {
  open_files();
  numbered_students(3);
  make_table();
  settings(false);
  h.script().press("Esc");
  choose({.header = "Список"});
  // W = 37: the title starts (37 - 6) div 2 columns after X.
  EXPECT_EQ(h.cells(2, 2, 40), "┌" + rule(15) + "Список" + rule(16) + "┐");
  h.script().press("Esc");
  choose({.header = "Фамилия/Лет/Предмет"});
  // The numeric AGE (22..25) gets its heading right-aligned: "Лет" in 23..25 of the row.
  EXPECT_EQ(h.cells(2, 2, 40), "┌Фамилия " + rule(13) + " Лет Предмет " + rule(3) + "┐");
}

TEST_F(List, SearchByTyping) {
  open_files();
  for (const char* name : {"ADAMS", "BAKER", "BROWN", "CLARK", "DAVIS", "Петров", "Сидоров"})
    student(name, 30);
  make_table();
  settings(false, true);
  // Rows 3..9, the separator on 10, the search field on row 11 from column 3.
  // Lower case finds upper case; "x" matches nothing: a beep, and the prefix stays "BR".
  // The field's left end would lie on the corner: the corner stays.
  h.script().expect_at(10, 2, "╟").expect_at(11, 2, "╚").expect_at(11, 23, "╞═");
  h.script().type("b").expect_at(11, 3, "B ").type("r").type("x").expect_at(11, 3, "BR ").type("o");
  h.script().expect_at(11, 3, "BRO ").press("Backspace").press("Backspace").expect_at(11, 3, "B ");
  // Backspace to an empty prefix leaves the list on BAKER, where "B" took it.
  h.script().press("Backspace").expect_at(11, 3, "    ").press("Enter");
  Result r = choose();
  EXPECT_EQ(r.current, 2);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(h.cells(10, 2, 2), "└");  // the inactive box ends under the rows again

  // A movement key empties the prefix: "C", Up, then "a" looks for A again.
  h.script().type("c").press("Up").expect_at(11, 3, "  ").type("a").press("Enter");
  EXPECT_EQ(choose().current, 1);
  EXPECT_EQ(beeps(), 1);

  // Cyrillic in any case; a printable key the type refuses beeps and empties the prefix.
  h.script().type("пЕ").expect_at(11, 3, "ПЕ ").press("Enter");
  EXPECT_EQ(choose().current, 6);
  h.script().type("с").expect_at(11, 3, "С ").type("\u00A0").expect_at(11, 3, "  ").type("═").press("Enter");
  EXPECT_EQ(choose().current, 7);
  EXPECT_EQ(beeps(), 2);  // the box character is no printable key here: it only empties the prefix
}

TEST_F(List, CtrlEnterCompletesThePrefixByTheNextWord) {
  open_files();
  for (const char* name : {"IVANOV IVAN", "IVANOV PETR", "IVASHOV"}) student(name, 30);
  make_table();
  settings(false, true);
  h.script().type("i").press("Ctrl-Enter").expect_at(7, 3, "IVANOV  ").type("p").expect_at(7, 3, "IVANOV P ");
  h.script().press("Ctrl-Enter").expect_at(7, 3, "IVANOV PETR ").press("Enter");
  EXPECT_EQ(choose().current, 2);
}

TEST_F(List, NumericSearchPrefixIsRightAligned) {
  open_files("SN/AGE/PCK/", "-AGE/");
  student("A", 7);
  student("B", 12);
  student("C", 25);
  student("D", 120);
  make_table();
  settings(false, true);
  // The search field lies under AGE (columns 24..27 of the screen), the prefix right-aligned.
  h.script().expect_at(8, 22, "═╡    ╞═");
  h.script()
      .type("1")
      .expect_at(8, 24, "   1")
      .type("2")
      .expect_at(8, 24, "  12")
      .type("0")
      .expect_at(8, 24, " 120");
  h.script().press("Enter");
  EXPECT_EQ(choose().current, 4);
  EXPECT_EQ(buffer_name(), "D");
  EXPECT_EQ(beeps(), 0);
}

TEST_F(List, IndirectSearchThroughACodifierColumn) {
  open_files("SN/AGE/PCK/", "-PCK/SN/");
  subject("MATH");
  subject("ART");
  subject("HISTORY");  // K's order: ART 1, HISTORY 2, MATH 3
  student("S1", 20, 3);
  student("S2", 20, 1);
  student("S3", 20, 2);
  student("S4", 20, 3);
  make_table();
  settings(false, true);
  // Ordered by subject: S2 ART, S3 HISTORY, S1 MATH, S4 MATH; the field under KN (column 29).
  h.script().expect_at(5, 3, "S1").expect_at(5, 29, "MATH").type("m").expect_at(8, 29, "M ").type("h");
  h.script().expect_at(8, 29, "M ").press("Enter");
  EXPECT_EQ(choose().current, 3);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(buffer_name(), "S1");
  EXPECT_EQ(db::get_str(k_, 1), "MATH");

  // Without the link the indirect search has nothing to search on.
  ASSERT_TRUE(db::BREAK_CON(s_, 1));
  h.script().expect("ОШИБКА").press("Enter");
  try {
    choose();
    ADD_FAILURE() << "no error";
  } catch (const support::ProgramExit& e) {
    EXPECT_EQ(e.message, cp("Не найдена связь для косвенного быстрого поиска"));
  }
}

TEST_F(List, SearchColumnHeadingIsPaintedWhileSearching) {
  open_files();
  numbered_students(3);
  make_table();
  settings(false, true);
  h.script().press("Esc");
  choose({.header = "Фамилия/Лет/Предмет"});
  EXPECT_EQ(frame_attr(3, 2), kSel);  // "Фамилия" over the search column
  EXPECT_EQ(frame_attr(25, 2), kNorm);
  EXPECT_EQ(h.screen().attr_at(3, 2), kNorm);  // inactive again
}

TEST_F(List, RowsComeFromTheCachesWhenEveryShownVariableIsCached) {
  open_files();
  student("ADAMS", 30, 0, "first");
  student("BAKER", 31, 0, "second");
  // The name changed in the .DAT behind the engine: only a read from the file sees it.
  {
    std::fstream dat(path("S") + ".DAT", std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(dat)), std::istreambuf_iterator<char>());
    const std::size_t at = bytes.find("ADAMS");
    ASSERT_NE(at, std::string::npos);
    dat.seekp(static_cast<std::streamoff>(at));
    dat.write("ZZZZZ", 5);
  }
  settings(false);
  std::int16_t current = 0, top = 0;
  make_table();
  ui::SHOW_LIST(s_, t_, kColours, {.max_rows = 10, .y = 2, .x = 2}, current, top);
  EXPECT_EQ(h.cells(3, 3, 7), "ADAMS");
  db::TBL with_note;  // NOTE is not cached: rows are read from the file
  ASSERT_TRUE(ui::LIST_TBL(with_note, row_template(true)));
  ui::SHOW_LIST(s_, with_note, kColours, {.max_rows = 10, .y = 2, .x = 2}, current, top);
  EXPECT_EQ(h.cells(3, 3, 7), "ZZZZZ");
  EXPECT_EQ(h.cells(3, 39, 43), "first");
}

TEST_F(List, ShowListDrawsInactiveCentredOnTheCurrentRow) {
  open_files();
  numbered_students(30);
  make_table();
  settings(false);
  std::int16_t current = -25, top = 0;
  ui::SHOW_LIST(s_, t_, kColours, {.max_rows = 10, .y = 2, .x = 2}, current, top);
  EXPECT_EQ(current, 25);
  EXPECT_EQ(top, 19);
  EXPECT_EQ(h.cells(3, 3, 5), "S20");
  EXPECT_EQ(h.cells(2, 2, 2), "┌");
  EXPECT_EQ(h.screen().attr_at(3, 8), kNorm);  // TRANSIENT_BAR on: no highlight
  h.toolkit().TRANSIENT_BAR = false;
  ui::SHOW_LIST(s_, t_, kColours, {.max_rows = 10, .y = 2, .x = 2}, current, top);
  EXPECT_EQ(h.screen().attr_at(3, 8), kSel);
  EXPECT_EQ(h.screen().attr_at(3, 7), kNorm);
}

TEST_F(List, LayoutErrors) {
  open_files();
  numbered_students(24);
  const struct {
    const char* what;
    std::string line;
    bool search;
    Call call;
    const char* message;
  } cases[] = {
      {"W 81", " #SN" + std::string(75, ' ') + "x", false, {}, "МЕНЮ НЕ ЛЕЗЕТ НА ЭКРАН ПО ГОР."},
      {"24 rows", row_template(), false, {.max_rows = 30}, "МЕНЮ НЕ ЛЕЗЕТ НА ЭКРАН ПО ВЕРТ."},
      {"X 71 + W 37", row_template(), false, {.x = 70}, "МЕНЮ ВЫТАРЧИВАЕТ ПО ГОРИЗОНТАЛИ"},
      {"Y 21 + R 5", row_template(), false, {.y = 20, .last = 5}, "МЕНЮ ВЫТАРЧИВАЕТ ПО ВЕРТИКАЛИ"},
      {"Y 20 + R 5 with the search row",
       row_template(),
       true,
       {.y = 19, .last = 5},
       "МЕНЮ ВЫТАРЧИВАЕТ ПО ВЕРТИКАЛИ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db::TBL t;
    ASSERT_TRUE(ui::LIST_TBL(t, c.line));
    settings(false, c.search);
    h.script().expect("ОШИБКА").press("Enter");
    std::int16_t current = 0, top = 0;
    std::uint16_t key = 0;
    try {
      ui::CHOOSE_LIST(s_, t, c.call.keys, kColours,
                      {.max_rows = c.call.max_rows,
                       .y = c.call.y,
                       .x = c.call.x,
                       .first = c.call.first,
                       .last = c.call.last},
                      current, top, key);
      ADD_FAILURE() << "no error";
    } catch (const support::ProgramExit& e) {
      EXPECT_EQ(e.message, cp(c.message));
    }
  }
  // A table that is not list-type makes no rows.
  db::TBL form;
  ASSERT_TRUE(ui::LINE_FORM(form, row_template(), kSel, kNorm, kNorm));
  h.script().expect("ОШИБКА").press("Enter");
  std::int16_t current = 0, top = 0;
  EXPECT_EQ(uitest::fatal_message(
                [&] { ui::SHOW_LIST(s_, form, kColours, {.max_rows = 10, .y = 2, .x = 2}, current, top); }),
            "MakeString: TBL is not list-type !");
  // Y 20 + R 5 fits without the search row.
  settings(false);
  make_table();
  h.script().press("Esc");
  EXPECT_EQ(choose({.y = 19, .last = 5}).key, kEsc);
  // In the silent mode the list returns at once with Esc, waiting for no key.
  ui::ErrorModeScope silent(ui::ErrorMode::silent);
  const Result r = choose({.current = 4, .x = 70});
  EXPECT_EQ(r.key, kEsc);
  EXPECT_EQ(r.current, 4);
  EXPECT_TRUE(h.toolkit().error_flag);
  EXPECT_TRUE(h.screen().cursor_visible());
}

}  // namespace
}  // namespace listtest
