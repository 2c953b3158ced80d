/*
 * Plays scripted keys, clock steps and interrupts into the keyboard reads and checks what comes
 * out. The script must be filled before a read, because each wait presents the screen and then
 * takes steps until it has a key. GET_KEY also asks the time_over hook and reports key 0 when the
 * time is up, while the other reads leave that report pending. The fixture's deadline feeds this
 * hook and switches itself off after one report.
 */
#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fatal.h"
#include "tests/harness/harness.h"

namespace {

namespace ascii = platform::ascii;
namespace scan = platform::scan;

// The starting values match no expected result, so an output that GET_KEY leaves unset makes the
// comparison fail.
struct Read {
  std::uint8_t ch = 0xFF, key = 0xFF;
  bool extended = true;
  friend bool operator==(const Read&, const Read&) = default;
};

Read get_key() {
  Read r;
  ui::GET_KEY(r.ch, r.key, r.extended);
  return r;
}

class Keyboard : public harness::HarnessTest {
 protected:
  // A test clock as the test screens keep it: reports the deadline once, then stops.
  void start_clock(std::int64_t ms) {
    deadline_ = h.clock().monotonic_ms() + ms;
    h.toolkit().time_over = [this] {
      if (deadline_ < 0 || h.clock().monotonic_ms() < deadline_) return false;
      // The deadline is cleared before reporting; otherwise each later GET_KEY would return 0 at
      // once and never reach a key.
      deadline_ = -1;
      return true;
    };
  }
  std::int64_t deadline_ = -1;
};

TEST_F(Keyboard, GetKeyGivesCharactersAndScanCodes) {
  h.script().type("я").press("F1").press("Enter");
  EXPECT_EQ(get_key(), (Read{0xEF, 0xEF, false}));
  EXPECT_EQ(get_key(), (Read{scan::kF1, scan::kF1, true}));
  EXPECT_EQ(get_key(), (Read{ascii::kEnter, ascii::kEnter, false}));
}

TEST_F(Keyboard, EveryKeyWaitPresentsTheScreenOnce) {
  // The check stands after the first Esc, so it belongs to the second wait, by which time the text
  // has been written.
  h.script().press("Esc").expect_at(1, 1, "drawn").press("Esc");
  get_key();
  h.screen().write("drawn");
  get_key();
  EXPECT_EQ(h.script().frames(), 2);
}

TEST_F(Keyboard, TimeOverGivesKeyZeroOnceThenWaitsAgain) {
  start_clock(60'000);
  // The first step leaves 30 seconds, so the wait goes on; the second reaches the deadline exactly
  // and ends it. Enter stays queued for the next read.
  h.script().advance_ms(30'000).advance_ms(30'000).press("Enter");
  EXPECT_EQ(get_key(), (Read{0, 0, false}));
  EXPECT_EQ(h.clock().monotonic_ms(), 60'000);
  EXPECT_EQ(get_key(), (Read{ascii::kEnter, ascii::kEnter, false}));
}

TEST_F(Keyboard, TimeOverAlreadyReachedReturnsWithoutWaiting) {
  // A deadline equal to the present time already counts as reached. The script is empty, so any
  // wait would fail the test.
  start_clock(0);
  EXPECT_EQ(get_key(), (Read{0, 0, false}));
  EXPECT_EQ(h.script().frames(), 0);
}

TEST_F(Keyboard, WaitsWatchTheClockAtLeastEveryHundredMilliseconds) {
  h.script().press("Esc").press("Esc");
  get_key();
  // A negative timeout means waiting without limit.
  EXPECT_LT(h.script().last_timeout_ms(), 0);  // no clock: no need to wake up
  start_clock(1000);
  get_key();
  EXPECT_GT(h.script().last_timeout_ms(), 0);
  EXPECT_LE(h.script().last_timeout_ms(), 100);
}

TEST_F(Keyboard, OtherKeyReadsIgnoreTheTimeLimit) {
  start_clock(10);
  // The clock passes the deadline during this wait, yet the wait ends with Esc and the report is
  // kept.
  h.script().advance_ms(20).press("Esc");
  ui::WAIT_ANY_KEY();
  EXPECT_EQ(h.script().steps_left(), 0u);
  EXPECT_EQ(get_key().key, 0);  // still reported once, to the next GET_KEY
}

TEST_F(Keyboard, InterruptGoesToTheHookAndTheWaitGoesOn) {
  std::vector<platform::Interrupt> seen;
  h.toolkit().on_interrupt = [&](platform::Interrupt i) { seen.push_back(i); };
  // An interrupt without an argument is ctrl_break. Neither interrupt is returned as a key, so the
  // read ends with Tab.
  h.script().interrupt().interrupt(platform::Interrupt::terminate).press("Tab");
  EXPECT_EQ(get_key().key, ascii::kTab);
  EXPECT_EQ(seen, (std::vector{platform::Interrupt::ctrl_break, platform::Interrupt::terminate}));
}

TEST_F(Keyboard, InterruptWithoutHookEndsThroughProgramExitWithoutMessage) {
  h.script().interrupt();
  try {
    ui::READ_COMMAND_KEY();
    FAIL() << "no exit";
  } catch (const support::ProgramExit& e) {
    EXPECT_EQ(e.message, "");
  }
}

TEST_F(Keyboard, ReadCommandKeyDropsPrintableCharacters) {
  // The blank and Ctrl-Backspace are dropped along with the letters, and the first key returned is
  // Esc.
  h.script().type("ab я").press("Ctrl-Backspace").press("Esc").type("x").press("PgDn");
  EXPECT_EQ(ui::READ_COMMAND_KEY(), ascii::kEsc);
  EXPECT_EQ(ui::READ_COMMAND_KEY(), scan::kPgDn);
}

TEST_F(Keyboard, FlushDropsOnlyKeysAlreadyTyped) {
  // type_ahead puts keys where the flush can find them, while F2 arrives at a later wait and
  // survives.
  h.script().type_ahead("abc").press("F2");
  ui::FLUSH_KEYS();
  EXPECT_EQ(get_key(), (Read{scan::kF2, scan::kF2, true}));
}

}  // namespace
