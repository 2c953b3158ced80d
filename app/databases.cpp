#include "app/databases.h"

#include <stdexcept>

namespace app {
namespace {
Databases* installed = nullptr;
}  // namespace

Databases& databases() {
  if (!installed) throw std::logic_error("no databases installed");
  return *installed;
}

bool has_databases() { return installed != nullptr; }

DatabasesScope::DatabasesScope(Databases& d) : previous_(installed) { installed = &d; }
DatabasesScope::~DatabasesScope() { installed = previous_; }

}  // namespace app
