// Storing the record of a card (a student's, a subject's): on the disk when the store returns
// (the engine's commit switch), so that a power cut after it cannot lose or tear it; and a
// write the system refuses (a full disk, a read-only file system) said in the warning
// kCardNotStored + its reason instead of ending the program, the file as before the store and
// the card keeping all it holds, to be stored again (db::RefusedWriteReturned).
#pragma once

#include <functional>
#include <string_view>

#include "db/dbfile.h"
#include "platform/cp866.h"

namespace app {

inline constexpr std::string_view kCardNotStored = "Карточка не записана: "_cp;

// Runs `write` (the PUT_RECORD or APPEND_RECORD of f) so; its result. After false,
// f.write_refused tells a refusal (warned of here) from any other outcome (f.elsewhere).
bool store_card_record(db::DBFILE& f, const std::function<bool()>& write);

}  // namespace app
