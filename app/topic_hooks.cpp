#include "app/topic_hooks.h"

#include <functional>

#include "app/session.h"

namespace app {
namespace {

bool call(const std::function<void(int)>& hook, int position) {
  if (!hook) return false;
  hook(position);
  return true;
}

}  // namespace

bool show_topic_analysis(int position) { return call(session().analyse_topic, position); }

bool regrade_topic(int position) { return call(session().regrade_topic, position); }

}  // namespace app
