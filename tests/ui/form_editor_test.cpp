// EDIT_TBL through the headless harness: a student's card with value fields, a subject chosen
// in place, a text window and an "[ OK ]" button; moving by geometry; a list row edited in
// place; a form without editable fields.
#include "ui/form_editor.h"

#include <gtest/gtest.h>

#include "db/codifier.h"
#include "db/text.h"
#include "platform/platform.h"
#include "tests/ui/form_files.h"
#include "ui/form.h"
#include "ui/list_template.h"
#include "ui/toolkit.h"

namespace {

using uitest::cp;

constexpr std::uint8_t kF2 = 60, kF9 = 67;

// Fields after loading: 1 P3, 2 AGE, 3 SUM, 4 DT, 5 KN ("@"), 6 the button, 7 NOTE (the text
// window moves to the end).
enum Field { kP3 = 1, kAge, kSum, kDate, kSubject, kOk, kNote };

class FormEditor : public uitest::FormFiles {
 protected:
  FormEditor() {
    write_form("CARD", {"Студент", "P3:__________  AGE:###", "SUM:###.##  DT:##.##.##", "Предмет @KN",
                        " 10.3&NOTE", "", "", " [ OK ]"});
    EXPECT_TRUE(ui::LOAD_TBL(t_, "CARD"));
    db::CLEAR_RECORD(s_);
    db::CLEAR_TEXT(s_);
  }
  struct Result {
    std::uint16_t key = 0;
    bool changed = false;
  };
  Result edit(const ui::KeySet& keys = {kF2}, std::uint8_t row = 3, std::uint8_t column = 5) {
    Result r;
    ui::EDIT_TBL(t_, keys, row, column, r.key, r.changed);
    return r;
  }
};

TEST_F(FormEditor, EditsTheCardFieldByFieldAndEndsOnTheButton) {
  h.toolkit().KEY_BAR_TEXT = cp("Помощь/Запись/3/4/5/6/7/8/Выход");
  t_.upper_case.set(kP3);
  auto& s = h.script();
  s.expect_at(3, 5, "╔═").expect_at(25, 10, "Запись").expect_absent("Выход");
  s.type("иванов").press("Enter");  // upper-cased: P3 is in the upper-case set
  s.type("17").press("Enter");
  s.type("12.5").press("Enter");
  s.type("1.2.95").press("Enter");
  s.type("х").expect_at(6, 13, "Химия").press("Enter");  // the subject, then on to the button
  s.press("Enter");
  const Result r = edit();
  EXPECT_EQ(r.key, 13);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(db::get_str(s_, sv("P3")), cp("ИВАНОВ    "));  // a string is kept padded
  EXPECT_EQ(db::get_int(s_, sv("AGE")), 17);
  EXPECT_DOUBLE_EQ(db::get_real(s_, sv("SUM")), 12.5);
  EXPECT_EQ(db::get_int(s_, sv("DT")), 95 * 512 + 2 * 32 + 1);
  EXPECT_EQ(db::get_str(k_, kv("KN")), cp("Химия"));
  EXPECT_EQ(t_.current, kOk);
  EXPECT_EQ(cells(3, 5, 2), "┌─");  // redrawn inactive
  EXPECT_EQ(cells(4, 6, 22), "P3:ИВАНОВ      AGE: 17");
  // The caller stores the chosen subject into the student: Химия is K's first record.
  ASSERT_TRUE(db::SET_CC(s_));
  EXPECT_EQ(db::get_int(s_, sv("PCK")), 1);
}

TEST_F(FormEditor, MovesByTheFormsGeometry) {
  const struct {
    int from;
    const char* key;
    int to;
  } cases[] = {
      {kP3, "Down", kSum},                              // the next row, sharing columns
      {kSum, "Up", kP3},         {kP3, "Enter", kAge},  // Enter on a value: the next field
      {kP3, "Tab", kAge},        {kP3, "End", kNote},
      {kAge, "Home", kP3},       {kP3, "Left", kNote},  // before the first: the last
      {kSubject, "Right", kOk},                         // through the chooser
      {kOk, "Right", kNote},     {kOk, "Left", kSubject},
      {kOk, "Tab", kNote},       {kOk, "Shift-Tab", kSubject},
      {kOk, "Down", kP3},   // below the last line: the first again
      {kNote, "Tab", kP3},  // the text window left towards the next field, then round
      {kNote, "Shift-Tab", kOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.key);
    t_.current = static_cast<std::uint16_t>(c.from);
    h.script().press(c.key).press("Esc");
    const Result r = edit();
    EXPECT_EQ(r.key, 27);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(t_.current, c.to);
  }
}

TEST_F(FormEditor, TheTextWindowEditsTheRecordsText) {
  t_.current = kNote;
  h.script().press("Esc");
  EXPECT_FALSE(edit().changed);
  h.script().type("Первая строка").press("Enter").type("вторая").press("Tab").press("Esc");
  const Result r = edit();
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(t_.current, kP3);
  const db::TextHolder& text = s_.TXD->holder;
  EXPECT_EQ(text.lines, (std::vector<std::string>{cp("Первая строка"), cp("вторая")}));
  EXPECT_EQ(text.size, 2u + 14 + 7);
  EXPECT_EQ(cells(7, 7, 14), "Первая строка ");  // painted after the editing
  EXPECT_EQ(cells(8, 7, 7), "вторая ");
}

// A form may ask for more lines than a text block holds: the window stops at 20 (the text
// editor's limit), so the text is written and read back whole.
TEST_F(FormEditor, ATextKeepsToTheLinesATextBlockHolds) {
  write_form("LONG", {"Заметки", " 30.3&NOTE"});
  db::TBL t;
  ASSERT_TRUE(ui::LOAD_TBL(t, "LONG"));
  for (int i = 0; i < 25; ++i) h.script().type("а").press("Enter");
  h.script().press("Esc");
  std::uint16_t key = 0;
  bool changed = false;
  ui::EDIT_TBL(t, {}, 1, 1, key, changed);
  EXPECT_EQ(s_.TXD->holder.lines.size(), static_cast<std::size_t>(db::kMaxTextLines));
  ASSERT_TRUE(db::PUT_TEXT(s_));
  ASSERT_TRUE(db::GET_TEXT(s_));
  EXPECT_EQ(s_.TXD->holder.lines.size(), static_cast<std::size_t>(db::kMaxTextLines));
}

TEST_F(FormEditor, TypingPastAValuesEndRunsOnIntoTheNextField) {
  h.toolkit().STAY_IN_FIELD = false;
  t_.current = kAge;
  h.script().type("0173").press("Esc");
  EXPECT_TRUE(edit().changed);
  EXPECT_EQ(db::get_int(s_, sv("AGE")), 17);
  EXPECT_DOUBLE_EQ(db::get_real(s_, sv("SUM")), 3.0);
  EXPECT_EQ(t_.current, kSum);
}

// The table's check sees each value that parses and fits before it is stored: a refused one
// never reaches the variable and the field is edited again from the stored value, even
// when an exit key ended the typing.
TEST_F(FormEditor, AValueTheTablesCheckRefusesIsNotStored) {
  std::vector<int> asked;
  t_.accept_value = [&](int field, std::span<const std::uint8_t> value) {
    asked.push_back(field);
    return value.size() == 2 && value[0] < 50;
  };
  t_.current = kAge;
  h.script().type("70").press("F2").expect_at(4, 25, "   ").type("40").press("F2");
  const Result r = edit();
  EXPECT_EQ(r.key, kF2);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(db::get_int(s_, sv("AGE")), 40);
  EXPECT_EQ(asked, (std::vector<int>{kAge, kAge}));
  EXPECT_TRUE(h.speaker().played.empty()) << "a refusal by the check does not beep";

  h.script().type("90").press("F2").press("F2");  // refused, then left unchanged
  EXPECT_FALSE(edit().changed);
  EXPECT_EQ(db::get_int(s_, sv("AGE")), 40);
}

// A list row edited in place: the row's place is relative to the list's window, and Up and
// Down end the editing at once, with no frame.
TEST_F(FormEditor, AListRowHandsUpAndDownBackToTheList) {
  db::TBL row;
  ASSERT_TRUE(ui::LIST_TBL(row, " #P3       #AGE"));
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) h.screen().put_cell(x, y, 'x', 0x07);
  platform::TextScreen& screen = h.screen();
  screen.set_window(11, 6, 60, 15);
  h.script().type("пётр").press("Enter").type("20").press("Up");
  std::uint16_t key = 0;
  bool changed = false;
  ui::EDIT_TBL(row, {}, 3, 2, key, changed);  // the row's first cell: (12, 8)
  EXPECT_EQ(key, 72);
  EXPECT_TRUE(changed);
  EXPECT_EQ(db::get_str(s_, sv("P3")), cp("пётр      "));
  EXPECT_EQ(db::get_int(s_, sv("AGE")), 20);
  EXPECT_EQ(row.current, 2);
  EXPECT_EQ(cells(8, 11, 17), "xпётр       20  x");   // the value, no letter of its spec beside it
  EXPECT_EQ(cells(7, 11, 17), std::string(17, 'x'));  // no frame
  EXPECT_EQ(cells(9, 11, 17), std::string(17, 'x'));
  EXPECT_EQ(screen.window_left(), 11);  // the list's window is back
  EXPECT_EQ(screen.window_top(), 6);

  h.script().press("Down");
  ui::EDIT_TBL(row, {}, 3, 2, key, changed);
  EXPECT_EQ(key, 80);
  EXPECT_FALSE(changed);
  EXPECT_EQ(row.current, 2);  // it starts where it stood
}

TEST_F(FormEditor, AFormWithoutEditableFieldsWaitsForAnExitKey) {
  write_form("INFO", {"Справка", "Только для чтения", "P3|~~~~~~~~~~"});
  db::TBL info;
  ASSERT_TRUE(ui::LOAD_TBL(info, "INFO"));
  db::put_str(s_, sv("P3"), cp("Петров"));
  h.script().type("abc").press("Enter").press("Down").press("F9");
  std::uint16_t key = 0;
  bool changed = true;
  ui::EDIT_TBL(info, {kF9}, 2, 3, key, changed);
  EXPECT_EQ(key, kF9);
  EXPECT_FALSE(changed);
  // Width 17: the title of 7 at column 3 + (17 - 7 + 2) div 2.
  EXPECT_EQ(cells(2, 9, 7), "Справка");
  EXPECT_EQ(attr(9, 2), info.colour(db::kColourActive));
  EXPECT_EQ(cells(2, 3, 2), "╔═");  // still active
  EXPECT_EQ(cells(4, 4, 9), "P3|Петров");
  EXPECT_EQ(h.screen().cursor_shape, h.toolkit().startup_cursor_shape);  // by the insert mode
}

}  // namespace
