// Moving between the fields of a form by its geometry: FIND_UPDOWN to the nearest field above
// or below, FIND_NEXTPRED to the previous or next field in the form's order. Display-only
// fields are never visited. Both are pure functions of the fields' places:
//   a field stands on row r = its template line, columns c..e = c + its width - 1 (a text
//   window's width is its number of lines, and counts here as written).
#pragma once

#include <cstdint>

#include "db/table.h"

namespace ui {

// The largest horizontal gap FIND_UPDOWN accepts.
inline constexpr int kMaxUpDownGap = 10;

// The first / last field that can be visited; 0 when every field is display-only.
int first_visitable_field(const db::TBL& t);
int last_visitable_field(const db::TBL& t);

// Up (72) or Down (80) from `field`. Every visitable field on another row is a candidate:
//   v  rows counted downwards and cyclically: r - r0 below, r + lines - r0 at or above;
//   g  the horizontal gap: 0 when the column ranges share a column, else one more than the
//      columns between them;
// candidates with g above 10 are dropped; the lowest g + v (Down) or g - v (Up) wins, on a
// tie the lower field number. No candidate: the field stays. A direction other than Up or
// Down is the fatal "НЕВЕРНОЕ НАПРАВЛЕНИЕ В FIND_UPDOWN", a field outside 1..fields or
// display-only "ILLEGAL IPOL IN FIND_DOWN :" + its number (unchanged in a returning mode).
void FIND_UPDOWN(const db::TBL& t, std::uint16_t& field, std::uint8_t direction);

// Left (75) or Right (77) from `field`: the previous or next visitable field; past the last
// the first, before the first the last. A direction other than Left or Right is the fatal
// "НЕВЕРНОЕ НАПРАВЛЕНИЕ В FIND_NEXTPRED", a bad field "ILLEGAL IPOL IN FIND_NEXTPRED :" +
// its number.
void FIND_NEXTPRED(const db::TBL& t, std::uint16_t& field, std::uint8_t direction);

}  // namespace ui
