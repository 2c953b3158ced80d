/*
 * Checks memory areas that are charged against a budget of bytes: taking, zeroing, growing,
 * shrinking and copying them, and the errors when there is no room. The Memory fixture installs a
 * budget through a scope, and the library calls find it there without being passed it. Failures
 * arrive as ProgramExit, whose message is compared as cp866 text. The last two tests leave the
 * fixture out and cover the budget's size setting and the nesting of scopes.
 */
#include "support/memory.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "platform/cp866.h"
#include "platform/environment.h"
#include "support/fatal.h"

namespace {

using support::Area;

// A budget of `total` bytes installed for one test.
class Memory : public ::testing::Test {
 protected:
  // Replaces the budget in the middle of a test. The scope refers to the old budget, so it has to
  // go before the assignment that destroys that budget.
  void use_budget(std::size_t total) {
    scope_.reset();
    budget_ = std::make_unique<support::MemoryBudget>(total);
    scope_ = std::make_unique<support::MemoryScope>(*budget_);
  }
  void SetUp() override { use_budget(1 << 20); }
  void TearDown() override { scope_.reset(); }
  support::MemoryBudget& budget() { return *budget_; }

  // The message of the fatal error that `f` raises, or "" when it raises none.
  template <class F>
  static std::string fatal_message(F&& f) {
    // Only ProgramExit is turned into text; another exception passes through and fails the test.
    try {
      f();
    } catch (const support::ProgramExit& e) {
      return e.message;
    }
    return "";
  }

  // An area of `count` two-byte elements holding 0, 1, 2 ...
  static Area numbered_words(std::uint16_t count) {
    Area a = support::GET_AREA(count * 2, "T");
    for (std::uint16_t i = 0; i < count; ++i) {
      // The low byte comes first: element 300 is stored as 44, 1, since 300 = 1 * 256 + 44. One
      // byte alone would repeat after 256 elements and hide a shifted copy.
      a.data()[2 * i] = static_cast<std::uint8_t>(i);
      a.data()[2 * i + 1] = static_cast<std::uint8_t>(i >> 8);
    }
    return a;
  }
  // Looks at the first count elements only, so it also serves for an area that has since grown or
  // been cut.
  static bool numbered_up_to(const Area& a, std::uint16_t count) {
    for (std::uint16_t i = 0; i < count; ++i)
      if (a.data()[2 * i] != static_cast<std::uint8_t>(i) ||
          a.data()[2 * i + 1] != static_cast<std::uint8_t>(i >> 8))
        return false;
    return true;
  }

  // The budget is declared before the scope, so it is destroyed after it even when TearDown has
  // not run.
  std::unique_ptr<support::MemoryBudget> budget_;
  std::unique_ptr<support::MemoryScope> scope_;
};

TEST_F(Memory, AreasCountAgainstTheBudgetUntilFreed) {
  {
    Area a = support::GET_AREA(1000, "A");
    Area b = support::GET_ZERO_AREA(24, "B");
    EXPECT_EQ(budget().used(), 1024u);
    // A move hands the charge over: the total stays 1000 + 24 and the source is left with size 0.
    Area moved = std::move(a);
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(budget().used(), 1024u);
    moved.reset();
    EXPECT_EQ(budget().used(), 24u);
    // The new area is taken before the old one is released, so both count for a moment, 24 + 10 =
    // 34, before 10 remain.
    b = support::GET_AREA(10, "C");  // the old block goes back when replaced
    EXPECT_EQ(budget().used(), 10u);
  }
  EXPECT_EQ(budget().used(), 0u);
  EXPECT_EQ(budget().mem_avail(), budget().total());
}

TEST_F(Memory, GetZeroAreaGivesZeroBytes) {
  Area a = support::GET_ZERO_AREA(5000, "Z");
  ASSERT_EQ(a.size(), 5000u);
  EXPECT_EQ(std::accumulate(a.bytes().begin(), a.bytes().end(), 0), 0);
}

TEST_F(Memory, ShortageNamesTheArea) {
  use_budget(100);
  // Both modes must give the same message and leave nothing charged. The area that fits is
  // released at the end of the round, so the second mode starts with all 100 bytes free.
  for (auto mode : {support::AllocationMode::check_first, support::AllocationMode::allocate_then_check}) {
    budget().set_mode(mode);
    EXPECT_EQ(fatal_message([] { support::GET_AREA(101, "СТЕКА"_cp); }), "Мало памяти для СТЕКА"_cp);
    EXPECT_EQ(budget().used(), 0u);
    Area fits = support::GET_AREA(100, "X");
    EXPECT_EQ(budget().max_avail(), 0u);
  }
}

// With a budget of 0 even one byte is refused. The name has 82 characters, and its last three must
// not appear in the message.
TEST_F(Memory, NamesAreCutTo79Characters) {
  use_budget(0);
  const std::string name = std::string(79, 'N') + "XYZ";
  EXPECT_EQ(fatal_message([&] { support::GET_AREA(1, name); }),
            std::string("Мало памяти для "_cp) + std::string(79, 'N'));
}

TEST_F(Memory, NoAreaIsLargerThan65521Bytes) {
  Area largest = support::GET_AREA(65521, "X");
  EXPECT_EQ(largest.size(), 65521u);
  // The budget still has 983055 bytes free here, so it is the size limit that refuses the request
  // and not a shortage.
  EXPECT_EQ(fatal_message([] { support::GET_AREA(65522, "TBP"); }), "Мало памяти для TBP"_cp);
}

// Budget sizes: the 200-byte area itself plus what is free beside it.
struct ExtendCase {
  const char* what;
  std::size_t total;
  std::uint16_t count, increment;
  int expected;  // -1: the shortage message
};

TEST_F(Memory, ExtendGrowsAsFarAsMemoryAllows) {
  // The first number is the budget. With 244 bytes, 44 are free beside the area, and 20 elements
  // of 2 bytes are added, not the 22 that would just fit. The old and the new block cannot both be
  // charged, as 200 + 240 is more than 244. In the last row 35000 elements would need 70000 bytes,
  // and 65521 / 2 gives 32760.
  const ExtendCase cases[] = {
      {"enough memory", 1 << 20, 100, 50, 150},
      {"room for 120", 244, 100, 50, 120},
      {"room for 120, odd byte", 245, 100, 50, 120},
      {"room for none beyond 100", 205, 100, 50, -1},
      {"increment 0", 1 << 20, 100, 0, -1},
      {"capped at the largest area", 1 << 20, 30000, 5000, 32760},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    use_budget(c.total);
    Area a = numbered_words(c.count);
    // An increment of 0 ends in the same fatal error as a real shortage: an extension that adds no
    // element does not return.
    if (c.expected < 0) {
      EXPECT_EQ(fatal_message([&] { support::EXTEND_AREA(a, 2, c.count, c.increment, "INDEX MAP"); }),
                "Мало памяти для расширения INDEX MAP"_cp);
      continue;
    }
    EXPECT_EQ(support::EXTEND_AREA(a, 2, c.count, c.increment, "INDEX MAP"), c.expected);
    EXPECT_EQ(a.size(), static_cast<std::size_t>(c.expected) * 2);
    EXPECT_EQ(budget().used(), a.size());
    EXPECT_TRUE(numbered_up_to(a, c.count));
    // The added part comes zeroed; its last byte stands for the rest.
    EXPECT_EQ(a.data()[a.size() - 1], 0);
  }
}

// The element size is 4, so growing from 0 by 10 elements gives 40 bytes; an empty area needs no
// first allocation by the caller.
TEST_F(Memory, ExtendOfAnEmptyAreaStartsIt) {
  Area a;
  EXPECT_EQ(support::EXTEND_AREA(a, 4, 0, 10, "CMAP"), 10);
  EXPECT_EQ(a.size(), 40u);
}

TEST_F(Memory, DecAreaKeepsTheFirstBytesAndGivesTheRestBack) {
  Area a = numbered_words(100);
  // Sizes are in bytes here, the present one and then the new one: 60 bytes keep 30 of the 100
  // words. The area also takes the name DEC_AREA, and cutting to 0 leaves it empty.
  support::DEC_AREA(a, 200, 60);
  EXPECT_EQ(a.size(), 60u);
  EXPECT_EQ(a.name(), "DEC_AREA");
  EXPECT_TRUE(numbered_up_to(a, 30));
  EXPECT_EQ(budget().used(), 60u);
  support::DEC_AREA(a, 60, 0);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(budget().used(), 0u);
}

TEST_F(Memory, DecAreaToALargerSizeIsAnError) {
  Area a = support::GET_AREA(10, "X");
  EXPECT_EQ(fatal_message([&] { support::DEC_AREA(a, 10, 11); }), "ОШИБКА DEC_AREA"_cp);
}

TEST_F(Memory, MoveAreaCopiesDownwardsButNeverUpwardsOntoItself) {
  std::string s = "abcdefgh";
  // The five bytes "cdefg" land at the start and the old tail "fgh" stays, which gives "cdefgfgh".
  // Copying from the low end is right here, because each source byte is read before it is
  // overwritten.
  support::MOVE_AREA(5, s.data(), s.data() + 2);  // overlapping, destination below
  EXPECT_EQ(s, "cdefgfgh");
  std::string t = "xy";
  support::MOVE_AREA(2, t.data(), s.data());
  EXPECT_EQ(t, "cd");
  // Equal addresses are accepted and change nothing. A destination one byte above the source is
  // fatal, and the text must still be untouched afterwards.
  support::MOVE_AREA(4, s.data(), s.data());
  EXPECT_EQ(fatal_message([&] { support::MOVE_AREA(3, s.data() + 1, s.data()); }),
            "НЕПРАВИЛЬНОЕ ВЫДЕЛЕНИЕ ПАМЯТИ ДЛЯ EXTEND(dec)_AREA"_cp);
  EXPECT_EQ(s, "cdefgfgh");
}

// The switches take no budget argument: they act on the one that the fixture's scope has
// installed.
TEST_F(Memory, ModeSwitchesChangeTheInstalledBudget) {
  support::set_allocate_then_check();
  EXPECT_EQ(budget().mode(), support::AllocationMode::allocate_then_check);
  support::set_check_first();
  EXPECT_EQ(budget().mode(), support::AllocationMode::check_first);
}

// Whole kilobytes are accepted, so 64 gives 65536 bytes. An unset or empty value, zero, a sign or
// a trailing letter gives the default of 16384 KB, and a number too long to hold is capped at
// 4294967296 bytes, which needs a 64-bit size_t.
TEST(MemoryBudgetSetting, KilobytesFromTheEnvironment) {
  const std::size_t fallback = 16384u * 1024;
  const struct {
    const char* value;
    std::size_t bytes;
  } cases[] = {{nullptr, fallback},
               {"", fallback},
               {"64", 65536},
               {"0", fallback},
               {"12k", fallback},
               {"-5", fallback},
               {"99999999999999999999999", std::size_t{1} << 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    platform::MapEnvironment env;
    // The null case leaves the variable out of the map, so unset and empty are tested apart.
    if (c.value) env.vars["ZUL_MEMORY_KB"] = c.value;
    EXPECT_EQ(support::memory_budget_bytes(env), c.bytes);
  }
}

TEST(MemoryBudgetScope, NestedScopesRestoreThePreviousBudget) {
  // Holds only while no other scope is open, which is why this test stands outside the fixture.
  EXPECT_FALSE(support::has_memory());
  support::MemoryBudget outer(10), inner(20);
  {
    support::MemoryScope a(outer);
    {
      support::MemoryScope b(inner);
      EXPECT_EQ(&support::memory(), &inner);
    }
    EXPECT_EQ(&support::memory(), &outer);
  }
  EXPECT_THROW(support::memory(), std::logic_error);
}

}  // namespace
