#include "support/fatal.h"

#include <gtest/gtest.h>

TEST(Fatal, DefaultReporterThrowsFatalExit) {
  try {
    support::fatal_error("X");
    FAIL();
  } catch (const support::FatalExit& e) {
    EXPECT_EQ(e.message, "X");
  }
}
