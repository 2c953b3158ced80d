#include "app/records/records_state.h"

namespace app {

RecordsState& records_state() { return platform::Installed<RecordsState>::get("no records state installed"); }

}  // namespace app
