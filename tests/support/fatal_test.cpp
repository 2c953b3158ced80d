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
