// The program's state: the units that start with the run start only when asked, so that the
// program starts them where its errors are caught, and a unit that cannot start leaves none
// of them installed.
#include "app/shell/program_state.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "support/fatal.h"
#include "tests/harness/harness.h"

namespace {

TEST(ProgramState, TheUnitsStartWhenAskedAndAShortageThereLeavesNoneInstalled) {
  harness::Harness h;
  app::ProgramState state({.start_units = false});
  EXPECT_FALSE(app::has_question_reader());
  EXPECT_FALSE(help::has_help_system());

  const std::size_t rest = h.memory().mem_avail();
  ASSERT_TRUE(h.memory().try_take(rest));
  EXPECT_THROW(state.start_units(), support::ProgramExit);  // the question index finds no memory
  EXPECT_FALSE(app::has_question_reader());
  EXPECT_FALSE(help::has_help_system());
  EXPECT_FALSE(support::has_print_output());

  h.memory().give_back(rest);
  state.start_units();
  EXPECT_EQ(&app::question_reader(), &state.question_reader());
  EXPECT_EQ(&app::test_clock(), &state.test_clock());
}

}  // namespace
