/*
 * Turns the engine's reason for refusing a record into a warning and a fresh list.
 */
#include "app/elsewhere.h"

#include "db/reread.h"
#include "ui/boxes.h"

namespace app {

std::string_view elsewhere_text(const db::DBFILE& f) {
  switch (f.elsewhere) {
    case db::Elsewhere::deleted: return kDeletedElsewhere;
    case db::Elsewhere::changed: return kChangedElsewhere;
    case db::Elsewhere::none: break;
  }
  return {};
}

bool warn_and_reread(db::DBFILE& f) {
  if (f.elsewhere == db::Elsewhere::none) return false;
  // The text depends on f.elsewhere, so it is fetched before the reread.
  ui::WARNING_BOX(elsewhere_text(f));
  db::reread_list(f);
  return true;
}

}  // namespace app
