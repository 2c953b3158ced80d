// A school day on real terminals, by keys only, on one data directory that starts empty: the
// teacher (mgrstart) installs a topic from a question file, makes a subject with that topic and
// one credit and reads its students from a list file; while his program runs, a testing station
// (teststart) tests one student; the teacher then reads the list afresh, finds the student's
// grades on his card, views and prints his protocol and prints the examination sheet.
#include <gtest/gtest.h>

#include <initializer_list>
#include <regex>
#include <string>

#include "platform/cp866.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

using tmux_test::file_text;
using tmux_test::quote;
using tmux_test::wait_until;

const fs::path kFixtures = fs::path(ZUL_FIXTURES_DIR) / "school_day";
const std::string kManager = "manager", kStation = "station";
const std::string kStudentsList = "Выберите студента для тестирования.";

// One question of the fixture's topic, how the student answers it, and the feedback he sees.
// The questions come in the drawn order with their variants shuffled, so each is found by its
// text and each variant by its own text.
enum class Answer { letter, letter_then_enter, typed };
struct Question {
  const char* text;
  Answer answer;
  const char* given;  // the variant's text, or what is typed
  const char* feedback;
};
// Right, right on a typed answer (other case, a leading blank), 1 of 2 right variants, wrong:
// (1 + 1 + 0.5 + 0) / 4 = 62.5, rounded to 63 %.
const Question kQuestions[] = {
    {"Столица России?", Answer::letter, "Москва", "Ответ правильный"},
    {"Самая длинная река Европы", Answer::typed, " волга", "Ответ правильный"},
    {"Какие реки впадают в Каспийское море?", Answer::letter_then_enter, "Волга", "Ответ неполный :1 из 2."},
    {"Какой город стоит на Неве?", Answer::letter, "Москва", "Ответ неправильный !"},
};

// The screen's line that holds `text`; empty when none does.
std::string line_with(const std::string& screen, const std::string& text) {
  const std::size_t at = screen.find(text);
  if (at == std::string::npos) return "";
  const std::size_t begin = screen.rfind('\n', at) + 1;  // npos + 1 is 0: the first line
  return screen.substr(begin, screen.find('\n', at) - begin);
}

// The letter (UTF-8) of the variant shown as "letter.  text" on the screen; empty when none.
std::string variant_letter(const std::string& screen, const std::string& text) {
  const std::size_t at = screen.find(".  " + text);
  if (at == std::string::npos || at < 2) return "";
  return screen.substr(at - 2, 2);  // the lower-case Cyrillic letters are two bytes in UTF-8
}

// What differs between two runs of the same day masked out of a printed sheet: its first line
// (the institution's name belongs to the installation) and the date in words on the totals'
// first line, with the blanks that pad it to its field.
std::string masked_sheet(const std::string& sheet) {
  const std::size_t first_end = sheet.find("\r\n");
  std::string out = "<учебное заведение>" + (first_end == std::string::npos ? "" : sheet.substr(first_end));
  static const std::regex kDate("На [0-9]{1,2} [^ ]+ [0-9]{4} года +");
  return std::regex_replace(out, kDate, "На <дата> ");
}

int occurrences(const std::string& s, const std::string& part) {
  int n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size())) ++n;
  return n;
}

std::string trimmed(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  std::size_t lead = 0;
  while (lead < s.size() && blank(s[lead])) ++lead;
  return s.substr(lead);
}

class SchoolDayE2E : public InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    printer_ = dir_ / "printer.txt";
  }

  // The launcher with the printer in a file and the reports in UTF-8.
  std::string printing_launcher(const char* which) const {
    return "ZUL_PRINTER=" + quote(printer_.string()) + " ZUL_PRINT_ENCODING=utf-8 " + launcher(which);
  }

  // Sends tmux key names to the pane and waits until the screen shows `expect`.
  bool press(const std::string& pane, const std::string& keys_, const std::string& expect) {
    keys(pane, keys_);
    return awaits(pane, expect);
  }
  // Types the text as it stands, then sends the key names (may be empty) and waits as above.
  bool type(const std::string& pane, const std::string& text, const std::string& keys_,
            const std::string& expect) {
    keys(pane, "-l " + quote(text));
    if (!keys_.empty()) keys(pane, keys_);
    return awaits(pane, expect);
  }
  // Fills a form's fields in order: each value typed, Enter to the next field.
  void fill(const std::string& pane, std::initializer_list<const char*> values) {
    for (const char* v : values) {
      keys(pane, "-l " + quote(v));
      keys(pane, "Enter");
    }
  }
  bool awaits(const std::string& pane, const std::string& expect) {
    if (shows(pane, expect)) return true;
    ADD_FAILURE() << "waited for \"" << expect << "\" on " << pane << ":\n" << screen(pane);
    return false;
  }
  // Sends key names and waits until the screen's text or colours change.
  bool press_and_redraw(const std::string& pane, const std::string& keys_) {
    const std::string before = capture(pane, true);
    keys(pane, keys_);
    if (wait_until([&] { return capture(pane, true) != before; })) return true;
    ADD_FAILURE() << "no change after " << keys_ << " on " << pane << ":\n" << screen(pane);
    return false;
  }
  // Esc to the main menu or the students list's way out, then the confirmed exit.
  void leave(const std::string& pane) {
    ASSERT_TRUE(press(pane, "Escape", "Подтвердите выход"));
    keys(pane, "Enter");
    EXPECT_EQ(exit_status(pane), 0) << screen(pane);
  }

  void install_topic();
  void make_subject();
  void import_students();
  void take_the_test();
  void answer(int k);
  void check_the_results();

  fs::path printer_;
};

// Topics → F3: the question file named in lower case.
void SchoolDayE2E::install_topic() {
  ASSERT_TRUE(press(kManager, "Enter", "С п и с о к   у с т а н о в л е н н ы х   т е м : 0"));
  ASSERT_TRUE(press(kManager, "F3", "Установка новой темы"));
  keys(kManager, "Down");  // the name stays empty: the file's title is taken
  ASSERT_TRUE(type(kManager, "rivers", "", "Файл вопросов:   rivers"));
  ASSERT_TRUE(press(kManager, "Enter", "Тема \"Реки и города России\" установлена."));
  EXPECT_TRUE(shows(kManager, "RIVERS.que найдено 4 вопроса.")) << screen(kManager);
  ASSERT_TRUE(press(kManager, "Enter", "т е м : 1"));
  EXPECT_NE(line_with(screen(kManager), "Реки и города России").find("RIVERS   ║   4"), std::string::npos)
      << screen(kManager);
  ASSERT_TRUE(press(kManager, "Escape", "Г Л А В Н О Е   М Е Н Ю"));
}

// Subjects → F3: the header (feedback on), the topic assigned, one credit; F2 saves.
void SchoolDayE2E::make_subject() {
  ASSERT_TRUE(press(kManager, "Down Down Enter", "С П И С О К   П Р Е Д М Е Т О В"));
  ASSERT_TRUE(press(kManager, "F3", "Возможные темы :1"));
  fill(kManager, {"География", "1", "Естествознание", "Г-11", "Иванова И.И.", "", "+"});
  ASSERT_TRUE(awaits(kManager, "Отклик на ответ:      +"));
  ASSERT_TRUE(press(kManager, "Tab", "╓ Название"));  // the available topics
  ASSERT_TRUE(press(kManager, "Enter", "Назначенные темы :1"));
  ASSERT_TRUE(press(kManager, "Tab Tab", "╔═══════════════════════════╗"));  // the credits
  fill(kManager, {"1", "Практика", "5"});
  ASSERT_TRUE(awaits(kManager, "Практика          5"));
  ASSERT_TRUE(press(kManager, "F2", "С П И С О К   П Р Е Д М Е Т О В"));
  EXPECT_NE(line_with(screen(kManager), "География").find("║ 1   ║1"), std::string::npos) << screen(kManager);
  ASSERT_TRUE(press(kManager, "Escape", "Г Л А В Н О Е   М Е Н Ю"));
}

// Students → F4 the subject → Alt-F3 the list file (CP866, one blank line, names in any case).
void SchoolDayE2E::import_students() {
  ASSERT_TRUE(press(kManager, "Down Enter", "С п и с о к   с т у д е н т о в (0)"));
  ASSERT_TRUE(press(kManager, "F4", "Зачетов"));
  ASSERT_TRUE(press(kManager, "Enter", "Студенты по предмету \"География\" :1 тема (0)"));
  ASSERT_TRUE(press(kManager, "M-F3", "Введите имя файла со списком:"));
  ASSERT_TRUE(type(kManager, "students.txt", "Enter", "Из файла students.txt прочитано 3 человека"));
  ASSERT_TRUE(press(kManager, "Enter", "(3)"));
  const std::string list = screen(kManager);
  for (const char* name : {"АНДРЕЕВ             │АА", "ПЕТРОВА             │МИ", "СИДОРОВ             │П "})
    EXPECT_NE(list.find(name), std::string::npos) << name << "\n" << list;
  // The credit scores of the file: 5 of 5 is "Отл", 4 of 5 (80 %) "Хор", none no grade.
  EXPECT_NE(line_with(list, "АНДРЕЕВ").find("Отл"), std::string::npos) << list;
  EXPECT_NE(line_with(list, "ПЕТРОВА").find("Хор"), std::string::npos) << list;
  EXPECT_EQ(line_with(list, "ПЕТРОВА").find("Уд"), std::string::npos) << list;
}

// The station beside the running manager: the second student of the list takes the test.
void SchoolDayE2E::take_the_test() {
  start(kStation, printing_launcher("teststart"));
  ASSERT_TRUE(awaits(kStation, kStudentsList));
  ASSERT_TRUE(press(kStation, "Down Enter", "Т Е С Т И Р О В А Н И Е"));
  ASSERT_NE(screen(kStation).find("ПЕТРОВА"), std::string::npos) << screen(kStation);
  ASSERT_TRUE(press(kStation, "Enter", "Будете сдавать тест ?"));
  EXPECT_TRUE(shows(kStation, "Здравствуйте, Мария Ивановна!")) << screen(kStation);
  EXPECT_TRUE(shows(kStation, "без ограничения времени.")) << screen(kStation);
  keys(kStation, "Enter");
  for (int k = 1; k <= 4; ++k) {
    answer(k);
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(press(kStation, "Enter", "Конец опроса."));
  EXPECT_TRUE(shows(kStation, "Результат: 63%")) << screen(kStation);
  // The card, stored at once: exam 63 % "Уд", credit 80 % "Хор", final (63 + 80) div 2 = 71 "Хор".
  ASSERT_TRUE(press(kStation, "Enter", "Итог        71   Хор"));
  const std::string card = screen(kStation);
  EXPECT_NE(card.find("Экзамен     63   Уд"), std::string::npos) << card;
  EXPECT_NE(card.find("Сдано тем    1"), std::string::npos) << card;
  EXPECT_TRUE(fs::exists(data_ / "0002-01.PRT")) << "the protocol of student 2 on topic 1";
  ASSERT_TRUE(press(kStation, "Escape", kStudentsList));
  leave(kStation);
}

// Question k of 4, whichever the draw put there, answered as kQuestions says.
void SchoolDayE2E::answer(int k) {
  ASSERT_TRUE(awaits(kStation, "(" + std::to_string(k) + " из 4)"));
  const std::string shown = screen(kStation);
  const Question* q = nullptr;
  for (const Question& candidate : kQuestions)
    if (shown.find(candidate.text) != std::string::npos) q = &candidate;
  ASSERT_NE(q, nullptr) << shown;
  if (q->answer == Answer::typed) {
    ASSERT_TRUE(awaits(kStation, "Введите ответ и нажмите Enter."));
    ASSERT_TRUE(type(kStation, q->given, "Enter", q->feedback));
  } else {
    const std::string letter = variant_letter(shown, q->given);
    ASSERT_FALSE(letter.empty()) << q->given << "\n" << shown;
    if (q->answer == Answer::letter) {
      ASSERT_TRUE(type(kStation, letter, "", q->feedback));
    } else {
      ASSERT_TRUE(press_and_redraw(kStation, "-l " + quote(letter)));  // only the mark's colour changes
      ASSERT_TRUE(press(kStation, "Enter", q->feedback));
    }
  }
  if (k < 4) keys(kStation, "Enter");
}

// The manager reads the list afresh, opens the student's card, views and prints the protocol
// (the printer is a file here), and prints the examination sheet into a file.
void SchoolDayE2E::check_the_results() {
  keys(kManager, "F2");
  ASSERT_TRUE(wait_until([&] {
    return line_with(screen(kManager), "ПЕТРОВА").find("Уд") != std::string::npos;
  })) << screen(kManager);
  EXPECT_EQ(occurrences(line_with(screen(kManager), "ПЕТРОВА"), "Хор"), 2) << screen(kManager);
  ASSERT_TRUE(press(kManager, "Down Enter", "Р Е Д А К Т И Р О В А Н И Е"));
  const std::string card = screen(kManager);
  EXPECT_NE(card.find("ПЕТРОВА"), std::string::npos) << card;
  EXPECT_NE(card.find("Итог        71   Хор"), std::string::npos) << card;

  ASSERT_TRUE(press(kManager, "Tab Tab F5", "Протокол тестирования"));
  const std::string protocol = screen(kManager);
  for (const char* line :
       {"ПЕТРОВА Мария Ивановна", "Реки и города России", "N   #Впр Рез-т  Ответ", "Результат: 63%"})
    EXPECT_NE(protocol.find(line), std::string::npos) << line << "\n" << protocol;
  keys(kManager, "F7");
  ASSERT_TRUE(wait_until([&] { return file_text(printer_).find("Результат: 63%") != std::string::npos; }))
      << file_text(printer_);
  const std::string printed = file_text(printer_);
  EXPECT_NE(printed.find("Протокол тестирования\r\nПЕТРОВА Мария Ивановна\r\n"), std::string::npos)
      << printed;
  ASSERT_TRUE(press(kManager, "Escape", "2Запись"));
  ASSERT_TRUE(press(kManager, "Escape", "Студенты по предмету"));

  ASSERT_TRUE(press(kManager, "F6", "Печать экзаменационной ведомости"));
  ASSERT_TRUE(type(kManager, "sheet.txt", "Enter", "Печатать неаттестованных"));
  ASSERT_TRUE(press(kManager, "Enter", "Данные выведены в файл"));
  const std::string sheet = file_text(dir_ / "sheet.txt");
  EXPECT_EQ(masked_sheet(sheet), file_text(kFixtures / "sheet.txt")) << sheet;
  const std::string nazv = file_text(program_dir() / "nazv");
  EXPECT_EQ(trimmed(sheet.substr(0, sheet.find('\n'))),
            trimmed(platform::cp866_to_utf8(nazv.substr(0, nazv.find('\n')))));
  ASSERT_TRUE(press(kManager, "Enter", "2Обновл"));
  ASSERT_TRUE(press(kManager, "Escape", "Г Л А В Н О Е   М Е Н Ю"));
  leave(kManager);
}

TEST_F(SchoolDayE2E, TopicSubjectStudentsTestAndSheetByKeys) {
  start(kManager, printing_launcher("mgrstart"));
  ASSERT_TRUE(awaits(kManager, "Г Л А В Н О Е   М Е Н Ю"));
  for (const char* made : {"QLS.DAT", "KAT.DAT", "PERS.DAT", "OC.DAT"})
    EXPECT_TRUE(fs::exists(data_ / made)) << made;
  // The teacher's files: the question file in the data directory, the list beside it.
  fs::copy_file(kFixtures / "RIVERS.que", data_ / "RIVERS.que");
  fs::copy_file(kFixtures / "students.txt", dir_ / "students.txt");

  install_topic();
  if (HasFatalFailure()) return;
  make_subject();
  if (HasFatalFailure()) return;
  import_students();
  if (HasFatalFailure()) return;
  take_the_test();
  if (HasFatalFailure()) return;
  check_the_results();
}

}  // namespace
}  // namespace e2e
