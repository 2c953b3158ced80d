#include "support/runtime.h"

#include <stdexcept>

namespace support {
namespace {
Runtime* installed = nullptr;
}  // namespace

Runtime& runtime() {
  if (!installed) throw std::logic_error("support::Runtime is not installed");
  return *installed;
}

bool has_runtime() { return installed != nullptr; }

RuntimeScope::RuntimeScope(Runtime& r) : previous_(installed) { installed = &r; }
RuntimeScope::~RuntimeScope() { installed = previous_; }

}  // namespace support
