// The support library's state: its budget from the machine's setting, and what was installed
// before it given back when it ends.
#include "support/support_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "platform/environment.h"
#include "platform/platform.h"

namespace {

TEST(SupportState, TakesTheBudgetFromTheMachinesSettingAndGivesTheOuterStateBack) {
  platform::Platform outer_machine, inner_machine;
  auto settings = std::make_unique<platform::MapEnvironment>();
  settings->vars["ZUL_MEMORY_KB"] = "100";
  inner_machine.environment = std::move(settings);
  support::SupportState outer({.machine = &outer_machine, .memory_bytes = 4096});
  {
    support::SupportState inner({.machine = &inner_machine});
    EXPECT_EQ(&platform::current(), &inner_machine);
    EXPECT_EQ(&support::memory(), &inner.memory());
    EXPECT_EQ(inner.memory().total(), 100u * 1024);
    EXPECT_EQ(&support::runtime(), &inner.runtime());
  }
  EXPECT_EQ(&platform::current(), &outer_machine);
  EXPECT_EQ(&support::memory(), &outer.memory());
  EXPECT_EQ(outer.memory().total(), 4096u);
  EXPECT_EQ(&support::runtime(), &outer.runtime());
}

}  // namespace
