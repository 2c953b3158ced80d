#include "support/fatal.h"

#include <gtest/gtest.h>

TEST(Fatal, DefaultReporterThrowsProgramExit) {
  try {
    support::fatal_error("X");
    FAIL();
  } catch (const support::ProgramExit& e) {
    EXPECT_EQ(e.message, "X");
  }
}

// What a scope holds is released before the error is shown (the reporter sees it released),
// once, innermost first; the end of a scope releases what no error did.
TEST(Fatal, OpenScopesAreReleasedBeforeTheErrorIsShown) {
  std::string log;
  struct Reporter final : support::ErrorReporter {
    std::string& log;
    explicit Reporter(std::string& l) : log(l) {}
    void fatal(std::string_view m) override { log += "box:" + std::string(m) + ";"; }
    void warning(std::string_view) override {}
  } reporter{log};
  support::ErrorReporterScope rs(reporter);
  {
    support::ReleaseBeforeFatal outer([&] { log += "outer;"; });
    {
      support::ReleaseBeforeFatal inner([&] { log += "inner;"; });
      support::fatal_error("X");  // this reporter returns, as the silent mode does
      EXPECT_EQ(log, "inner;outer;box:X;");
    }
    support::ReleaseBeforeFatal later([&] { log += "later;"; });
  }
  EXPECT_EQ(log, "inner;outer;box:X;later;");
}
