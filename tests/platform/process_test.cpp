/*
 * Runs small programs and checks how their start and their end are reported. load_and_execute is
 * tested through a fixture that writes a shell script and starts it under a name whose letter case
 * differs from the one on disk; the lower-level spawn calls are tested directly. A failure to
 * start has its own field in the results, apart from the way a started program ended.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "platform/cp866.h"
#include "platform/spawn.h"
#include "tests/platform/os_test_util.h"

namespace {

namespace fs = std::filesystem;
using platform::load_and_execute;
using platform::utf8_to_cp866;
using zul_test::write_script;

class LoadAndExecute : public ::testing::Test {
 protected:
  std::string program(const std::string& body) {
    // Every call writes the same file, so a path returned earlier runs the body given last.
    write_script(dir.path() / "Prog" / "Zul_MAIN.PRG", body);
    return dir.dos("PROG\\zul_main.prg");  // found as DOS finds it
  }
  zul_test::TempDir dir;
};

TEST_F(LoadAndExecute, ReturnCodeHoldsExitCodeAndKind) {
  // The low byte is the exit code and the high byte the kind of ending: exit 255 gives 0x00FF,
  // while death by SIGINT gives 0x0100 with no exit code.
  const struct {
    const char* body;
    std::uint16_t code;
  } cases[] = {
      {"exit 0\n", 0},
      {"exit 3\n", 3},
      {"exit 255\n", 255},
      {"kill -INT $$\n", 0x100},   // Ctrl-C: kind 1
      {"kill -TERM $$\n", 0x200},  // any other signal: kind 2
      {"kill -SEGV $$\n", 0x200},
  };
  for (const auto& c : cases) {
    const auto r = load_and_execute(program(c.body), {});
    EXPECT_EQ(r.dos_error, 0) << c.body;
    EXPECT_EQ(r.return_code, c.code) << c.body;
  }
}

TEST_F(LoadAndExecute, ArgumentsArriveSeparatelyAndAsUtf8) {
  const std::string prog =
      program("for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$(dirname \"$0\")/args\"\n");
  // A shell in between would expand the star and could lose the empty argument. The third argument
  // goes in as CP866 and must arrive as UTF-8.
  const auto r = load_and_execute(prog, {"LAMPOR", "*", utf8_to_cp866("/data/Мои данные"), ""});
  ASSERT_EQ(r.dos_error, 0);
  EXPECT_EQ(zul_test::read_file(dir.path() / "Prog" / "args"), "[LAMPOR][*][/data/Мои данные][]");
}

TEST_F(LoadAndExecute, FailedStartGivesTheDosCode) {
  EXPECT_EQ(load_and_execute(dir.dos("missing.prg"), {}).dos_error, 2);
  EXPECT_EQ(load_and_execute(dir.dos("nodir\\missing.prg"), {}).dos_error, 2);
  zul_test::write_file(dir.path() / "plain.prg", "not a program\n");  // not executable
  EXPECT_EQ(load_and_execute(dir.dos("PLAIN.PRG"), {}).dos_error, 5);
  fs::create_directories(dir.path() / "adir");
  EXPECT_EQ(load_and_execute(dir.dos("adir"), {}).dos_error, 5);
}

// The script signals its parent first, then itself. If SIGINT still had its default action in the
// parent, the test program would die here before any check.
TEST_F(LoadAndExecute, InterruptsReachOnlyTheChild) {
  // While the child runs, the Ctrl-C that the terminal sends to both stops the child only.
  const auto r = load_and_execute(program("kill -INT $PPID\nkill -INT $$\n"), {});
  EXPECT_EQ(r.return_code, 0x100);
  // And this process's own handling of SIGINT is back afterwards.
  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_IGN);
}

TEST(OwnProgramPath, IsTheAbsolutePathOfThisProgram) {
  const std::string path = platform::own_program_path("platform_tests");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[0], '/');
  EXPECT_EQ(fs::path(platform::cp866_to_utf8(path)).filename(), "platform_tests");
  EXPECT_TRUE(fs::is_regular_file(platform::cp866_to_utf8(path)));
}

TEST(Spawn, CapturesOutputFeedsInputAndKillsAfterTimeout) {
  using namespace std::chrono_literals;
  platform::SpawnOptions o;
  o.search_path = true;
  o.set_env = {{"ZUL_SPAWN_TEST", "value"}};
  // cat ends only at end of input, so the rest of the script runs only if the child's input is
  // closed after "input" has been sent.
  auto r = platform::run_and_capture(
      {"sh", "-c", "cat; printf ' %s' \"$ZUL_SPAWN_TEST\"; echo err >&2; exit 4"}, o, "input", 10s);
  EXPECT_EQ(r.start_error, 0);
  EXPECT_EQ(r.out, "input value");
  EXPECT_EQ(r.err, "err\n");
  EXPECT_TRUE(r.exit.exited);
  EXPECT_EQ(r.exit.code, 4);

  r = platform::run_and_capture({"sleep", "10"}, o, {}, 200ms);
  EXPECT_TRUE(r.timed_out);

  r = platform::run_and_capture({"zul-no-such-program"}, o, {}, 1s);
  EXPECT_EQ(r.start_error, ENOENT);

  o.cwd = "/";
  r = platform::run_and_capture({"pwd"}, o, {}, 10s);
  EXPECT_EQ(r.out, "/\n");
}

TEST(Spawn, WritingToAChildThatLeftIsAnErrorNotASignal) {
  platform::SpawnOptions o;
  o.search_path = true;
  o.in = platform::SpawnOptions::Stream::pipe;
  platform::ChildProcess child;
  ASSERT_EQ(child.start({"true"}, o), 0);
  // Waiting first makes sure the child's end of the pipe is closed. Otherwise some of the bytes
  // could still be accepted, and the result would depend on timing.
  const auto e = child.wait();
  EXPECT_TRUE(e.exited);
  std::size_t done = 0;
  EXPECT_EQ(platform::write_all(child.in_fd(), std::string(100000, 'x'), done), EPIPE);
}

}  // namespace
