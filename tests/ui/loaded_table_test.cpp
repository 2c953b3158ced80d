// A screen's table gives its memory back when it goes, when it is released and when it is
// loaded anew: screens hold their tables this way and free nothing by hand.
#include "ui/loaded_table.h"

#include <gtest/gtest.h>

#include "tests/ui/list_fixture.h"

namespace listtest {
namespace {

using LoadedTable = ListTest;

TEST_F(LoadedTable, MemoryGoesBackWhenTheTableGoesIsReleasedOrIsLoadedAgain) {
  open_files();
  const std::size_t before = h.memory().used();
  std::size_t loaded = 0;
  {
    ui::LoadedTable t;
    ASSERT_TRUE(t.load_list(row_template()));
    loaded = h.memory().used();
    EXPECT_GT(loaded, before);
    ASSERT_TRUE(t.load_list(row_template()));  // what it held is freed first
    EXPECT_EQ(h.memory().used(), loaded);
    EXPECT_EQ(t.table().fields, 3);
  }
  EXPECT_EQ(h.memory().used(), before);

  ui::LoadedTable t;
  ASSERT_TRUE(t.load_line_form(row_template(), kSel, kNorm, kNorm));
  EXPECT_GT(h.memory().used(), before);
  t.release();
  EXPECT_EQ(h.memory().used(), before);
  EXPECT_EQ(t.table().fields, 0);
}

}  // namespace
}  // namespace listtest
