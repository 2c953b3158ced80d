// The whole manager program deleting a topic and installing another, which takes the freed
// code: the deleted topic leaves its subjects, every student's result on it goes and his
// grades are computed again, and its protocols are kept under names no topic takes. A
// student held at a station is waited for; giving up keeps the topic.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/databases.h"
#include "app/testing/grades.h"
#include "db/records.h"
#include "support/file_access.h"
#include "support/locking.h"
#include "tests/app/program_data_fixture.h"
#include "tests/app/records_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;
using app_test::SlotSpec;

constexpr std::uint16_t kDay = (126 << 9) | (12 << 5) | 29;  // 29.12.26
constexpr const char* kTopicsTitle = "С п и с о к   у с т а н о в л е н н ы х   т е м : ";

class TopicDeletion : public app_test::ProgramDataTest {
 protected:
  TopicDeletion() {
    with_databases([this](app::Databases& d) {
      algorithms_ = data::add_topic(d, "Алгоритмы");
      history_ = data::add_topic(d, "История");
      mechanics_ = data::add_topic(d, "Механика");
      informatics_ = data::add_subject(d, {"Информатика", {algorithms_, history_}});
      const int physics = data::add_subject(d, {"Физика", {mechanics_}});
      ivanov_ = data::add_student(
          d, {"ИВАНОВ", "Иван", "", informatics_, {{algorithms_, 100, kDay}, {history_, 60, kDay}}});
      petrov_ = data::add_student(d, {"ПЕТРОВ", "Пётр", "", informatics_, {{0, 0, 0}, {history_, 80, kDay}}});
      // A result left from a subject he had before: his slot still names the topic.
      kozlov_ = data::add_student(
          d, {"КОЗЛОВ", "Кирилл", "", physics, {{mechanics_, 90, kDay}, {algorithms_, 70, kDay}}});
    });
    for (const auto& [name, text] :
         {std::pair{"0001-01.PRT", "ИВАНОВ Алгоритмы"}, std::pair{"0001-02.PRT", "ИВАНОВ История"},
          std::pair{"0003-01.PRT", "КОЗЛОВ Алгоритмы"}})
      std::ofstream(h.data_dir() / name, std::ios::binary) << app_test::cp(std::string(text));
    fs::copy_file(fs::path(ZUL_FIXTURES_DIR) / "questions" / "clean.que", h.data_dir() / "clean.que");
  }

  // The student's slots, read from the file.
  static std::vector<SlotSpec> slots_of(app::Databases& d, int student) {
    EXPECT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, student)));
    std::vector<SlotSpec> slots;
    for (std::size_t i = 0; i < app::kMaxSubjectTopics; ++i)
      if (const int code = d.pers_vars.PTC[i].get(d.PERS); code != 0)
        slots.push_back({code, d.pers_vars.PTR[i].get(d.PERS), d.pers_vars.PTD[i].get(d.PERS)});
    return slots;
  }
  static std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return platform::cp866_to_utf8(std::string(std::istreambuf_iterator<char>(in), {}));
  }

  // From the main menu: the topics list, "Алгоритмы" (the first by name) deleted.
  void delete_algorithms() {
    auto& s = h.script();
    s.press("Enter").expect(std::string(kTopicsTitle) + "3").press("F8");
    s.expect("Удалять тему Алгоритмы?").press("Enter");
  }
  void leave_program() {
    h.script().expect("Г Л А В Н О Е   М Е Н Ю").press("Esc").expect("Подтвердите выход").press("Enter");
    EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
  }

  int algorithms_ = 0, history_ = 0, mechanics_ = 0, informatics_ = 0;
  int ivanov_ = 0, petrov_ = 0, kozlov_ = 0;
};

TEST_F(TopicDeletion, TheNextTopicInItsCodeInheritsNoResultNoProtocolNoGrade) {
  // A test of the topic broken off, and one of another topic.
  std::ofstream(h.data_dir() / "0003-01.RUN") << "state";
  std::ofstream(h.data_dir() / "0001-02.RUN") << "state";
  delete_algorithms();
  auto& s = h.script();
  s.expect(std::string(kTopicsTitle) + "2").press("F3").expect("Установка новой темы");
  s.press("Tab").type("clean").press("Enter").expect("установлена").press("Enter");
  s.expect(std::string(kTopicsTitle) + "3").press("Esc");
  leave_program();

  with_databases([&](app::Databases& d) {
    ASSERT_TRUE(db::GET_RECORD(d.QLS, data::position_of(d.QLS, algorithms_)));
    ASSERT_EQ(data::utf(d.qls_vars.SN.get(d.QLS)), "География: столицы и реки") << "the code was reused";

    ASSERT_TRUE(db::GET_RECORD(d.KAT, data::position_of(d.KAT, informatics_)));
    EXPECT_EQ(d.kat_vars.KKT.get(d.KAT), 1);
    EXPECT_EQ(d.kat_vars.KTC[0].get(d.KAT), history_);

    EXPECT_EQ(slots_of(d, ivanov_), (std::vector<SlotSpec>{{history_, 60, kDay}}));
    EXPECT_EQ(d.pers_vars.PS.get(d.PERS), 1);
    EXPECT_EQ(d.pers_vars.PE.get(d.PERS), 60);
    EXPECT_EQ(d.pers_vars.B.get(d.PERS), app::GRADE_TEXT(60));
    // His one result is now the whole exam.
    EXPECT_EQ(slots_of(d, petrov_), (std::vector<SlotSpec>{{history_, 80, kDay}}));
    EXPECT_EQ(d.pers_vars.PE.get(d.PERS), 80);
    EXPECT_EQ(d.pers_vars.B.get(d.PERS), app::GRADE_TEXT(80));
    EXPECT_EQ(slots_of(d, kozlov_), (std::vector<SlotSpec>{{mechanics_, 90, kDay}}));
  });

  const fs::path dir = h.data_dir();
  EXPECT_FALSE(fs::exists(dir / "0001-01.PRT"));
  EXPECT_FALSE(fs::exists(dir / "0003-01.PRT"));
  EXPECT_EQ(file_text(dir / "T1-PRT" / "0001-01.PRT"), "ИВАНОВ Алгоритмы");
  EXPECT_EQ(file_text(dir / "T1-PRT" / "0003-01.PRT"), "КОЗЛОВ Алгоритмы");
  EXPECT_EQ(file_text(dir / "0001-02.PRT"), "ИВАНОВ История");
  EXPECT_FALSE(fs::exists(dir / "0003-01.RUN")) << "the next topic of the code would go on with it";
  EXPECT_TRUE(fs::exists(dir / "0001-02.RUN"));
}

// A protocol kept by an earlier deletion of a topic of the same question file stays; the
// later one takes a numbered name beside it.
TEST_F(TopicDeletion, AKeptProtocolOfTheSameNameIsNotReplaced) {
  fs::create_directory(h.data_dir() / "T1-PRT");
  std::ofstream(h.data_dir() / "T1-PRT" / "0001-01.PRT") << "earlier";
  delete_algorithms();
  h.script().expect(std::string(kTopicsTitle) + "2").press("Esc");
  leave_program();
  EXPECT_EQ(file_text(h.data_dir() / "T1-PRT" / "0001-01.PRT"), "earlier");
  EXPECT_EQ(file_text(h.data_dir() / "T1-PRT" / "0001-01-2.PRT"), "ИВАНОВ Алгоритмы");
}

// ИВАНОВ's card is open at a testing station: the deletion waits for him; Esc gives up, and
// the topic stays (taken out of its subject), with his result and its protocol.
TEST_F(TopicDeletion, AStudentHeldAtAStationIsWaitedForAndGivingUpKeepsTheTopic) {
  std::ofstream(h.data_dir() / "test.FLG");
  support::DosFile station;
  ASSERT_TRUE(support::TRY_RESET_FILE(station, app_test::cp(h.data_dir() / "test.FLG"), 1));
  ASSERT_TRUE(support::LOCK_FILE_RANGE(station, static_cast<std::uint32_t>(ivanov_), 1));
  delete_algorithms();
  auto& s = h.script();
  s.expect("Запись ИВАНОВ И заблокирована").expect("Жду освобождения").advance_ms(500);
  s.expect("Жду освобождения").press("Esc");
  s.expect("Тема исключена из предметов, но не удалена. Удалите ее снова").press("Enter");
  s.expect(std::string(kTopicsTitle) + "3").expect("Алгоритмы").press("Esc");
  s.expect("Повторить ?").press("Esc");  // the recalculation passes him over
  leave_program();

  with_databases([&](app::Databases& d) {
    EXPECT_EQ(d.QLS.NUMRECL, 3);
    ASSERT_TRUE(db::GET_RECORD(d.KAT, data::position_of(d.KAT, informatics_)));
    EXPECT_EQ(d.kat_vars.KKT.get(d.KAT), 1);
    EXPECT_EQ(slots_of(d, ivanov_), (std::vector<SlotSpec>{{algorithms_, 100, kDay}, {history_, 60, kDay}}));
  });
  EXPECT_EQ(file_text(h.data_dir() / "0001-01.PRT"), "ИВАНОВ Алгоритмы");
}

}  // namespace
