// CHOOSE_IN_FIELD over the subjects of a student's card: stepping through the master's list,
// typed prefixes, what the field shows, the cells put back and the result.
#include "ui/choose_in_field.h"

#include <gtest/gtest.h>

#include "tests/ui/form_files.h"
#include "ui/form.h"
#include "ui/form_draw.h"

namespace {

using uitest::cp;

constexpr std::uint8_t kActive = 0x4E;
const std::vector<platform::Tone> kBeep = {{1000, 100}, {734, 100}};

class ChooseInField : public uitest::FormFiles {
 protected:
  ChooseInField() {
    write_form("CARD", {"Карточка", "P3:__________", "Предмет @KN", "Номер   $KC"});
    EXPECT_TRUE(ui::LOAD_TBL(t_, "CARD"));
    ui::SHOW_TBL_AT(t_, 2, 10);
  }
  // The field's place on the screen.
  int x(int field) const { return t_.column + t_.field(field).column; }
  int y(int field) const { return t_.row + t_.field(field).line; }

  bool choose(int field, std::uint16_t& key) {
    return ui::CHOOSE_IN_FIELD(t_, {13, 27}, static_cast<std::uint8_t>(x(field)),
                               static_cast<std::uint8_t>(y(field)), static_cast<std::uint16_t>(field),
                               kActive, key);
  }
  int beeps() {
    int n = 0;
    for (const auto& p : h.speaker().played) n += p.tones == kBeep;
    return n;
  }
};

TEST_F(ChooseInField, StepsThroughTheMasterAndTypesAPrefix) {
  const int kn = db::field_number(t_, k_.SLOT, kv("KN")), kc = db::field_number(t_, k_.SLOT, kv("KC"));
  ASSERT_EQ(kn, 2);
  ASSERT_TRUE(db::GET_CASH(k_, 2));  // Астрономия at entry
  ui::PAINT_FIELD(t_, kn, ui::field_colour(t_, kn));
  const std::string before = cells(y(kn), x(kn), 10);
  const int row = y(kn), col = x(kn), number_row = y(kc), number_col = x(kc);

  auto& s = h.script();
  s.expect_at(row, col, "астрономия");
  s.press("Space");  // not of the way of choosing: refused, nothing moves
  s.type("-").expect_at(row, col, "алгебра   ").expect_at(number_row, number_col, " 10");
  s.type("-").expect_at(row, col, "          ").expect_at(number_row, number_col, "   ");  // no subject
  s.type("-").expect_at(row, col, "          ");  // no lower than none
  s.type("+").expect_at(row, col, "алгебра   ");
  s.press("Ctrl-U").expect_at(row, col, "астрономия");  // the subject at entry
  s.type("++").expect_at(row, col, "химия     ");
  s.type("+").expect_at(row, col, "алгебра   ");  // after the last: the first
  s.press("Del").expect_at(row, col, "          ");
  s.type("б").expect_at(row, col, "Биология  ").expect_at(number_row, number_col, " 30");
  s.type("И").expect_at(row, col, "БИология  ");
  s.type("Ж").expect_at(row, col, "БИология  ");  // no such subject: refused
  s.press("Backspace").expect_at(row, col, "Биология  ");
  s.type("а").expect_at(row, col, "Биология  ");  // "БА" finds nothing
  s.press("Backspace").expect_at(row, col, "биология  ");
  s.type("а").expect_at(row, col, "Алгебра   ");  // the first of two beginning with "А"
  s.type("С").expect_at(row, col, "АСтрономия");
  s.press("Tab");
  std::uint16_t key = 0;
  EXPECT_FALSE(choose(kn, key));  // Астрономия again: the position is the one at entry
  EXPECT_EQ(key, 77);
  EXPECT_EQ(beeps(), 3);  // Space, "Ж", "БА"
  EXPECT_EQ(k_.NOWrecL, 2);
  EXPECT_EQ(cells(row, col, 10), before);  // the cells under the field put back
  EXPECT_EQ(attr(col, row), ui::field_colour(t_, kn));
}

TEST_F(ChooseInField, ResultAndLeavingKeys) {
  const int kn = 2;
  ASSERT_TRUE(db::GET_CASH(k_, 1));
  const struct {
    const char* keys;
    std::uint16_t key;
  } cases[] = {{"Right", 77}, {"Ctrl-Right", 77}, {"Shift-Tab", 75},
               {"Left", 75},  {"Ctrl-Left", 75},  {"Esc", 27}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    h.script().press(c.keys);
    std::uint16_t key = 0;
    EXPECT_FALSE(choose(kn, key));
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(k_.NOWrecL, 1);
  }
  // A change is reported against the entry, and holds after leaving.
  h.script().press("Del").press("Enter");
  std::uint16_t key = 0;
  EXPECT_TRUE(choose(kn, key));
  EXPECT_EQ(key, 13);
  EXPECT_EQ(k_.NOWrecL, 0);
  EXPECT_EQ(db::get_str(k_, kv("KN")), "");
}

// A number is found by its digits in any width: "2" reaches 20 though no subject has 2; the
// field shows the digits right-aligned, the cursor at the field's end.
TEST_F(ChooseInField, ANumberIsFoundByItsDigits) {
  write_form("NUM", {"Номер", " @KC"});
  db::TBL t;
  ASSERT_TRUE(ui::LOAD_TBL(t, "NUM"));
  ASSERT_TRUE(db::SET_INDEX(k_, k_by_number_, "KC/", "01"));
  ui::SHOW_TBL_AT(t, 5, 5);
  const int col = t.column + t.field(1).column, row = t.row + t.field(1).line;
  h.script().type("2").expect_at(row, col, "  2").type("0").expect_at(row, col, " 20").type("1").press("Esc");
  std::uint16_t key = 0;
  EXPECT_TRUE(ui::CHOOSE_IN_FIELD(t, {27}, static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row), 1,
                                  kActive, key));
  EXPECT_EQ(db::get_int(k_, kv("KC")), 20);
  EXPECT_EQ(beeps(), 1);  // 201
  EXPECT_EQ(h.screen().cursor_x(), col + 3);
}

}  // namespace
