// EDIT_LIST: rows edited in place through the form editor, written at once and followed to
// their new place; an empty list reads its keys with READ_COMMAND_KEY.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"
#include "tests/ui/list_fixture.h"
#include "ui/list_editor.h"

namespace listtest {
namespace {

using platform::ascii::kEsc;

constexpr std::uint8_t kActive = 0x4E, kField = 0x3F;

// SN in columns 1..20, AGE in 22..25: both editable.
std::string name_and_age() {
  std::string t(26, ' ');
  t.replace(1, 3, "#SN");
  t.replace(22, 4, "#AGE");
  return t;
}

class EditList : public ListTest {
 protected:
  struct Edited {
    std::int16_t current, top;
    std::uint16_t key;
    bool changed;
  };
  Edited edit(std::int16_t current, ui::KeySet keys = {kEsc}) {
    Edited e{current, 0, 0, false};
    ui::EDIT_LIST(s_, t_, keys, {.active = kActive, .field = kField, .normal = kNorm},
                  {.max_rows = 5, .y = 2, .x = 2}, e.current, e.top, e.key, e.changed);
    return e;
  }
  std::uint8_t frame_attr(int x, int y) { return h.script().last_frame().attr_at(x, y); }
};

TEST_F(EditList, AChangedKeyMovesTheRowAndTheListFollowsIt) {
  open_files();
  for (int i = 1; i <= 20; ++i) student((i < 10 ? "A0" : "A") + std::to_string(i), i);
  make_table(name_and_age());
  h.toolkit().NUMBER_COLUMN = false;
  h.toolkit().CLEAR_ON_TYPE = true;
  // Row 2 of rows 3..7 edited: its name becomes the last in the order.
  h.script().expect_at(4, 3, "A02").type("ZZZ").press("Down");
  h.script().expect_at(7, 3, "ZZZ").expect_at(3, 3, "A17").press("Esc");
  const Edited e = edit(-2);
  EXPECT_EQ(e.key, kEsc);
  EXPECT_TRUE(e.changed);
  EXPECT_EQ(e.current, 20);
  EXPECT_EQ(e.top, 15);
  // Written: the file has it at its new place.
  ASSERT_TRUE(db::GET_RECORD(s_, 20));
  EXPECT_EQ(buffer_name().substr(0, 4), "ZZZ ");
  EXPECT_EQ(db::get_int(s_, 2), 2);
  ASSERT_TRUE(db::GET_RECORD(s_, 2));
  EXPECT_EQ(buffer_name(), "A03");
}

TEST_F(EditList, MovingOffAnUnchangedRowWritesNothing) {
  open_files();
  for (const char* name : {"ADAMS", "BAKER", "CLARK"}) student(name, 30);
  make_table(name_and_age());
  h.toolkit().NUMBER_COLUMN = false;
  h.script().press("Down").press("Esc");
  const Edited e = edit(0);
  EXPECT_FALSE(e.changed);
  EXPECT_EQ(e.current, 2);
  // While row 2 was edited: its first field active, its other field in the field colour, the
  // row left behind drawn plain.
  EXPECT_EQ(frame_attr(3, 4), kActive);
  EXPECT_EQ(frame_attr(24, 4), kField);
  EXPECT_EQ(frame_attr(3, 3), kNorm);
  EXPECT_EQ(frame_attr(24, 3), kNorm);
  EXPECT_EQ(h.screen().attr_at(3, 4), kNorm);  // TRANSIENT_BAR: plain again at the end
}

TEST_F(EditList, AnEmptyListReadsCommandKeys) {
  open_files();
  make_table(name_and_age());
  // READ_COMMAND_KEY drops typed characters and does not watch the test's clock: key 0,
  // though in the set, does not end the list.
  h.toolkit().time_over = [] { return true; };
  h.script().type("ab").press("Esc");
  const Edited e = edit(0, {kEsc, 0});
  EXPECT_EQ(e.key, kEsc);
  EXPECT_EQ(e.current, 0);
  EXPECT_FALSE(e.changed);
  EXPECT_FALSE(h.script().last_frame().cursor_visible());
}

}  // namespace
}  // namespace listtest
