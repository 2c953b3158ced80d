// A console nobody types on, for benchmarks whose measured work asks nothing: every wait
// answers Esc, and nothing is shown.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

class SilentConsole final : public platform::Console {
 public:
  void present(const platform::TextScreen&) override {}
  std::optional<platform::Key> wait_key(int) override { return platform::Key{platform::ascii::kEsc, false}; }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}
};
