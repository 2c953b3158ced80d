#include "app/topic_references.h"

#include "app/session.h"

namespace app {

bool release_topic_references(int code) {
  Session& s = session();
  return !s.release_topic || s.release_topic(code);
}

}  // namespace app
