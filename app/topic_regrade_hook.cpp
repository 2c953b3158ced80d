#include "app/topic_regrade_hook.h"

#include "app/session.h"

namespace app {

bool regrade_topic(int position) {
  Session& s = session();
  if (!s.regrade_topic) return false;
  s.regrade_topic(position);
  return true;
}

}  // namespace app
