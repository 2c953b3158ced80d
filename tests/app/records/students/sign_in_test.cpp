// Student sign-in at a testing station, and the station's list without results: with
// SIGNIN.FLG in the data directory a card opens only with the student's own PIN, a wrong one is
// refused with a pause that grows and outlasts a restart of the station; without it the card
// opens as before. The manager makes the PINs and prints them on slips (Alt-P).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "app/records/students/pin_file.h"
#include "app/records/students/sign_in.h"
#include "tests/app/program_data_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;
using app_test::cp;
const std::regex kSlip("Код студента: (\\d{4})\\s+PIN-код: (\\d{4})");

class SignIn : public app_test::ProgramDataTest {
 protected:
  // The topic «Реки» in a subject; АНДРЕЕВ (graded: exam "Хор", final "Отл"), БОРИСОВ and
  // ВАСИЛЬЕВ, all of it.
  void SetUp() override {
    with_databases([&](app::Databases& d) {
      const int topic = data::add_river_topic(d, h.data_dir());
      const int subject = data::add_subject(d, {"География", {{topic, 1}}});
      for (const char* name : {"АНДРЕЕВ", "БОРИСОВ", "ВАСИЛЬЕВ"})
        codes_.push_back(data::add_student(d, {name, "Иван", "", subject, {}, {}, name == std::string("АНДРЕЕВ") ? "Отл" : ""}));
      ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, codes_[0])));
      d.pers_vars.B.put(d.PERS, data::cp("Хор"));
      ASSERT_TRUE(db::PUTC_RECORD(d.PERS));
    });
  }
  std::string dir() const { return cp(h.data_dir()) + "/"; }
  void sign_in_on() { std::ofstream(h.data_dir() / "SIGNIN.FLG"); }
  void give_pin(int student, const std::string& pin) {
    ASSERT_EQ(app::update_pins(dir(),
                               [&](app::PinTable& t) {
                                 t.entries[codes_[static_cast<std::size_t>(student)]] =
                                     app::pin_entry(pin, app::PinSalt{1, 2, 3}, 10);
                                 return true;
                               }),
              0);
  }
  app::PinEntry entry(int student) {
    return app::read_pins(dir()).table.entries.at(codes_[static_cast<std::size_t>(student)]);
  }
  void leave_station() { h.script().press("Esc").expect("Подтвердите выход").press("Enter"); }
  std::vector<int> codes_;
};

TEST_F(SignIn, RightPinOpensTheCardAndWrongOnesWaitAPauseThatGrowsAndOutlastsARestart) {
  sign_in_on();
  give_pin(0, "1234");
  auto& s = h.script();
  s.expect("АНДРЕЕВ").press("Enter").expect("Студент: АНДРЕЕВ Иван").expect("PIN-код: ____");
  s.type("1111").expect("PIN-код: ****").press("Enter");
  s.expect("Неверный PIN-код. Следующая попытка - через 5 с.").press("Enter");
  // At once again: the form does not even open.
  s.expect("Выберите студента для тестирования.").press("Enter");
  s.expect("Неверных попыток ввода PIN-кода: 1. Следующая попытка - через 5 с.").press("Enter");
  s.advance_ms(3000).press("Enter").expect("Следующая попытка - через 2 с.").press("Enter");
  leave_station();
  run(args("DUNKEL"));
  EXPECT_EQ(entry(0).wrong_tries, 1u);

  // The station started again goes on with the same pause.
  s.press("Enter").expect("Следующая попытка - через 2 с.").press("Enter");
  s.advance_ms(2000).press("Enter").type("2222").press("Enter");
  s.expect("Неверный PIN-код. Следующая попытка - через 10 с.").press("Enter");
  s.advance_ms(10000).press("Enter").type("1234").press("Enter");
  s.expect(" Т Е С Т И Р О В А Н И Е").expect("Реки").press("Esc");
  leave_station();
  run(args("DUNKEL"));
  EXPECT_EQ(entry(0).wrong_tries, 0u);
}

TEST_F(SignIn, AnotherStudentsCardNeedsHisOwnPinAndAStudentWithoutOneAsksTheTeacher) {
  sign_in_on();
  give_pin(0, "1234");
  give_pin(1, "5678");
  auto& s = h.script();
  s.press("Down").press("Enter").expect("Студент: БОРИСОВ Иван").type("1234").press("Enter");
  s.expect("Неверный PIN-код.").press("Enter");
  s.expect_absent(" Т Е С Т И Р О В А Н И Е");
  // Esc in the form: back to the list, nothing counted.
  s.press("Up").press("Enter").expect("Студент: АНДРЕЕВ Иван").type("12").press("Esc");
  s.press("Down").press("Down").press("Enter");
  s.expect("У студента ВАСИЛЬЕВ Иван нет PIN-кода. Обратитесь к преподавателю.").press("Enter");
  s.expect_absent(" Т Е С Т И Р О В А Н И Е");
  leave_station();
  run(args("DUNKEL"));
  EXPECT_EQ(entry(1).wrong_tries, 1u);
  EXPECT_EQ(entry(0).wrong_tries, 0u);
}

TEST_F(SignIn, OffTheCardOpensAsBeforeWhateverPinsThereAre) {
  give_pin(0, "1234");
  auto& s = h.script();
  s.press("Enter").expect(" Т Е С Т И Р О В А Н И Е").expect_absent("PIN-код").press("Esc");
  leave_station();
  run(args("DUNKEL"));
}

// The station's list shows no grades and no passed topics, of anyone, and offers no order by
// final grade; the manager's shows them. The student sees his own in his card.
TEST_F(SignIn, TheStationsListShowsNobodysResults) {
  auto& s = h.script();
  s.expect("Выберите студента для тестирования.").expect("Фамилия").expect_absent("Итог").expect_absent("Отл");
  s.expect_at(2, 3, "╔═════════════════════╤═══╤═════════════════════╤═════╗");
  s.expect_at(4, 3, "╓─────────────────────┼───┼─────────────────────┼─────╖");
  s.expect_absent("Хор").expect_absent("сд.");
  s.press("Left").expect_absent("Отл").press("Left").expect_absent("Отл");
  // One subject's students: the names alone.
  s.press("F4").expect("Предмет").press("Enter").expect("Спец. \"География\"");
  s.expect_at(2, 15, "╔═════════════════════╤════╗").expect_at(4, 15, "╓─────────────────────┼────╖");
  s.expect_absent("Отл").press("Right").expect_absent("Отл").press("Enter");
  s.expect(" Т Е С Т И Р О В А Н И Е").expect("Отл").press("Esc");
  leave_station();
  run(args("DUNKEL"));
  s.press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (3)").expect("Итог").expect("Отл").expect("Хор").press("Esc");
  s.press("Esc").expect("Подтвердите выход").press("Enter");
  run(args("LAMPOR"));
}

// The slips' file named where others write too (/tmp): a link or a file a student put at the
// name beforehand gets no PIN; the slips file made is the teacher's alone.
TEST_F(SignIn, SlipsGoIntoNoFileOrLinkPlantedAtTheirName) {
  const platform::Key alt_p = harness::key_named("Alt-P").value();
  const fs::path dir = h.data_dir().parent_path();
  std::ofstream(dir / "his.txt") << "his";
  fs::create_symlink(dir / "his.txt", dir / "slips.txt");
  auto& s = h.script();
  s.press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (3)").press(alt_p).press("Enter");
  s.expect("Файл для PIN-кодов (пусто - на принтер)").type((dir / "slips.txt").string()).press("Enter");
  s.expect("Ссылка или канал вместо файла").press("Right").press("Enter");
  s.expect("PIN-коды не выданы").press("Enter");
  s.press(alt_p).press("Enter").type((dir / "own.txt").string()).press("Enter");
  s.expect("Данные выведены в файл").press("Enter");
  s.press("Esc").press("Esc").expect("Подтвердите выход").press("Enter");
  run(args("LAMPOR"));
  std::stringstream his;
  his << std::ifstream(dir / "his.txt").rdbuf();
  EXPECT_EQ(his.str(), "his");
  EXPECT_EQ(fs::status(dir / "own.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// The manager's slips: a PIN for the student under the cursor into a file, then new ones for
// the whole list on the printer, replacing his after the question; the PIN printed is the one
// that signs in. A printout given up leaves the PINs as they were.
TEST_F(SignIn, ManagerPrintsPinsOnSlipsAndTheyAreStoredOnlyAsKeys) {
  const platform::Key alt_p = harness::key_named("Alt-P").value();
  const fs::path slips = h.data_dir().parent_path() / "slips.txt";
  auto& s = h.script();
  s.press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (3)").press(alt_p);
  s.expect("PIN-коды").expect("Новый PIN-код: АНДРЕЕВ Иван").expect("Новые PIN-коды всем студентам списка (3)");
  s.expect("Вход по PIN-коду: включить").press("Enter");
  s.expect("Файл для PIN-кодов (пусто - на принтер)").type(slips.string()).press("Enter");
  s.expect("Данные выведены в файл").press("Enter");
  // All three, on the printer; АНДРЕЕВ had one.
  s.press(alt_p).press("Down").press("Enter");
  s.expect("PIN-код уже есть у студентов: 1. Новые заменят прежние. Выдать новые").type("Д");
  s.expect("Файл для PIN-кодов").press("Ctrl-Backspace").press("Enter");
  // Given up: the old ones stay.
  s.press(alt_p).press("Down").press("Enter").type("Д").press("Esc");
  s.expect("PIN-коды не выданы: печать не закончена. Прежние PIN-коды действуют.").press("Enter");
  // Sign-in turned on.
  s.press(alt_p).press("Down").press("Down").press("Enter").expect("Вход по PIN-коду включен").press("Enter");
  s.press(alt_p).expect("Вход по PIN-коду: выключить").press("Esc");
  s.press("Esc").press("Esc").expect("Подтвердите выход").press("Enter");
  run(args("LAMPOR"));
  EXPECT_TRUE(fs::exists(h.data_dir() / "SIGNIN.FLG"));

  std::stringstream in;
  in << std::ifstream(slips).rdbuf();
  const std::string file = in.str();
  EXPECT_NE(file.find("Студент: АНДРЕЕВ Иван"), std::string::npos) << file;
  EXPECT_NE(file.find("Предмет: География"), std::string::npos);
  EXPECT_NE(file.find("- - - - -"), std::string::npos);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(file, m, kSlip));
  EXPECT_EQ(std::stoi(m[1]), codes_[0]);
  const std::string first_pin = m[2];

  ASSERT_EQ(h.printer().jobs.size(), 1u);
  const std::string job = h.printer().jobs[0];
  std::map<int, std::string> printed;
  for (std::sregex_iterator i(job.begin(), job.end(), kSlip), end; i != end; ++i)
    printed[std::stoi((*i)[1])] = (*i)[2];
  ASSERT_EQ(printed.size(), 3u) << job;
  for (std::size_t i = 0; i < codes_.size(); ++i) {
    const app::PinEntry e = entry(static_cast<int>(i));
    EXPECT_TRUE(app::pin_matches(e, printed[codes_[i]])) << i;
    EXPECT_EQ(e.iterations, app::kPinIterations);
  }
  if (printed[codes_[0]] != first_pin) {
    EXPECT_FALSE(app::pin_matches(entry(0), first_pin)) << "replaced";
  }
  std::stringstream keys;
  keys << std::ifstream(h.data_dir() / "PINS.KEY").rdbuf();
  for (const auto& [code, pin] : printed) EXPECT_EQ(keys.str().find(" " + pin + " "), std::string::npos);

  // The slip's PIN signs him in at a station.
  s.press("Enter").type(printed[codes_[0]]).press("Enter").expect(" Т Е С Т И Р О В А Н И Е").press("Esc");
  leave_station();
  run(args("DUNKEL"));
}

// A PIN file that cannot be read (here a directory in its place) gives no PINs: the manager
// prints no slips whose PINs could not be stored, and a station opens no card.
TEST_F(SignIn, UnreadablePinFileGivesNoSlipsAndOpensNoCard) {
  fs::create_directory(h.data_dir() / "PINS.KEY");
  sign_in_on();
  auto& s = h.script();
  s.press("Enter").expect("Файл PIN-кодов не читается:").expect("преподавателю.").press("Enter");
  s.expect_absent(" Т Е С Т И Р О В А Н И Е");
  leave_station();
  run(args("DUNKEL"));
  s.press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (3)").press(harness::key_named("Alt-P").value()).press("Enter");
  s.expect("PIN-коды не выданы: файл PIN-кодов не читается").press("Enter");
  s.press("Esc").press("Esc").expect("Подтвердите выход").press("Enter");
  run(args("LAMPOR"));
  EXPECT_TRUE(h.printer().jobs.empty());
}

// A deleted student's PIN goes with him: his code passes to the next student added.
TEST_F(SignIn, DeletedStudentsPinGoes) {
  give_pin(0, "1234");
  give_pin(1, "5678");
  auto& s = h.script();
  s.press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (3)").press("F8").expect("Удалять студента АНДРЕЕВ И?").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в (2)").press("Esc");
  s.press("Esc").expect("Подтвердите выход").press("Enter");
  run(args("LAMPOR"));
  const app::PinTable t = app::read_pins(dir()).table;
  EXPECT_EQ(t.entries.count(codes_[0]), 0u);
  EXPECT_EQ(t.entries.count(codes_[1]), 1u);
}

}  // namespace
