/*
 * Reads environment variables as CP866 text and turns them into settings with defaults. An unset
 * variable and an empty one both give the default, and a setting read by its word list also falls
 * back when the value is not in that list. The same word check serves the lookup and the start-up
 * messages, so a value is reported exactly when setting_word would replace it.
 */
#include "platform/environment.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cp866.h"

namespace platform {

namespace {

// The process environment, read at each call (the program reads it only at start-up).
class SystemEnvironment final : public Environment {
 public:
  std::optional<std::string> get(std::string_view name) const override {
    // getenv needs a terminated string, which a string_view does not promise, hence the copy.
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

namespace {

std::string ascii_lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::vector<std::string_view> words_of(const settings::Setting& s) {
  std::vector<std::string_view> words;
  // "16/8/mono" gives 16, 8 and mono; the views point into the setting's own text, not into a
  // copy.
  for (std::string_view rest = s.words ? s.words : ""; !rest.empty();) {
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    words.push_back(rest.substr(0, slash));
    // The last word has no slash after it, so the step is limited to what is left.
    rest.remove_prefix(std::min(slash + 1, rest.size()));
  }
  return words;
}

// The value when the setting is set to one of its words, in lower case.
std::optional<std::string> known_word(const std::string& value, const settings::Setting& s) {
  // Only the value is lowered, so the words in a setting's list must be written in lower case.
  const std::string lower = ascii_lower(value);
  for (std::string_view w : words_of(s))
    if (lower == w) return lower;
  return std::nullopt;
}

}  // namespace

std::string setting_word(const Environment& env, const settings::Setting& s) {
  return known_word(setting(env, s), s).value_or(s.fallback);
}

std::vector<std::string> unknown_settings(const Environment& env) {
  std::vector<std::string> messages;
  for (const settings::Setting* s : settings::kWordSettings) {
    const std::optional<std::string> value = env.get(s->name);
    if (!value || value->empty() || known_word(*value, *s)) continue;
    std::string words;
    for (std::string_view w : words_of(*s)) words += std::string(words.empty() ? "" : ", ") + std::string(w);
    std::string used = *s->fallback ? std::string("значение по умолчанию "_cp) + s->fallback
                                    : std::string("значение по умолчанию"_cp);
    messages.push_back(std::string("Непонятное значение переменной "_cp) + s->name + "=" + *value +
                       std::string(" (можно: "_cp) + words + std::string("); взято "_cp) + used);
  }
  return messages;
}

}  // namespace platform
