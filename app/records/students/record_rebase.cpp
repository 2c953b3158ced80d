#include "app/records/students/record_rebase.h"

namespace app {

db::RecordImage rebased_card(const db::RecordImage& read, db::RecordImage card, const db::RecordImage& now) {
  if (!read.same_layout(card) || !now.same_layout(card)) return card;
  for (int i = 1; i <= card.variable_count(); ++i)
    if (card.value(i) == read.value(i) && now.value(i) != read.value(i)) card.take_value(i, now);
  return card;
}

}  // namespace app
