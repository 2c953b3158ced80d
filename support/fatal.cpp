#include "support/fatal.h"

namespace support {
namespace {

class ThrowingReporter final : public ErrorReporter {
 public:
  void fatal(std::string_view message) override { throw FatalExit{std::string(message)}; }
  void warning(std::string_view) override {}
};

ThrowingReporter default_reporter;
ErrorReporter* installed = nullptr;

}  // namespace

ErrorReporter& error_reporter() { return installed ? *installed : default_reporter; }

ErrorReporterScope::ErrorReporterScope(ErrorReporter& r) : previous_(installed) { installed = &r; }
ErrorReporterScope::~ErrorReporterScope() { installed = previous_; }

void fatal_error(std::string_view message) { error_reporter().fatal(message); }

void fatal_error_noreturn(std::string_view message) {
  error_reporter().fatal(message);
  throw FatalExit{std::string(message)};
}

void warning(std::string_view message) { error_reporter().warning(message); }

}  // namespace support
