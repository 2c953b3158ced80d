// The students' PINs: the rules (a PIN drawn evenly, its salted key, the growing pause), the
// typing of one, and the file that keeps them (its text read and written, the file closed to
// others and written whole, a writer's change read afresh under the lock).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/records/students/pin_file.h"
#include "app/records/students/pin_rules.h"
#include "app/records/students/pin_typing.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/kill_point.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;
using app::PinEntry;
using app::PinTable;

app::PinSalt salt_of(std::uint8_t b) {
  app::PinSalt s{};
  s.fill(b);
  return s;
}

TEST(PinRules, PinDigitsAreDrawnEvenlyPassingOverTheUnevenTail) {
  const std::vector<std::uint8_t> bytes = {255, 250, 3, 249, 10, 0};
  std::size_t next = 0;
  const std::string pin = app::make_pin([&](std::span<std::uint8_t> out) {
    for (std::uint8_t& b : out) b = bytes.at(next++);
  });
  EXPECT_EQ(pin, "3900");
  EXPECT_EQ(next, bytes.size());
}

TEST(PinRules, AnEntryMatchesItsPinAlone) {
  const PinEntry e = app::pin_entry("1234", salt_of(7), 50);
  EXPECT_TRUE(app::pin_matches(e, "1234"));
  for (const char* wrong : {"1235", "", "123", "12340", "4321"}) EXPECT_FALSE(app::pin_matches(e, wrong)) << wrong;
  // The salt makes the same PIN another key; the key is PBKDF2's.
  EXPECT_NE(app::pin_entry("1234", salt_of(8), 50).key, e.key);
  EXPECT_NE(app::pin_entry("1234", salt_of(7), 51).key, e.key);
  // Iterations a planted file could ask for: nothing matches, nothing is computed.
  for (const std::uint32_t n : {0u, app::kMaxPinIterations + 1}) {
    PinEntry bad = e;
    bad.iterations = n;
    EXPECT_FALSE(app::pin_matches(bad, "1234")) << n;
  }
}

TEST(PinRules, ThePauseDoublesWithEachWrongTryUpToTheLongest) {
  const std::pair<std::uint32_t, std::int64_t> cases[] = {{0, 0},   {1, 5},   {2, 10},  {3, 20},  {4, 40},
                                                          {5, 80},  {6, 160}, {7, 300}, {8, 300}, {1000000, 300}};
  for (const auto& [tries, pause] : cases) EXPECT_EQ(app::pause_after(tries), pause) << tries;

  PinEntry e;
  app::count_wrong_try(e, 1000);
  app::count_wrong_try(e, 1000);  // two tries: 10 s from the last
  EXPECT_EQ(e.wrong_tries, 2u);
  // now -> seconds left: a clock behind the one that counted waits no more than the pause.
  const std::pair<std::int64_t, std::int64_t> waits[] = {{1000, 10}, {1004, 6}, {1010, 0}, {5000, 0}, {10, 10}};
  for (const auto& [now, left] : waits) EXPECT_EQ(app::wait_left(e, now), left) << now;
  EXPECT_EQ(app::wait_left(PinEntry{}, 0), 0);
}

TEST(PinTyping, DigitsBackspaceEnterAndEsc) {
  namespace ascii = platform::ascii;
  struct Case {
    std::string keys;  // '<' Backspace, '\r' Enter, 'e' Esc, 'x' an extended key
    std::string digits;
    app::PinTyping::State state;
    int refused;
  };
  using S = app::PinTyping::State;
  const Case cases[] = {
      {"1234\r", "1234", S::entered, 0},
      {"12345\r", "1234", S::entered, 1},  // no fifth digit
      {"\r12\r", "12", S::entered, 1},     // Enter on nothing does nothing
      {"12<<<3\r", "3", S::entered, 1},    // Backspace on nothing is refused
      {"1a-x2\r", "12", S::entered, 3},    // letters, signs and extended keys are no digits
      {"12e", "12", S::given_up, 0},
      {"\r5e1", "5", S::given_up, 2},      // nothing after the end
  };
  for (const Case& c : cases) {
    app::PinTyping t;
    int refused = 0;
    for (const char k : c.keys) {
      const bool extended = k == 'x';
      const std::uint8_t code = k == '<' ? ascii::kBackspace : k == 'e' ? ascii::kEsc : extended ? 72 : static_cast<std::uint8_t>(k);
      if (!t.apply(code, extended)) ++refused;
    }
    EXPECT_EQ(t.digits, c.digits) << c.keys;
    EXPECT_EQ(t.state, c.state) << c.keys;
    EXPECT_EQ(refused, c.refused) << c.keys;
  }
}

TEST(PinFile, TextReadsAsWritten) {
  PinTable t;
  t.entries[1] = app::pin_entry("0000", salt_of(1), 3);
  PinEntry counted = app::pin_entry("9876", salt_of(0xab), 20000);
  counted.wrong_tries = 4;
  counted.last_wrong = 1'700'000'000;
  t.entries[1000] = counted;
  t.entries[65535] = app::pin_entry("5555", salt_of(0xff), 1);
  const std::string text = app::pin_file_text(t);
  EXPECT_EQ(app::parse_pin_file(text), t);
  EXPECT_EQ(text.substr(0, 10), "ZUL PIN 1\n");
  // The line of a student, written by hand from the format.
  const std::string line = "7 2 " + std::string(32, '0') + " " + std::string(62, 'f') + "Ab 3 99";
  const PinTable by_hand = app::parse_pin_file("ZUL PIN 1\r\n# a note\r\n\r\n" + line + "\r\n");
  ASSERT_EQ(by_hand.entries.count(7), 1u);
  EXPECT_EQ(by_hand.damaged_lines, 0);
  const PinEntry& e = by_hand.entries.at(7);
  EXPECT_EQ(e.iterations, 2u);
  EXPECT_EQ(e.salt, salt_of(0));
  EXPECT_EQ(e.key[30], 0xff);
  EXPECT_EQ(e.key[31], 0xab);
  EXPECT_EQ(e.wrong_tries, 3u);
  EXPECT_EQ(e.last_wrong, 99);
}

TEST(PinFile, DamagedLinesAreLeftOut) {
  const std::string salt(32, '1'), key(64, '2');
  const std::string good = "5 10 " + salt + " " + key + " 0 0";
  struct Case {
    std::string text;
    std::size_t entries;
    int damaged;
  };
  const Case cases[] = {
      {"ZUL PIN 1\n" + good + "\n", 1, 0},
      {"ZUL PIN 1\n" + good, 1, 0},                                   // no line end at the end
      {"ZUL PIN 1\n" + good + "\n" + good + "\n", 1, 1},              // a code twice
      {"ZUL PIN 1\n0 10 " + salt + " " + key + " 0 0\n", 0, 1},       // code 0
      {"ZUL PIN 1\n65536 10 " + salt + " " + key + " 0 0\n", 0, 1},   // code too big
      {"ZUL PIN 1\n5 0 " + salt + " " + key + " 0 0\n", 0, 1},        // no iterations
      {"ZUL PIN 1\n5 1000001 " + salt + " " + key + " 0 0\n", 0, 1},  // too many
      {"ZUL PIN 1\n5 10 " + salt.substr(1) + " " + key + " 0 0\n", 0, 1},
      {"ZUL PIN 1\n5 10 " + salt + " " + key + "g 0 0\n", 0, 1},
      {"ZUL PIN 1\n5 10 " + salt + " " + key + " -1 0\n", 0, 1},
      {"ZUL PIN 1\n5 10 " + salt + " " + key + " 0 0 0\n", 0, 1},     // a field more
      {"ZUL PIN 1\n5 10 " + salt + "  " + key + " 0 0\n", 0, 1},      // two blanks
      {"ZUL PIN 1\n5 10 " + salt + " " + key + " 0 1099511627777\n", 0, 1},
      {"ZUL PIN 1\n+5 10 " + salt + " " + key + " 0 0\n", 0, 1},
      {"ZUL PIN 2\n" + good + "\n\n", 0, 2},                          // not this file's first line
      {good + "\n", 0, 1},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    const PinTable t = app::parse_pin_file(c.text);
    EXPECT_EQ(t.entries.size(), c.entries) << c.text;
    EXPECT_EQ(t.damaged_lines, c.damaged) << c.text;
  }
}

class PinFileOnDisk : public ::testing::Test {
 protected:
  std::string dir() const { return platform::utf8_to_cp866(h.data_dir().string()) + "/"; }
  fs::path file() const { return h.data_dir() / "PINS.KEY"; }
  harness::Harness h;
};

TEST_F(PinFileOnDisk, WrittenWholeAndClosedToOthersWhateverTheUmask) {
  EXPECT_EQ(app::read_pins(dir()).error, 0);  // none yet: no PINs, no error
  EXPECT_TRUE(app::read_pins(dir()).table.entries.empty());
  const mode_t before = ::umask(0);
  const int code = app::update_pins(dir(), [](PinTable& t) {
    t.entries[3] = app::pin_entry("1111", salt_of(3), 1);
    return true;
  });
  ::umask(before);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(fs::status(file()).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fs::status(h.data_dir() / "PINS.LCK").permissions() & fs::perms::others_all, fs::perms::none);
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(h.data_dir())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2u) << "a file left beside";

  // A change sees the file as it is now, and one that returns false writes nothing.
  std::ofstream(file(), std::ios::app) << "junk\n";
  ASSERT_EQ(app::update_pins(dir(), [](PinTable& t) {
              EXPECT_EQ(t.entries.size(), 1u);
              EXPECT_EQ(t.damaged_lines, 1);
              return false;
            }),
            0);
  EXPECT_EQ(app::read_pins(dir()).table.damaged_lines, 1);
  // Forgetting a student without a PIN writes nothing; one with a PIN goes.
  ASSERT_EQ(app::forget_pins(dir(), {4}), 0);
  EXPECT_EQ(app::read_pins(dir()).table.damaged_lines, 1);
  ASSERT_EQ(app::forget_pins(dir(), {4, 3}), 0);
  EXPECT_EQ(app::read_pins(dir()).table, PinTable{});
}

TEST_F(PinFileOnDisk, UnreadableFileIsAnErrorAndNoPins) {
  std::ofstream(file()) << std::string(app::kMaxPinFileBytes + 1, '\n');
  EXPECT_EQ(app::read_pins(dir()).error, 13);
  EXPECT_NE(app::update_pins(dir(), [](PinTable&) { return true; }), 0);
  EXPECT_EQ(app::try_pin(dir(), 1, "1234", 0).outcome, app::PinTry::none);
}

// Tried under the lock: a wrong try counted and its pause held, a right one counted from none.
TEST_F(PinFileOnDisk, TriesAreCountedAndPausedInTheFile) {
  ASSERT_EQ(app::update_pins(dir(),
                             [](PinTable& t) {
                               t.entries[9] = app::pin_entry("2468", salt_of(9), 1);
                               return true;
                             }),
            0);
  EXPECT_EQ(app::try_pin(dir(), 8, "2468", 100).outcome, app::PinTry::none);
  EXPECT_EQ(app::try_pin(dir(), 9, "1111", 100).outcome, app::PinTry::wrong);
  const app::PinTryResult early = app::try_pin(dir(), 9, "2468", 104);
  EXPECT_EQ(early.outcome, app::PinTry::waits) << "the right PIN is not even tried in the pause";
  EXPECT_EQ(app::wait_left(early.entry, 104), 1);
  EXPECT_EQ(app::try_pin(dir(), 9, "1111", 105).outcome, app::PinTry::wrong);
  EXPECT_EQ(app::read_pins(dir()).table.entries.at(9).wrong_tries, 2u);
  EXPECT_EQ(app::try_pin(dir(), 9, "2468", 110).outcome, app::PinTry::waits);
  const app::PinTryResult right = app::try_pin(dir(), 9, "2468", 115);
  EXPECT_EQ(right.outcome, app::PinTry::right);
  EXPECT_EQ(app::read_pins(dir()).table.entries.at(9), right.entry);
  EXPECT_EQ(right.entry.wrong_tries, 0u);
}

// A student's own program killed at a chosen change of a file (kill -9 by his script) must
// not tell a wrong PIN from the right one unless the wrong try is counted: else he tries
// PINs one after another without a pause, killing each wrong one before its count lands.
TEST_F(PinFileOnDisk, AKilledTryTellsNothingUncounted) {
  const auto reset = [&] {
    fs::remove(file());
    ASSERT_EQ(app::update_pins(dir(),
                               [](PinTable& t) {
                                 t.entries[9] = app::pin_entry("2468", salt_of(9), 1);
                                 return true;
                               }),
              0);
  };
  // Killed before its change `step`: whether it was killed.
  const auto killed_at = [&](std::size_t step, const char* pin) {
    const pid_t child = ::fork();
    if (child == 0) {
      platform::KillPoint kill(step);
      const platform::KillPointScope killing(kill);
      app::try_pin(dir(), 9, pin, 100);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  };
  for (std::size_t step = 1;; ++step) {
    SCOPED_TRACE("killed before change " + std::to_string(step));
    ASSERT_LT(step, 50u);
    reset();
    const bool wrong_killed = killed_at(step, "1111");
    const std::uint32_t counted = app::read_pins(dir()).table.entries.at(9).wrong_tries;
    reset();
    const bool right_killed = killed_at(step, "2468");
    if (!wrong_killed) {
      EXPECT_EQ(counted, 1u);
      break;
    }
    if (counted == 0) {
      EXPECT_TRUE(right_killed) << "a wrong PIN is told apart and not counted";
    }
  }
}

}  // namespace
