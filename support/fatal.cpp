#include "support/fatal.h"

#include <utility>

namespace support {
namespace {

class ThrowingReporter final : public ErrorReporter {
 public:
  void fatal(std::string_view message) override { throw ProgramExit{std::string(message)}; }
  void warning(std::string_view) override {}
};

ThrowingReporter default_reporter;

// The innermost open ReleaseBeforeFatal; each links to the one it is nested in. Empty
// whenever no such scope is open.
ReleaseBeforeFatal* innermost = nullptr;

}  // namespace

ReleaseBeforeFatal::ReleaseBeforeFatal(std::function<void()> release)
    : release_(std::move(release)), outer_(innermost) {
  innermost = this;
}

ReleaseBeforeFatal::~ReleaseBeforeFatal() {
  release();
  innermost = outer_;  // scopes end innermost first
}

void ReleaseBeforeFatal::release() {
  if (auto r = std::exchange(release_, nullptr)) r();
}

void release_all_before_fatal() {
  for (ReleaseBeforeFatal* s = innermost; s; s = s->outer_) s->release();
}

ErrorReporter& error_reporter() {
  using Reporter = platform::Installed<ErrorReporter>;
  return Reporter::has() ? Reporter::get("no error reporter") : default_reporter;
}

void fatal_error(std::string_view message) {
  release_all_before_fatal();
  error_reporter().fatal(message);
}

void fatal_error_noreturn(std::string_view message) {
  release_all_before_fatal();
  error_reporter().fatal(message);
  throw ProgramExit{std::string(message)};
}

void warning(std::string_view message) { error_reporter().warning(message); }

}  // namespace support
