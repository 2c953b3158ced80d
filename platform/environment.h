// Environment variables, and the settings the port adds (each documented in the README).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The settings, in one place: name, built-in default, and for a setting that takes one of a
// few words, those words ("/" between them; the first of a pair of synonyms is the one the
// program reads).
namespace settings {
struct Setting {
  const char* name;
  const char* fallback;
  const char* words = nullptr;  // nullptr: any text
};
inline constexpr Setting kDataDir{"ZUL", ""};  // data directory
inline constexpr Setting kManagerKey{"ZUL_MANAGER_KEY", "LAMPOR"};
inline constexpr Setting kTestingKey{"ZUL_TESTING_KEY", "DUNKEL"};
inline constexpr Setting kPrinter{"ZUL_PRINTER", ""};  // "", "lp:QUEUE", or a path
inline constexpr Setting kPrintEncoding{"ZUL_PRINT_ENCODING", "utf-8", "utf-8/utf8/cp866"};
inline constexpr Setting kSound{"ZUL_SOUND", "on", "on/off/yes/no/1/0"};  // off, no, 0: no bell
inline constexpr Setting kMemoryKb{"ZUL_MEMORY_KB", "16384"};             // memory budget of the areas
inline constexpr Setting kColors{"ZUL_COLORS", "", "16/8/mono"};          // "": chosen by TERM
// The settings that take words, for the check at start-up.
inline constexpr const Setting* kWordSettings[] = {&kColors, &kSound, &kPrintEncoding};
}  // namespace settings

// The setting's value, or its default when the variable is unset or empty.
std::string setting(const Environment& env, const settings::Setting& s);

// A setting that takes words: its value in lower case when it is one of them, else (unset,
// empty, or a value the program does not know) its default.
std::string setting_word(const Environment& env, const settings::Setting& s);

// What start-up tells the user about settings with a value the program does not know: one
// Russian message (CP866) for each, naming the variable, its value, the values it takes and
// the default used instead. Empty when every setting is understood.
std::vector<std::string> unknown_settings(const Environment& env);

}  // namespace platform
