// The launchers: the real mgrstart and teststart beside a fake main program.
#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <poll.h>
#include <unistd.h>

#include "platform/cp866.h"
#include "platform/spawn.h"
#include "tests/platform/os_test_util.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zul_test::read_file;
using zul_test::write_script;

// Records its arguments, one "[...]" each, beside itself, then does `tail`.
std::string fake_main(const std::string& tail) {
  // The brackets make blanks and empty arguments visible. The redirection covers the whole loop,
  // so every run replaces the record of the run before it, and a run without arguments would leave
  // an empty file.
  return "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$(dirname \"$0\")/args\"\n" + tail;
}

class Launcher : public ::testing::Test {
 protected:
  // A program directory with the launchers and a main program ending by `tail`.
  void install(const fs::path& prog_dir, const std::string& tail = "exit 0\n") {
    fs::create_directories(prog_dir);
    // A test may install into the same directory again with another tail, as the loop over return
    // codes does, so existing launchers are overwritten.
    for (const char* name : {"mgrstart", "teststart"})
      fs::copy_file(fs::path(ZUL_PROGRAM_DIR) / name, prog_dir / name, fs::copy_options::overwrite_existing);
    // The mixed case is deliberate test data: LauncherRun spells the same name ZUL_main.prg, so
    // the launcher has to find its main program in any letter case.
    write_script(prog_dir / "Zul_MAIN.PRG", fake_main(tail));
  }

  // Runs a launcher to its end, for 20 seconds at most. The default input is one Enter, which
  // answers an error message if one appears; tests that expect none also check that the output is
  // empty.
  platform::CaptureResult launch(const fs::path& launcher, std::vector<std::string> params = {},
                                 const std::string& cwd = "", const std::string& input = "\n",
                                 std::vector<std::pair<std::string, std::string>> env = {}) {
    std::vector<std::string> argv{launcher.string()};
    argv.insert(argv.end(), params.begin(), params.end());
    platform::SpawnOptions o;
    o.cwd = cwd;
    // Empty values count as unset, so keys in the environment of whoever runs the tests cannot
    // change the expected arguments. The caller's pairs come after these and have to win over
    // them, which KeySettingOverridesTheBuiltInKey depends on.
    o.set_env = {{"ZUL_MANAGER_KEY", ""}, {"ZUL_TESTING_KEY", ""}};
    o.set_env.insert(o.set_env.end(), env.begin(), env.end());
    return platform::run_and_capture(argv, o, input, 20s);
  }

  // The launcher ends with 0 even when the main program failed or was not found; the failure shows
  // only in the message on its output.
  static void expect_clean_exit(const platform::CaptureResult& r) {
    EXPECT_EQ(r.start_error, 0);
    EXPECT_FALSE(r.timed_out);
    EXPECT_TRUE(r.exit.exited);
    EXPECT_EQ(r.exit.code, 0);  // always 0
  }

  zul_test::TempDir dir;
  // Built from dir, so it must stay declared after it.
  fs::path prog = dir.path() / "prog";
};

TEST_F(Launcher, WithoutParametersTheMainProgramGetsKeyAndAsterisk) {
  install(prog);
  auto r = launch(prog / "mgrstart");
  expect_clean_exit(r);
  EXPECT_EQ(r.out, "");  // a normal end leaves the screen as it was
  EXPECT_EQ(read_file(prog / "args"), "[LAMPOR][*]");

  r = launch(prog / "teststart");
  expect_clean_exit(r);
  EXPECT_EQ(read_file(prog / "args"), "[DUNKEL][*]");
}

// Only the first three parameters count, and empty ones among them are dropped without leaving a
// gap. Here the second is empty and "fourth" is beyond the limit, so two remain; in the second
// launch only "/d" does.
TEST_F(Launcher, ParametersArriveWholeInOrderWithoutEmptyOnes) {
  install(prog);
  auto r = launch(prog / "mgrstart", {"/data/Мои данные", "", "third", "fourth"});
  expect_clean_exit(r);
  EXPECT_EQ(read_file(prog / "args"), "[LAMPOR][*][/data/Мои данные][third]");

  r = launch(prog / "teststart", {"", "", "/d"});
  expect_clean_exit(r);
  EXPECT_EQ(read_file(prog / "args"), "[DUNKEL][*][/d]");
}

TEST_F(Launcher, KeySettingOverridesTheBuiltInKey) {
  install(prog);
  auto r = launch(prog / "mgrstart", {"/d"}, "", "\n", {{"ZUL_MANAGER_KEY", "BOSS42"}});
  expect_clean_exit(r);
  EXPECT_EQ(read_file(prog / "args"), "[BOSS42][*][/d]");
  // Both keys are set, but teststart takes only the testing one.
  r = launch(prog / "teststart", {}, "", "\n",
             {{"ZUL_TESTING_KEY", "PUPIL7"}, {"ZUL_MANAGER_KEY", "BOSS42"}});
  expect_clean_exit(r);
  EXPECT_EQ(read_file(prog / "args"), "[PUPIL7][*]");
}

TEST_F(Launcher, AClosedInstallationsFileNotTheEnvironmentGivesTheKey) {
  install(prog);
  std::ofstream(prog / "zul.conf") << "ZUL=/srv/data\nZUL_MANAGER_KEY=Boss42\n";
  auto r = launch(prog / "mgrstart", {"/d"}, "", "\n", {{"ZUL_MANAGER_KEY", "HACK"}});
  expect_clean_exit(r);
  EXPECT_EQ(read_file(prog / "args"), "[Boss42][*][/d]");
  r = launch(prog / "teststart", {}, "", "\n", {{"ZUL_TESTING_KEY", "HACK"}});
  expect_clean_exit(r);
  EXPECT_EQ(read_file(prog / "args"), "[DUNKEL][*]") << "the built-in key where the file sets none";
}

TEST_F(Launcher, MissingMainProgramIsAFailureOfTheCall) {
  fs::create_directories(prog);
  fs::copy_file(fs::path(ZUL_PROGRAM_DIR) / "mgrstart", prog / "mgrstart");
  // No main program was installed, so nothing could be started. The message then speaks of the
  // call, while a program that ran and returned a code gives the message of the load.
  const auto r = launch(prog / "mgrstart", {"/d"});
  expect_clean_exit(r);
  EXPECT_EQ(r.out, "Ошибка 2 вызова. Нажмите Enter...");
}

TEST_F(Launcher, NonZeroReturnCodeIsShownAsAFailureOfTheLoad) {
  const struct {
    const char* tail;
    const char* message;
  } cases[] = {
      {"exit 3\n", "Ошибка 3 загрузки. Нажмите Enter..."},
      {"kill -INT $$\n", "Ошибка 256 загрузки. Нажмите Enter..."},  // Ctrl-C, exit code 0
      {"kill -KILL $$\n",
       "Ошибка 512 загрузки: программа снята извне (kill -9) или системе не хватило памяти (сигнал 9). "
       "Студент, открытый на этом месте, освобожден; его прерванный тест можно продолжить на любом месте. "
       "Нажмите Enter..."},
      {"kill -SEGV $$\n",
       "Ошибка 512 загрузки: программа завершилась аварийно (сигнал 11). Студент, открытый на этом месте, "
       "освобожден; его прерванный тест можно продолжить на любом месте. Нажмите Enter..."},
      {"exit 0\n", ""},
  };
  for (const auto& c : cases) {
    install(prog, c.tail);
    const auto r = launch(prog / "teststart", {}, "", "");  // the end of the input ends the wait too
    expect_clean_exit(r);
    EXPECT_EQ(r.out, c.message) << c.tail;
  }
}

// Drives the launcher through pipes instead of launch(), because the Enter must be held back until
// the message has been seen.
TEST_F(Launcher, MessageWaitsForEnter) {
  install(prog, "exit 7\n");
  platform::SpawnOptions o;
  o.in = o.out = platform::SpawnOptions::Stream::pipe;
  platform::ChildProcess child;
  ASSERT_EQ(child.start({(prog / "mgrstart").string()}, o), 0);
  std::string out;
  const std::string expected = "Ошибка 7 загрузки. Нажмите Enter...";
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // The message may arrive in pieces, so reading goes on until its full size in UTF-8 bytes is
  // there. Each poll waits 100 ms at most, which lets the deadline be checked even when nothing
  // comes.
  while (out.size() < expected.size() && std::chrono::steady_clock::now() < deadline) {
    struct pollfd p {
      child.out_fd(), POLLIN, 0
    };
    if (::poll(&p, 1, 100) == 1) {
      char buf[256];
      const ssize_t n = ::read(child.out_fd(), buf, sizeof buf);
      // 0 is the end of the output and a negative value an error; in both cases the comparison
      // below shows what was missing.
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
  }
  EXPECT_EQ(out, expected);
  // Gives a launcher that does not wait the time to end, so that try_wait would catch it.
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(child.try_wait().has_value());  // still waiting
  std::size_t done;
  ASSERT_EQ(platform::write_all(child.in_fd(), "\n", done), 0);
  const auto e = child.wait();
  EXPECT_TRUE(e.exited);
  EXPECT_EQ(e.code, 0);
}

TEST_F(Launcher, MainProgramIsFoundInTheLaunchersOwnDirectory) {
  // A long program directory with blanks and Cyrillic, far beyond the DOS 67 characters,
  // and a decoy main program in the current directory.
  const fs::path long_prog =
      dir.path() / "Программы тестирования" / "Зорнавитель версия один точка ноль" / "bin";
  install(long_prog);
  const fs::path elsewhere = dir.path() / "elsewhere";
  // The decoy ends with 9, so starting it by mistake would show a message and leave an args file
  // here; both are checked below.
  write_script(elsewhere / "Zul_MAIN.PRG", fake_main("exit 9\n"));
  ASSERT_GT(long_prog.string().size(), 67u);

  // The launcher is named relative to the directory it runs in, so it must work out its own place
  // from that path and not look for the main program in the current directory.
  const auto relative = fs::relative(long_prog / "mgrstart", elsewhere);
  const auto r = launch(relative, {"/d"}, elsewhere.string());
  expect_clean_exit(r);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_file(long_prog / "args"), "[LAMPOR][*][/d]");
  EXPECT_FALSE(fs::exists(elsewhere / "args"));

  // Through a symbolic link the launcher still finds its own directory.
  fs::create_symlink(long_prog / "teststart", elsewhere / "ts");
  // The link lies beside the decoy, so the launcher has to resolve it to the real file before it
  // looks for the main program.
  expect_clean_exit(launch(elsewhere / "ts", {}, elsewhere.string()));
  EXPECT_EQ(read_file(long_prog / "args"), "[DUNKEL][*]");
}

// The logic in this process, with its own streams and environment.
TEST(LauncherRun, ArgumentsKeyAndMessage) {
  EXPECT_EQ(launcher::main_program_args("LAMPOR", {}), (std::vector<std::string>{"LAMPOR", "*"}));
  // Of the first three parameters only "b" is not empty, and "d" is the fourth, so a single one is
  // passed on.
  EXPECT_EQ(launcher::main_program_args("K", {"", "b", "", "d"}), (std::vector<std::string>{"K", "*", "b"}));
  platform::MapEnvironment env;
  EXPECT_EQ(launcher::mode_key(launcher::Mode::manager, env), "LAMPOR");
  EXPECT_EQ(launcher::mode_key(launcher::Mode::testing, env), "DUNKEL");

  zul_test::TempDir dir;
  write_script(dir.path() / "ZUL_main.prg", fake_main("exit 1\n"));
  env.vars["ZUL_TESTING_KEY"] = "TKEY01";
  // The second line is there to show that the wait takes one line and leaves the rest of the
  // stream to its owner.
  std::istringstream in("\nnext line\n");
  std::ostringstream out;
  EXPECT_EQ(launcher::run(launcher::Mode::testing, dir.dos("teststart"), {"/data"}, env, in, out), 0);
  EXPECT_EQ(out.str(), "Ошибка 1 загрузки. Нажмите Enter...");
  EXPECT_EQ(read_file(dir.path() / "args"), "[TKEY01][*][/data]");
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "next line");  // exactly one line was read
}

}  // namespace
