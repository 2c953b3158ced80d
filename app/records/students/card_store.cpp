#include "app/records/students/card_store.h"

#include <string>

#include "db/physical.h"
#include "db/records.h"
#include "support/error_text.h"
#include "ui/boxes.h"

namespace app {

bool store_card_record(db::DBFILE& f, const std::function<bool()>& write) {
  bool stored = false;
  {
    const db::CommitSwitchOn durable(f);
    const db::RefusedWriteReturned refusal_returned(f);
    stored = write();
  }
  if (!stored && f.write_refused != 0)
    ui::WARNING_BOX(std::string(kCardNotStored) + support::ERROR_TEXT(static_cast<std::uint16_t>(f.write_refused)));
  return stored;
}

}  // namespace app
