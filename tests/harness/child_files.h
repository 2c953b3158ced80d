// What a test and the child processes it starts (this test program again, in a child mode)
// share: settings passed through the environment, and files that tell a step was reached.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace harness {

// The environment variable's value, empty when it is not set.
inline std::string env_text(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Polls for a file; false after `seconds` (a guard against a hang, not a measure).
inline bool wait_for_file(const std::filesystem::path& p, int seconds = 60) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!std::filesystem::exists(p)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace harness
