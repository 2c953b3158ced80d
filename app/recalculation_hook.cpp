#include "app/recalculation_hook.h"

#include "app/session.h"

namespace app {

bool run_recalculation() {
  Session& s = session();
  if (!s.recalculation || !s.recalculate_results) return false;
  s.recalculate_results();
  return true;
}

}  // namespace app
