// Keys for the editor tests, written as a script: key names as the harness knows them
// ("Left", "Ctrl-U", "Alt-F" ...), text in single quotes typed character by character
// ('Иванов', ' ' is a space), and "Time" for the key 0 of a test whose time is over.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "tests/harness/scripted_console.h"

namespace editor_test {

inline std::vector<platform::Key> keys_of(std::string_view script) {
  std::vector<platform::Key> keys;
  std::size_t i = 0;
  while (i < script.size()) {
    if (script[i] == ' ') {
      ++i;
    } else if (script[i] == '\'') {
      const std::size_t close = script.find('\'', i + 1);
      const auto typed = harness::keys_typed(script.substr(i + 1, close - i - 1));
      if (!typed) ADD_FAILURE() << "cannot type " << script.substr(i);
      if (typed) keys.insert(keys.end(), typed->begin(), typed->end());
      i = close == std::string_view::npos ? script.size() : close + 1;
    } else {
      const std::size_t end = std::min(script.find(' ', i), script.size());
      const std::string_view name = script.substr(i, end - i);
      if (name == "Time") {
        keys.push_back({0, false});
      } else if (auto k = harness::key_named(name)) {
        keys.push_back(*k);
      } else {
        ADD_FAILURE() << "no key is named " << name;
      }
      i = end;
    }
  }
  return keys;
}

}  // namespace editor_test
