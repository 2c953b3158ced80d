// A subject's deletion marks itself as under way (DELETE.FLG): the manager killed at any point
// of it (before each change of a file in turn, a student's record deleted and his protocols
// not yet among them) has it finished at his next start. Afterwards the subject is there with
// all its students, their protocols and PINs (killed before the deletion began), or none of
// them and no protocol or PIN of theirs is left; the mark goes either way.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/records/students/pending_deletion.h"
#include "app/records/students/pin_file.h"
#include "platform/cp866.h"
#include "platform/kill_point.h"
#include "tests/app/one_question_fixture.h"

namespace {

namespace fs = std::filesystem;

class SubjectDeletion : public app_test::OneQuestionTest {
 protected:
  // The subject's students, each with his protocol of the topic and his PIN.
  void make_students() {
    const std::vector<int> codes = make_data({"АНДРЕЕВ", "БОРИСОВ", "ВАСИЛЬЕВ"});
    for (const int code : codes) std::ofstream(protocol(code)) << "protocol\r\n";
    ASSERT_EQ(app::update_pins(pin_dir(),
                               [&](app::PinTable& t) {
                                 for (const int code : codes) t.entries[code] = app::pin_entry("1234", {}, 1);
                                 return true;
                               }),
              0);
  }
  std::string pin_dir() const { return platform::utf8_to_cp866(dir().string()) + "/"; }
  std::size_t pins() const { return app::read_pins(pin_dir()).table.entries.size(); }
  std::vector<std::string> protocols() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir()))
      if (e.path().extension() == ".PRT") names.push_back(e.path().filename().string());
    return names;
  }
};

// The child: the manager deletes the subject, killed before the file change ZUL_KILL_STEP
// of the deletion (its own directories named first, for the parent to remove).
TEST_F(SubjectDeletion, KillChild) {
  if (!in_child()) GTEST_SKIP() << "started by SubjectDeletion tests only";
  std::ofstream(dir() / "child-dirs") << h.program_dir().string() << '\n' << h.data_dir().string() << '\n';
  std::optional<platform::KillPoint> kill;
  std::optional<platform::KillPointScope> killing;
  auto& s = h.script();
  s.press("Down").press("Down").press("Enter").expect("1. География").press("F8");
  s.expect("Удалять предмет География?").act([&] {
    kill.emplace(std::stoul(harness::env_text("ZUL_KILL_STEP")));
    killing.emplace(*kill);
  });
  s.type("Д").expect_absent("География").press("Esc");
  s.press("Esc").expect("Подтвердите выход").press("Enter");
  run_on_dir("LAMPOR");
}

TEST_F(SubjectDeletion, KilledAnywhereItIsFinishedAtTheNextStart) {
  int killed = 0;
  for (std::size_t step = 1;; ++step) {
    SCOPED_TRACE("killed before change " + std::to_string(step));
    ASSERT_LT(step, 200u) << "the deletion never ran to its end";
    for (const auto& e : fs::directory_iterator(dir())) fs::remove_all(e.path());
    make_students();
    platform::ChildProcess manager = start_child("SubjectDeletion.KillChild", {{"ZUL_KILL_STEP", std::to_string(step)}});
    const platform::ChildExit end = manager.wait();
    std::ifstream child_dirs(dir() / "child-dirs");
    for (std::string p; std::getline(child_dirs, p);) fs::remove_all(p);
    fs::remove(dir() / "child-dirs");
    if (end.exited) {  // the deletion ran to its end before that change: every point is tried
      EXPECT_EQ(end.code, 0);
      break;
    }
    ASSERT_EQ(end.signal, SIGKILL);
    ++killed;

    h.script().press("Esc").expect("Подтвердите выход").press("Enter");
    run_on_dir("LAMPOR");
    int subjects = 0, students = 0;
    with_databases([&](app::Databases& d) {
      subjects = d.KAT.NUMRECL;
      students = d.PERS.NUMRECL;
    });
    if (subjects == 1) {
      EXPECT_EQ(students, 3);
      EXPECT_EQ(protocols().size(), 3u);
      EXPECT_EQ(pins(), 3u);
    } else {
      EXPECT_EQ(subjects, 0);
      EXPECT_EQ(students, 0);
      EXPECT_EQ(protocols(), std::vector<std::string>{});
      EXPECT_EQ(pins(), 0u) << "a deleted student's PIN is left for the next one of his code";
    }
    EXPECT_FALSE(fs::exists(dir() / "DELETE.FLG"));
  }
  EXPECT_GT(killed, 6) << "a kill between each student's record and his protocols";
}

TEST(DeletionMark, ReadsTheCodesAndPassesOverWhatIsNone) {
  const struct {
    std::vector<std::string> lines;
    std::optional<app::DeletionMark> mark;
  } cases[] = {
      {{"3", "12", " 7 ", "x", "0", "70000", "-4", ""}, app::DeletionMark{3, {12, 7}}},
      {{"0", "5"}, app::DeletionMark{0, {5}}},
      {{}, std::nullopt},
      {{"x", "5"}, std::nullopt},
      {{"99999999999999999999"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<app::DeletionMark> got = app::parse_deletion_mark(c.lines);
    ASSERT_EQ(got.has_value(), c.mark.has_value()) << testing::PrintToString(c.lines);
    if (got) {
      EXPECT_EQ(got->subject, c.mark->subject) << testing::PrintToString(c.lines);
      EXPECT_EQ(got->students, c.mark->students) << testing::PrintToString(c.lines);
    }
  }
}

}  // namespace
