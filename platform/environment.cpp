#include "platform/environment.h"

#include <cstdlib>

#include "platform/cp866.h"

namespace platform {

namespace {

// The process environment, read at each call (the program reads it only at start-up).
class SystemEnvironment final : public Environment {
 public:
  std::optional<std::string> get(std::string_view name) const override {
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return utf8_to_cp866(value);
  }
};

}  // namespace

std::unique_ptr<Environment> make_system_environment() { return std::make_unique<SystemEnvironment>(); }

std::string setting(const Environment& env, const settings::Setting& s) {
  auto value = env.get(s.name);
  if (!value || value->empty()) return s.fallback;
  return *value;
}

}  // namespace platform
