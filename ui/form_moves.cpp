/*
 * Chooses the field a movement key leads to, by scanning the table's fields and skipping
 * display-only ones. FIND_UPDOWN scores the fields on other rows by distance, while FIND_NEXTPRED
 * steps through the field numbers and wraps at either end.
 */
#include "ui/form_moves.h"

#include <algorithm>
#include <string>

#include "platform/cp866.h"
#include "platform/keys.h"
#include "support/numbers.h"
#include "ui/boxes.h"

namespace ui {
namespace {

namespace scan = platform::scan;

bool visitable(const db::TBL& t, int i) { return !t.field(i).display_only; }

bool valid_field(const db::TBL& t, int i) { return i >= 1 && i <= t.fields && visitable(t, i); }

}  // namespace

int first_visitable_field(const db::TBL& t) {
  for (int i = 1; i <= t.fields; ++i)
    if (visitable(t, i)) return i;
  return 0;
}

int last_visitable_field(const db::TBL& t) {
  for (int i = t.fields; i >= 1; --i)
    if (visitable(t, i)) return i;
  return 0;
}

void FIND_UPDOWN(const db::TBL& t, std::uint16_t& field, std::uint8_t direction) {
  if (direction != scan::kUp && direction != scan::kDown)
    return ERROR_BOX("НЕВЕРНОЕ НАПРАВЛЕНИЕ В FIND_UPDOWN"_cp);
  if (!valid_field(t, field)) return ERROR_BOX("ILLEGAL IPOL IN FIND_DOWN :" + support::LONG_STR(field));
  const int d = direction == scan::kUp ? -1 : 1;
  const db::TableField& from = t.field(field);
  const int r0 = from.line, c0 = from.column, e0 = from.column + from.width - 1;
  int best = 0, best_score = 0;
  for (int i = 1; i <= t.fields; ++i) {
    const db::TableField& f = t.field(i);
    if (i == field || !visitable(t, i) || f.line == r0) continue;
    const int c = f.column, e = f.column + f.width - 1;
    const int v = f.line > r0 ? f.line - r0 : f.line + t.lines - r0;
    const int g = std::max(0, std::max(c0, c) - std::min(e0, e));
    if (g > kMaxUpDownGap) continue;
    const int score = g + v * d;
    // Scores can be negative, so best == 0 marks "none yet"; the strict comparison keeps the lower
    // field number on a tie.
    if (best == 0 || score < best_score) {
      best = i;
      best_score = score;
    }
  }
  if (best != 0) field = static_cast<std::uint16_t>(best);
}

void FIND_NEXTPRED(const db::TBL& t, std::uint16_t& field, std::uint8_t direction) {
  if (direction != scan::kLeft && direction != scan::kRight)
    return ERROR_BOX("НЕВЕРНОЕ НАПРАВЛЕНИЕ В FIND_NEXTPRED"_cp);
  if (!valid_field(t, field)) return ERROR_BOX("ILLEGAL IPOL IN FIND_NEXTPRED :" + support::LONG_STR(field));
  const int d = direction == scan::kLeft ? -1 : 1;
  int i = field + d;
  while (i >= 1 && i <= t.fields && !visitable(t, i)) i += d;
  // The starting field is itself visitable, so the wrap finds a field and never yields 0.
  if (i < 1) i = last_visitable_field(t);
  if (i > t.fields) i = first_visitable_field(t);
  field = static_cast<std::uint16_t>(i);
}

}  // namespace ui
