// A record another workstation has deleted or written since this one read the list: the
// engine refuses the operation and says so (db::DBFILE::elsewhere); the screen warns the
// user and shows the list as the file now holds it.
#pragma once

#include <string_view>

#include "db/dbfile.h"
#include "platform/cp866.h"

namespace app {

inline constexpr std::string_view kDeletedElsewhere = "Запись удалена на другом рабочем месте"_cp;
inline constexpr std::string_view kChangedElsewhere = "Запись изменена на другом рабочем месте"_cp;

// The warning for what f.elsewhere says (empty for Elsewhere::none).
std::string_view elsewhere_text(const db::DBFILE& f);

// After a GET_RECORD, PUT_RECORD or DELETE_RECORD of f that returned false: when another
// workstation was the cause, shows the warning box, reads f's list afresh (db::reread_list)
// and returns true, so that the screen draws its list again and goes on; false for any
// other refusal.
bool warn_and_reread(db::DBFILE& f);

}  // namespace app
