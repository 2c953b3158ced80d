/*
 * Checks the state that the screen routines share through the current toolkit: how the adapter
 * flags follow from the environment, what a new toolkit contains, and how a scope makes one
 * toolkit current and gives the previous one back.
 */
#include "ui/toolkit.h"

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "tests/harness/harness.h"

namespace {

TEST(Toolkit, AdapterFollowsTheColourSetting) {
  const struct {
    const char* value;
    bool ega, colour;
  } cases[] = {{nullptr, true, true}, {"16", true, true}, {"8", false, true}, {"mono", false, false}};
  for (const auto& c : cases) {
    // An unset variable is a null pointer, which must not reach the trace as a string.
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    platform::MapEnvironment env;
    if (c.value) env.vars["ZUL_COLORS"] = c.value;
    const ui::AdapterFlags a = ui::detect_adapter(env);
    EXPECT_EQ(a.ega, c.ega);
    EXPECT_EQ(a.colour, c.colour);
  }
}

TEST(Toolkit, StartsAsTheProgramStarts) {
  harness::Harness h;
  // The mode and the cursor shape are set before the toolkit is built: the constructor must change
  // the first and remember the second.
  h.memory().set_mode(support::AllocationMode::allocate_then_check);
  h.screen().cursor_shape = 0x0010;
  ui::Toolkit t(h.machine(), h.memory());
  EXPECT_EQ(h.memory().mode(), support::AllocationMode::check_first);
  EXPECT_EQ(t.startup_cursor_shape, 0x0010);
  EXPECT_EQ(t.remembered_cursor_shape, 0);
  EXPECT_TRUE(t.video_stack.empty());
  EXPECT_EQ(t.key_bar_labels.size(), 10u);
  EXPECT_EQ(t.KEY_BAR_TEXT, "");
  EXPECT_TRUE(t.TRANSIENT_BAR);
  EXPECT_EQ(t.TOGGLE_KEY, (platform::Key{platform::scan::kIns, true}));
  EXPECT_FALSE(t.SEARCH_MODE);
  EXPECT_TRUE(t.NUMBER_COLUMN);
  EXPECT_TRUE(t.INSERT_MODE);
  EXPECT_FALSE(t.CLEAR_ON_TYPE);
  EXPECT_FALSE(t.STAY_IN_FIELD);
}

TEST(Toolkit, ScopesNest) {
  harness::Harness h;
  ui::Toolkit inner(h.machine(), h.memory());
  {
    ui::ToolkitScope scope(inner);
    EXPECT_EQ(&ui::toolkit(), &inner);
  }
  // The harness has a toolkit of its own, and it must be current again once the inner scope ends.
  EXPECT_EQ(&ui::toolkit(), &h.toolkit());
}

}  // namespace
