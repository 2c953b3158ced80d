// Environment variables, and the settings the port adds (each documented in the README).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Environment {
 public:
  virtual ~Environment() = default;
  // The variable's value as CP866 text (converted from UTF-8), or nothing when unset.
  virtual std::optional<std::string> get(std::string_view name) const = 0;
};

std::unique_ptr<Environment> make_system_environment();

class MapEnvironment final : public Environment {
 public:
  MapEnvironment() = default;
  explicit MapEnvironment(std::map<std::string, std::string, std::less<>> v) : vars(std::move(v)) {}
  std::optional<std::string> get(std::string_view name) const override {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string, std::less<>> vars;
};

// The settings, in one place: name, built-in default.
namespace settings {
struct Setting {
  const char* name;
  const char* fallback;
};
inline constexpr Setting kDataDir{"ZUL", ""};                 // data directory
inline constexpr Setting kManagerKey{"ZUL_MANAGER_KEY", "LAMPOR"};
inline constexpr Setting kTestingKey{"ZUL_TESTING_KEY", "DUNKEL"};
inline constexpr Setting kPrinter{"ZUL_PRINTER", ""};         // "", "lp:QUEUE", or a path
inline constexpr Setting kPrintEncoding{"ZUL_PRINT_ENCODING", "utf-8"};  // or "cp866"
inline constexpr Setting kSound{"ZUL_SOUND", "on"};           // "off": no bell
inline constexpr Setting kMemoryKb{"ZUL_MEMORY_KB", "16384"};  // memory budget of the areas
inline constexpr Setting kColors{"ZUL_COLORS", ""};           // "", "16", "8", "mono"
}  // namespace settings

// The setting's value, or its default when the variable is unset or empty.
std::string setting(const Environment& env, const settings::Setting& s);

}  // namespace platform
