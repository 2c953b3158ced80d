// The institution name dialogue of the main menu ("Название"), whole, and its file nazv.
#include <gtest/gtest.h>

#include <csignal>

#include "app/session.h"
#include "app/shell/institution_name.h"
#include "platform/kill_point.h"
#include "platform/process.h"
#include "platform/spawn.h"
#include "tests/app/app_fixture.h"
#include "tests/harness/child_files.h"

namespace app_test {
namespace {

constexpr const char* kPrompt = "Введите название учебного заведения";
constexpr int kFieldRow = 24, kFieldColumn = 4;

class InstitutionNameTest : public AppTest {
 protected:
  fs::path nazv() const { return h.program_dir() / "nazv"; }
  std::string nazv_bytes() const {
    std::ifstream in(nazv(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write_nazv(const std::string& utf8) { std::ofstream(nazv(), std::ios::binary) << cp(utf8) << "\r\n"; }

  // From the menu's first item into the dialogue, which shows `name` (UTF-8).
  void open_dialogue(const std::string& name) {
    h.script().press("Down").press("Down").press("Down").press("Down").press("Enter");
    h.script().expect(kPrompt).expect_at(kFieldRow, kFieldColumn, name + std::string(70 - name.size(), ' '));
  }
  // Back on the menu's item 5: the dialogue again, showing `name`.
  void reopen_dialogue(const std::string& name) {
    h.script().press("Enter").expect(kPrompt).expect_at(kFieldRow, kFieldColumn, name);
  }
  void leave() { h.script().press("Esc").expect("Подтвердите выход").press("Enter"); }
};

TEST_F(InstitutionNameTest, MissingFileGivesAnEmptyNameAndTheFirstEnterWithANameCreatesIt) {
  fs::remove(nazv());
  open_dialogue("");
  h.script().type("  Школа №5 ").press("Enter");
  reopen_dialogue("Школа №5 ");
  h.script().press("Esc");
  leave();
  run(args("LAMPOR"));
  EXPECT_EQ(nazv_bytes(), cp(std::string("Школа №5")) + "\r\n");
}

TEST_F(InstitutionNameTest, EnterWithoutAChangeWritesNothing) {
  fs::remove(nazv());
  open_dialogue("");
  h.script().press("Enter");
  leave();
  run(args("LAMPOR"));
  EXPECT_FALSE(fs::exists(nazv()));
}

TEST_F(InstitutionNameTest, AChangedNameLeftWithEscIsNeitherWrittenNorKept) {
  write_nazv("Гимназия №2");
  const std::string before = nazv_bytes();
  open_dialogue("Гимназия №2");
  h.script().type("Другое").press("Esc");
  reopen_dialogue("Гимназия №2 ");
  h.script().press("Esc");
  leave();
  run(args("LAMPOR"));
  EXPECT_EQ(nazv_bytes(), before);
}

TEST_F(InstitutionNameTest, ANameThatCannotBeSavedIsKeptForTheRunAndTheBoxSaysWhy) {
  // Whatever the user may write, a directory in nazv's place refuses the file.
  fs::remove(nazv());
  fs::create_directory(nazv());
  open_dialogue("");
  h.script().type("Лицей").press("Enter");
  // The message runs on in the box's rows of 76 wherever the length of the path breaks it.
  h.script().expect("ПРЕДУПРЕЖДЕНИЕ");
  for (const std::string& row :
       rows_of("Название не записано в файл " + nazv().string() +
                   ": (5) Отказано в доступе к файлу. До выхода из программы действует новое название.",
               76))
    h.script().expect(row);
  h.script().press("Enter");
  reopen_dialogue("Лицей ");
  h.script().press("Esc");
  leave();
  run(args("LAMPOR"));
  EXPECT_TRUE(fs::is_directory(nazv()));
}

TEST(InstitutionNameLoad, ControlBytesOfTheFileBecomeBlanks) {
  harness::ScratchDir dir("zul-nazv-");
  std::ofstream(dir.path() / "nazv", std::ios::binary) << cp(std::string("Школа\x1b[2J №5\x07")) << "\r\n";
  app::Session s;
  s.program_dir = cp(dir.path().string()) + "/";
  app::SessionScope session_scope(s);
  EXPECT_EQ(app::load_institution_name(), cp(std::string("Школа [2J №5 ")));
}

// The child's part of the kill test: the name saved, the process killed before its change of
// a file numbered ZUL_KILL_STEP.
TEST(InstitutionNameKillChild, Run) {
  const std::string dir = harness::env_text("ZUL_NAZV_DIR");
  if (dir.empty()) GTEST_SKIP() << "started by InstitutionNameKill only";
  app::Session s;
  s.program_dir = cp(dir) + "/";
  app::SessionScope session_scope(s);
  platform::KillPoint kill(static_cast<std::size_t>(std::stoul(harness::env_text("ZUL_KILL_STEP"))));
  platform::KillPointScope kill_scope(kill);
  EXPECT_TRUE(app::save_institution_name(cp(std::string("Лицей №1"))));
}

// Killed before each change of a file in turn, the saving of the name leaves nazv with the old
// name or the new one, whole; the first run that is not killed has written the new one.
TEST(InstitutionNameKill, AKillAtAnyPointLeavesTheOldNameOrTheNew) {
  harness::ScratchDir dir("zul-nazv-");
  const fs::path nazv = dir.path() / "nazv";
  const std::string before = cp(std::string("Гимназия №2")) + "\r\n";
  const std::string after = cp(std::string("Лицей №1")) + "\r\n";
  std::ofstream(nazv, std::ios::binary) << before;
  const std::string self = platform::cp866_to_utf8(platform::own_program_path(nullptr));
  int kills = 0;
  for (int step = 1; step <= 20; ++step) {
    SCOPED_TRACE("killed before change " + std::to_string(step));
    platform::ChildProcess child;
    platform::SpawnOptions options;
    options.out = options.err = platform::SpawnOptions::Stream::null;
    options.set_env = {{"ZUL_NAZV_DIR", dir.path().string()}, {"ZUL_KILL_STEP", std::to_string(step)}};
    ASSERT_EQ(child.start({self, "--gtest_filter=InstitutionNameKillChild.Run"}, options), 0);
    const platform::ChildExit end = child.wait();
    std::ifstream in(nazv, std::ios::binary);
    const std::string now{std::istreambuf_iterator<char>(in), {}};
    if (end.exited) {
      EXPECT_EQ(end.code, 0);
      EXPECT_EQ(now, after);
      break;
    }
    ++kills;
    EXPECT_EQ(end.signal, SIGKILL);
    EXPECT_TRUE(now == before || now == after) << "nazv holds \"" << platform::cp866_to_utf8(now) << "\"";
  }
  EXPECT_GE(kills, 2);
}

}  // namespace
}  // namespace app_test
