// Moving between a form's fields by their places: FIND_UPDOWN by rows and column gaps,
// FIND_NEXTPRED in the form's order, both passing display-only fields.
#include "ui/form_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "support/memory.h"
#include "tests/harness/harness.h"
#include "tests/ui/fatal_message.h"

namespace {

namespace scan = platform::scan;

// Lines and columns count from 1, and a field covers its column up to column + width - 1, so {1,
// 1, 5} takes columns 1 to 5. The flag stands last with a default, so a field that can be visited
// needs three numbers.
struct Place {
  int line, column, width;
  bool display_only = false;
};

// A table of `lines` template lines whose fields stand at the places.
void make_table(db::TBL& t, const std::vector<Place>& places, int lines) {
  // The area comes zeroed, so TableField members that the loop does not set are zero. The byte
  // count is narrowed to 16 bits, which limits how many places a table can have. The area must
  // exist before t.field(i) is used to fill the records.
  t.PARPOL =
      support::GET_ZERO_AREA(static_cast<std::uint16_t>(places.size() * sizeof(db::TableField)), "PARPOL");
  t.fields = static_cast<std::uint16_t>(places.size());
  t.lines = static_cast<std::uint8_t>(lines);
  // Field numbers start at 1 and vector indices at 0, hence the i - 1 below.
  for (int i = 1; i <= t.fields; ++i) {
    const Place& p = places[static_cast<std::size_t>(i - 1)];
    db::TableField& f = t.field(i);
    f.line = static_cast<std::uint8_t>(p.line);
    f.column = static_cast<std::uint8_t>(p.column);
    f.width = static_cast<std::uint8_t>(p.width);
    f.display_only = p.display_only;
  }
}

// The search changes a local copy through its reference parameter and the copy is returned, so a
// move that finds no target gives back the starting field.
std::uint16_t moved(const db::TBL& t, int from, std::uint8_t direction) {
  auto field = static_cast<std::uint16_t>(from);
  // Whatever is not Up or Down goes to FIND_NEXTPRED, so a wrong direction for FIND_UPDOWN cannot
  // be tried through this helper. The fatal test calls both functions itself for that reason.
  if (direction == scan::kUp || direction == scan::kDown)
    ui::FIND_UPDOWN(t, field, direction);
  else
    ui::FIND_NEXTPRED(t, field, direction);
  return field;
}

class FormMoves : public harness::HarnessTest {};

TEST_F(FormMoves, UpAndDownByRowsAndColumnGaps) {
  // The gap counts the free columns between two fields. From columns 1 to 5, a field at 15 leaves
  // 6 to 14 free, which is 9 and still reachable; one at 16 leaves 10 and is not. Distance in rows
  // and gap are weighed together: a field two rows down with shared columns loses to nothing at
  // gap 1 in the next row, but ties with gap 0 there, and then the lower field number wins. The
  // two tie cases swap the numbers to show that neither place is preferred.
  const struct {
    const char* what;
    std::vector<Place> places;
    // The height of the template may exceed the last row that holds a field. Where no field can be
    // reached, the expected result equals the starting one.
    int lines, from;
    std::uint8_t direction;
    int to;
  } cases[] = {
      {"down to the next line", {{1, 1, 5}, {2, 1, 5}, {3, 1, 5}}, 3, 1, scan::kDown, 2},
      {"down from the last line wraps to the first", {{1, 1, 5}, {2, 1, 5}, {3, 1, 5}}, 3, 3, scan::kDown, 1},
      {"up from the first line wraps to the last", {{1, 1, 5}, {2, 1, 5}, {3, 1, 5}}, 3, 1, scan::kUp, 3},
      {"up to the line above", {{1, 1, 5}, {2, 1, 5}, {3, 1, 5}}, 3, 3, scan::kUp, 2},
      {"9 columns between: reached", {{1, 1, 5}, {2, 15, 3}}, 3, 1, scan::kDown, 2},
      {"10 columns between: never reached", {{1, 1, 5}, {2, 16, 3}}, 3, 1, scan::kDown, 1},
      {"10 columns between, to the left", {{1, 16, 3}, {2, 1, 5}}, 3, 1, scan::kUp, 1},
      {"the overlapping one before the one 5 columns after",
       {{1, 10, 5}, {2, 19, 4}, {2, 12, 5}},
       3,
       1,
       scan::kDown,
       3},
      {"the same row is no candidate", {{1, 1, 5}, {1, 7, 5}}, 3, 1, scan::kDown, 1},
      {"two rows down sharing columns beats the next row one free column off",
       {{1, 1, 5}, {2, 7, 3}, {3, 2, 3}},
       5,
       1,
       scan::kDown,
       3},
      {"score tie: the lower number (next row, right after)",
       {{1, 1, 5}, {2, 6, 3}, {3, 2, 3}},
       5,
       1,
       scan::kDown,
       2},
      {"score tie: the lower number (two rows down)",
       {{1, 1, 5}, {3, 2, 3}, {2, 6, 3}},
       5,
       1,
       scan::kDown,
       2},
      {"display-only fields are passed over", {{1, 1, 5}, {2, 1, 5, true}, {3, 1, 5}}, 3, 1, scan::kDown, 3},
      {"up: the row just above, sharing columns", {{1, 1, 5}, {2, 3, 3}, {3, 1, 5}}, 3, 3, scan::kUp, 2},
      {"up: two rows up sharing columns beats the row above 2 columns off",
       {{1, 1, 5}, {2, 8, 3}, {3, 1, 5}},
       3,
       3,
       scan::kUp,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db::TBL t;
    make_table(t, c.places, c.lines);
    EXPECT_EQ(moved(t, c.from, c.direction), c.to);
  }
}

TEST_F(FormMoves, LeftAndRightInTheFormsOrderPassingDisplayOnlyFields) {
  db::TBL t;
  // Fields 2 and 4 are the two that can be visited, with display-only ones before, between and
  // after them. Left from 2 therefore passes 1, wraps to the end, passes 5 and stops at 4.
  make_table(t, {{1, 1, 3, true}, {1, 5, 3}, {2, 1, 3, true}, {2, 5, 3}, {3, 1, 3, true}}, 3);
  const struct {
    int from;
    std::uint8_t direction;
    int to;
  } cases[] = {
      {2, scan::kRight, 4},  // over the display-only 3
      {4, scan::kRight, 2},  // past the last: the first that can be visited
      {4, scan::kLeft, 2},
      {2, scan::kLeft, 4},  // before the first: the last that can be visited
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.direction));
    EXPECT_EQ(moved(t, c.from, c.direction), c.to);
  }
  EXPECT_EQ(ui::first_visitable_field(t), 2);
  EXPECT_EQ(ui::last_visitable_field(t), 4);
}

TEST_F(FormMoves, WrongDirectionsAndBadFieldsAreFatal) {
  db::TBL t;
  // Field 1 is valid and field 2 is display-only, so 0 and 3 lie just outside the table. Each case
  // breaks one rule at a time: a wrong direction comes with field 1, a bad field with a direction
  // the function accepts.
  make_table(t, {{1, 1, 3}, {2, 1, 3, true}}, 2);
  const struct {
    bool updown;
    int from;
    std::uint8_t direction;
    const char* message;
  } cases[] = {
      {true, 1, scan::kLeft, "НЕВЕРНОЕ НАПРАВЛЕНИЕ В FIND_UPDOWN"},
      {true, 2, scan::kDown, "ILLEGAL IPOL IN FIND_DOWN :2"},  // display-only
      {true, 0, scan::kUp, "ILLEGAL IPOL IN FIND_DOWN :0"},
      {true, 3, scan::kUp, "ILLEGAL IPOL IN FIND_DOWN :3"},
      {false, 1, scan::kDown, "НЕВЕРНОЕ НАПРАВЛЕНИЕ В FIND_NEXTPRED"},
      {false, 2, scan::kRight, "ILLEGAL IPOL IN FIND_NEXTPRED :2"},
      {false, 3, scan::kLeft, "ILLEGAL IPOL IN FIND_NEXTPRED :3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The fatal stop waits for a key. One is scripted for each case, because both an empty script
    // and an unplayed step fail a test.
    h.script().press("Enter");
    EXPECT_EQ(uitest::fatal_message([&] {
                // The functions take the field by reference, so the number needs a variable of the
                // matching type.
                auto field = static_cast<std::uint16_t>(c.from);
                if (c.updown)
                  ui::FIND_UPDOWN(t, field, c.direction);
                else
                  ui::FIND_NEXTPRED(t, field, c.direction);
              }),
              c.message);
  }
}

}  // namespace
