#include "app/session.h"

#include <stdexcept>

namespace app {
namespace {
Session* installed = nullptr;
}  // namespace

Session& session() {
  if (!installed) throw std::logic_error("no session installed");
  return *installed;
}

bool has_session() { return installed != nullptr; }

SessionScope::SessionScope(Session& s) : previous_(installed) { installed = &s; }
SessionScope::~SessionScope() { installed = previous_; }

}  // namespace app
