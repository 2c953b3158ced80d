// A subject's deletion marks itself as under way (DELETE.FLG): the manager killed in the
// middle of it, or between a student's record and his protocols, has it finished at his next
// start, the subject, its students and every protocol of theirs gone, and the mark with them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/records/pending_deletion.h"
#include "platform/files.h"
#include "tests/app/one_question_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;

class SubjectDeletion : public app_test::OneQuestionTest {
 protected:
  // The subject's students, each with his protocol of the topic.
  std::vector<int> make_students() {
    const std::vector<int> students = make_data({"АНДРЕЕВ", "БОРИСОВ", "ВАСИЛЬЕВ"});
    for (const int code : students) std::ofstream(protocol(code)) << "protocol\r\n";
    return students;
  }
  static std::vector<std::string> protocols_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".PRT") names.push_back(e.path().filename().string());
    return names;
  }
  // The next start of the manager, left at once; then nothing of the subject is left.
  void expect_finished_at_the_next_start() {
    h.script().press("Esc").expect("Подтвердите выход").press("Enter");
    run_on_dir("LAMPOR");
    with_databases([](app::Databases& d) {
      EXPECT_EQ(d.KAT.NUMRECL, 0);
      EXPECT_EQ(d.PERS.NUMRECL, 0);
    });
    EXPECT_EQ(protocols_in(dir()), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(dir() / "DELETE.FLG"));
  }
};

// The child: the manager deletes the subject and is stopped waiting for the second student
// (held by the parent), the first one deleted; it stays there until the parent kills it.
TEST_F(SubjectDeletion, KillChild) {
  if (!in_child()) GTEST_SKIP() << "started by SubjectDeletion tests only";
  auto& s = h.script();
  s.press("Down").press("Down").press("Enter").expect("География").press("F8");
  s.expect("Удалять предмет География?").type("Д");
  s.expect("БОРИСОВ").expect("Жду освобождения");
  s.act([this] {
    std::ofstream(dir() / "halfway") << h.program_dir().string() << '\n' << h.data_dir().string() << '\n';
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  });
  run_on_dir("LAMPOR");
}

TEST_F(SubjectDeletion, KilledSubjectDeletionIsFinishedAtTheNextStart) {
  const std::vector<int> students = make_students();
  {
    platform::File test_flag;  // the second student's card open at a testing station
    ASSERT_EQ(test_flag.create((dir() / "test.FLG").string()), 0);
    ASSERT_EQ(test_flag.lock(static_cast<std::uint32_t>(students[1]), 1), 0);
    platform::ChildProcess manager = start_child("SubjectDeletion.KillChild");
    ASSERT_TRUE(harness::wait_for_file(dir() / "halfway"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the file written whole
    manager.kill_at_once();
    std::ifstream left(dir() / "halfway");
    for (std::string p; std::getline(left, p);) fs::remove_all(p);
  }
  ASSERT_FALSE(fs::exists(protocol(students[0]))) << "the first student was deleted before the kill";
  ASSERT_TRUE(fs::exists(dir() / "DELETE.FLG"));
  expect_finished_at_the_next_start();
}

// What a kill between the first student's record and his protocols leaves: the record gone,
// the protocols there, the mark of the deletion.
TEST_F(SubjectDeletion, ProtocolsOfAStudentDeletedBeforeTheKillAreErasedAtTheNextStart) {
  const std::vector<int> students = make_students();
  with_databases([&](app::Databases& d) {
    ASSERT_TRUE(db::DELETE_RECORD(d.PERS, data::position_of(d.PERS, students[0])));
  });
  std::ofstream(dir() / "DELETE.FLG", std::ios::binary)
      << subject_ << "\r\n" << students[0] << "\r\n" << students[1] << "\r\n" << students[2] << "\r\n";
  expect_finished_at_the_next_start();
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
