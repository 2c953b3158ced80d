// A full disk (here the file-size limit of a child process running the whole program): a
// refused store of a card or of a result is said with the system's reason and the card stays
// open with all it holds, to be stored once there is room; a test whose protocol cannot be
// written does not take place, and the station goes on. Nothing ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/dates.h"
#include "tests/app/one_question_fixture.h"
#include "tests/harness/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using app_test::SlotSpec;

constexpr int kSkipped = 77;  // the child's exit code when the system refuses the limit
constexpr const char* kNoRoom = "(39) Нет места на диске";

class FullDisk : public app_test::OneQuestionTest {
 protected:
  // The child's program run with no file growing past `bytes`.
  void run_without_room(const std::string& key, std::uintmax_t bytes) {
    if (!harness::limit_file_size(bytes)) std::_Exit(kSkipped);
    run_on_dir(key);
  }
  static void make_room() { ASSERT_TRUE(harness::lift_file_size_limit()); }

  // Runs the child entry on this directory; false when the system has no file-size limit.
  bool child_passes(const std::string& entry) {
    platform::ChildProcess child = start_child(entry);
    const platform::ChildExit end = child.wait();
    EXPECT_TRUE(end.exited);
    if (end.exited && end.code == kSkipped) return false;
    EXPECT_EQ(end.code, 0) << "the child's checks failed";
    return true;
  }
  std::vector<std::string> surnames() {
    std::vector<std::string> names;
    with_databases([&](app::Databases& d) {
      for (int p = 1; p <= d.PERS.NUMRECL; ++p) {
        EXPECT_TRUE(db::GET_RECORD(d.PERS, p));
        names.push_back(app_test::records_data::utf(d.pers_vars.P3.get(d.PERS)));
      }
    });
    return names;
  }
};

// The manager adds a student: PERS.DAT may not grow.
TEST_F(FullDisk, NewCardChild) {
  if (!in_child()) GTEST_SKIP() << "started by FullDisk tests only";
  auto& s = h.script();
  s.press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (1)").press("F3");
  s.expect("В В О Д").type("Петров").press("F4").expect("Выберите предмет").press("Enter");
  s.press("F2").expect("Карточка не записана: ").expect(kNoRoom).press("Enter");
  s.expect("В В О Д").expect("ПЕТРОВ").expect("География");  // the card as typed, still open
  s.act(make_room).press("F2");
  s.expect("С п и с о к   с т у д е н т о в (2)").expect("ПЕТРОВ").press("Esc");
  s.press("Esc").expect("Подтвердите выход").press("Enter");
  run_without_room("LAMPOR", fs::file_size(dir() / "PERS.DAT"));
}

TEST_F(FullDisk, NewCardStaysOpenUntilThereIsRoom) {
  make_data({"ИВАНОВ"});
  if (!child_passes("FullDisk.NewCardChild")) GTEST_SKIP() << "no file-size limit on this system";
  EXPECT_EQ(surnames(), (std::vector<std::string>{"ИВАНОВ", "ПЕТРОВ"}));
}

// The manager adds a subject: KAT.DAT may not grow.
TEST_F(FullDisk, NewSubjectChild) {
  if (!in_child()) GTEST_SKIP() << "started by FullDisk tests only";
  auto& s = h.script();
  s.press("Down").press("Down").press("Enter").expect("1. География").press("F3");
  s.type("Астрономия").press("F2").expect("Карточка не записана: ").expect(kNoRoom).press("Enter");
  s.expect("Астрономия").act(make_room).press("F2");
  s.expect("1. Астрономия").expect("2. География").press("Esc");
  s.press("Esc").expect("Подтвердите выход").press("Enter");
  run_without_room("LAMPOR", fs::file_size(dir() / "KAT.DAT"));
}

TEST_F(FullDisk, NewSubjectCardStaysOpenUntilThereIsRoom) {
  make_data({"ИВАНОВ"});
  if (!child_passes("FullDisk.NewSubjectChild")) GTEST_SKIP() << "no file-size limit on this system";
  with_databases([](app::Databases& d) { EXPECT_EQ(d.KAT.NUMRECL, 2); });
}

// A student starts a test: not a byte of his protocol fits.
TEST_F(FullDisk, TestStartChild) {
  if (!in_child()) GTEST_SKIP() << "started by FullDisk tests only";
  auto& s = h.script();
  s.expect("Выберите студента для тестирования.").press("Enter");
  s.expect("Выберите несданную тему").press("Enter");
  s.expect("Будете сдавать тест ?").press("Enter");
  s.expect("Тест невозможен: не записывается протокол").expect(kNoRoom).press("Enter");
  s.expect("Т Е С Т И Р О В А Н И Е").expect("Выберите несданную тему").press("Esc");
  s.expect("Выберите студента для тестирования.").press("Esc").expect("Подтвердите выход").press("Enter");
  run_without_room("DUNKEL", 16);
}

TEST_F(FullDisk, TestWithoutRoomForItsProtocolDoesNotTakePlace) {
  const int student = make_data({"ИВАНОВ"})[0];
  if (!child_passes("FullDisk.TestStartChild")) GTEST_SKIP() << "no file-size limit on this system";
  EXPECT_FALSE(fs::exists(protocol(student)));
  EXPECT_EQ(stored_slot(student), SlotSpec{});
}

// A student's result, to be stored in a record that crosses a page of PERS.DAT (so through the
// journal, which cannot grow): refused at the end of the test and again on leaving the card,
// stored once there is room.
TEST_F(FullDisk, ResultStoreChild) {
  if (!in_child()) GTEST_SKIP() << "started by FullDisk tests only";
  auto& s = h.script();
  s.expect("Выберите студента для тестирования.").press("Ctrl-End").press("Enter");
  s.expect("ЯКОВЛЕВ").expect("Выберите несданную тему").press("Enter");
  s.expect("Будете сдавать тест ?").press("Enter");
  s.expect("Самая длинная река России.").type("Лена").press("Enter");
  s.expect("Карточка не записана: ").expect(kNoRoom).press("Enter");
  s.expect("Конец опроса.").expect("Результат: 100%").press("Enter");
  s.expect("Т Е С Т И Р О В А Н И Е").expect("100").press("Esc");
  s.expect("Карточка не записана: ").press("Enter");
  s.expect("Т Е С Т И Р О В А Н И Е").expect("100");
  s.act(make_room).press("Esc");
  s.expect("Выберите студента для тестирования.").press("Esc").expect("Подтвердите выход").press("Enter");
  run_without_room("DUNKEL", 200);
}

TEST_F(FullDisk, RefusedResultStaysOnTheOpenCardUntilThereIsRoom) {
  std::vector<std::string> names;
  for (int i = 1; i <= 30; ++i) names.push_back("АНДРЕЕВ" + std::to_string(100 + i));
  names.push_back("ЯКОВЛЕВ");  // the 31st record, across the first page boundary of PERS.DAT
  const int student = make_data(names).back();
  ASSERT_EQ(platform::page_size(), 4096u) << "the records are laid out for 4,096-byte pages";
  if (!child_passes("FullDisk.ResultStoreChild")) GTEST_SKIP() << "no file-size limit on this system";
  EXPECT_EQ(stored_slot(student), (SlotSpec{topic_, 100, support::TODAY(h.clock())}));
  EXPECT_EQ(fs::file_size(dir() / "PERS.JRN"), 0u);
}

}  // namespace
