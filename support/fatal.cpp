#include "support/fatal.h"

namespace support {
namespace {

class ThrowingReporter final : public ErrorReporter {
 public:
  void fatal(std::string_view message) override { throw ProgramExit{std::string(message)}; }
  void warning(std::string_view) override {}
};

ThrowingReporter default_reporter;

}  // namespace

ErrorReporter& error_reporter() {
  using Reporter = platform::Installed<ErrorReporter>;
  return Reporter::has() ? Reporter::get("no error reporter") : default_reporter;
}

void fatal_error(std::string_view message) { error_reporter().fatal(message); }

void fatal_error_noreturn(std::string_view message) {
  error_reporter().fatal(message);
  throw ProgramExit{std::string(message)};
}

void warning(std::string_view message) { error_reporter().warning(message); }

}  // namespace support
