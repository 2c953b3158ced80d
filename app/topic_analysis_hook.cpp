#include "app/topic_analysis_hook.h"

#include "app/session.h"

namespace app {

bool show_topic_analysis(int position) {
  Session& s = session();
  if (!s.analyse_topic) return false;
  s.analyse_topic(position);
  return true;
}

}  // namespace app
