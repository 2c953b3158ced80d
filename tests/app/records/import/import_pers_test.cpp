// Importing a student list file into the subject of the filter: the form and its warnings,
// the students stored, the duplicate question, the stops, the summary, the order restored.
#include "app/records/import/import_pers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "app/records/import/list_store.h"
#include "app/records/students/student_filter.h"
#include "db/index.h"
#include "support/print.h"
#include "support/runtime.h"
#include "tests/app/cp1251_text.h"
#include "tests/app/records_fixture.h"
#include "ui/print_output.h"

namespace app_test {
namespace {

// A stored student as one text: surname|first name|patronymic|initials|subject|scores (UTF-8).
std::string row_of(app::Databases& d) {
  const app::PersVars& v = d.pers_vars;
  std::string scores;
  for (const db::IntVar& z : v.PZ) scores += (scores.empty() ? "" : " ") + std::to_string(z.get(d.PERS));
  return platform::cp866_to_utf8(v.P3.get(d.PERS) + "|" + v.P4.get(d.PERS) + "|" + v.P5.get(d.PERS) + "|" +
                                 v.P6.get(d.PERS)) +
         "|" + std::to_string(v.PCK.get(d.PERS)) + "|" + scores;
}

class ImportPers : public RecordsTest {
 protected:
  ImportPers() {
    physics_ = add_subject({"Физика", {}, {{"Лаб", 10, 1}, {"Реф", 10, 1}, {"Доп", 10, 1}}});
    history_ = add_subject({"История", {}});
    app::SET_KAT_FILTER(physics_);
  }

  // The list file (bytes as given) named in SERV, as the form shows it.
  void list_file(const std::string& bytes) {
    std::ofstream(list_path(), std::ios::binary) << bytes;
    d_.serv_vars.VANS.put(d_.SERV, cp(list_path().string()));
  }
  std::filesystem::path list_path() const { return h.data_dir() / "l.txt"; }
  // CP866 lines with CR LF.
  static std::string cp866_lines(const std::vector<std::string>& utf8) {
    std::string out;
    for (const std::string& l : utf8) out += platform::utf8_to_cp866(l) + "\r\n";
    return out;
  }
  // The form is open; Enter reads the file.
  void enter_file() { h.script().expect("Вводим студентов по предмету \"Физика\"").press("Enter"); }
  void summary(const std::string& read) {
    h.script().expect(read).expect("для экзамена по предмету Физика").press("Enter");
  }

  // Every student of the file as row_of gives him, sorted.
  std::vector<std::string> students() {
    app::SET_KAT_FILTER(0);
    std::vector<std::string> out;
    for (int p = 1; p <= d_.PERS.NUMRECL; ++p) {
      EXPECT_TRUE(db::GET_RECORD(d_.PERS, p));
      out.push_back(row_of(d_));
    }
    return sorted(out);
  }
  static std::vector<std::string> sorted(std::vector<std::string> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  int physics_ = 0, history_ = 0;
};

TEST_F(ImportPers, WithoutASubjectOnlyTheWarning) {
  app::SET_KAT_FILTER(0);
  h.script().expect("Для ввода из файла нужно установить предмет").press("Enter");
  app::IMPORT_PERS();
}

TEST_F(ImportPers, AMissingFileIsNamedAndTheFormStaysOpen) {
  d_.serv_vars.VANS.put(d_.SERV, cp("  нет.txt "));
  enter_file();
  h.script().expect("Нет файла списка: нет.txt").press("Enter");
  h.script().expect("Enter - ввод; Esc - отказ").press("Esc");
  app::IMPORT_PERS();
  EXPECT_EQ(d_.serv_vars.VANS.get(d_.SERV), cp("нет.txt"));  // kept trimmed for the next time
  EXPECT_EQ(d_.PERS.NUMRECL, 0);
}

TEST_F(ImportPers, LinesBecomeStudentsOfTheSubjectWithNamesNormalisedAndScores) {
  list_file(cp866_lines({"иванов", "", "  сидоров  сидор   сидорович 5   x   7 ", "Ёлкина Алёна"}));
  enter_file();
  summary("прочитано 3 человека");
  app::IMPORT_PERS();
  const std::string p = std::to_string(physics_);
  EXPECT_EQ(students(),
            sorted({"ИВАНОВ||||" + p + "|0 0 0 0 0", "СИДОРОВ|Сидор|Сидорович|СС|" + p + "|5 0 7 0 0",
                    "ЁЛКИНА|Алёна||А|" + p + "|0 0 0 0 0"}));
  // Stored through put_pers: the credits graded from the scores (one missing: no grade yet).
  ASSERT_TRUE(db::GET_RECORD(d_.PERS, 2));
  EXPECT_EQ(d_.pers_vars.D.get(d_.PERS), "");
}

TEST_F(ImportPers, TheSameFullNameInTheSubjectIsAskedAboutAndNothingElse) {
  add_student({"ИВАНОВ", "Иван", "Иванович", physics_});
  add_student({"ПЕТРОВ", "Петр", "Петрович", history_});
  app::SET_KAT_FILTER(physics_);
  list_file(cp866_lines({"Иванов Иван Иванович 1", "Иванов Игорь Иванович 2", "Петров Петр Петрович 3",
                         "ИВАНОВ иван иванович 4"}));
  enter_file();
  // The first line: the same student; "Нет" skips it.
  h.script()
      .expect("ИВАНОВ Иван Иванович")
      .expect("Уже есть")
      .expect("Записывать еще одного ?")
      .press("Right")
      .press("Enter");
  // The same initials with another first name, and the same name in another subject: not asked.
  // The last line: "Да" writes him once more.
  h.script().expect("Уже есть").press("Enter");
  summary("прочитано 3 человека");
  app::IMPORT_PERS();
  const std::string p = std::to_string(physics_), q = std::to_string(history_);
  EXPECT_EQ(
      students(),
      sorted({"ИВАНОВ|Иван|Иванович|ИИ|" + p + "|0 0 0 0 0", "ИВАНОВ|Иван|Иванович|ИИ|" + p + "|4 0 0 0 0",
              "ИВАНОВ|Игорь|Иванович|ИИ|" + p + "|2 0 0 0 0", "ПЕТРОВ|Петр|Петрович|ПП|" + q + "|0 0 0 0 0",
              "ПЕТРОВ|Петр|Петрович|ПП|" + p + "|3 0 0 0 0"}));
}

TEST_F(ImportPers, StopReadingKeepsThoseReadAndTheSummaryCountsThem) {
  add_student({"ИВАНОВ", "Иван", "Иванович", physics_});
  app::SET_KAT_FILTER(physics_);
  list_file(cp866_lines({"Андреев Андрей", "Иванов Иван Иванович", "Борисов Борис"}));
  enter_file();
  h.script().expect("Уже есть").type("п");  // "Прекратить чтение" by its letter
  summary("прочитан 1 человек");
  app::IMPORT_PERS();
  EXPECT_EQ(students().size(), 2u);
}

TEST_F(ImportPers, StopReadingBeforeAnyStudentShowsNoSummary) {
  add_student({"ИВАНОВ", "Иван", "Иванович", physics_});
  app::SET_KAT_FILTER(physics_);
  list_file(cp866_lines({"Иванов Иван Иванович", "Борисов Борис"}));
  enter_file();
  h.script().expect("Уже есть").press("Left").press("Enter");
  app::IMPORT_PERS();  // the script ends here: a summary waiting for a key would fail the test
  EXPECT_EQ(students().size(), 1u);
}

TEST_F(ImportPers, AUtfEightAndACp866ListGiveTheSameStudents) {
  const std::vector<std::string> lines = {"Ёлкина Алёна Сергеевна 5 4", "щукин  Щука"};
  list_file("\xEF\xBB\xBF" + lines[0] + "\n" +
            lines[1]);  // as a present-day editor saves it, no last line end
  enter_file();
  summary("прочитано 2 человека");
  app::IMPORT_PERS();
  app::SET_KAT_FILTER(history_);
  list_file(cp866_lines({lines[0], lines[1]}));
  h.script().expect("Вводим студентов по предмету \"История\"").press("Enter");
  h.script().expect("прочитано 2 человека").press("Enter");
  app::IMPORT_PERS();
  const std::string p = "|" + std::to_string(physics_) + "|", q = "|" + std::to_string(history_) + "|";
  EXPECT_EQ(students(), sorted({"ЩУКИН|Щука||Щ" + p + "0 0 0 0 0", "ЩУКИН|Щука||Щ" + q + "0 0 0 0 0",
                                "ЁЛКИНА|Алёна|Сергеевна|АС" + p + "5 4 0 0 0",
                                "ЁЛКИНА|Алёна|Сергеевна|АС" + q + "5 4 0 0 0"}));
}

// The same list in CP866, in Windows-1251 and in UTF-8 with bad bytes, each read into a
// subject of its own: the same students, no name mangled, the lines that are no text named.
TEST_F(ImportPers, ListsInEachEncodingGiveTheSameStudentsAndLinesThatAreNoTextAreRefused) {
  const std::vector<std::string> lines = {"Котов Кот Котович 5", "Ёлкина Алёна Юрьевна",
                                          "щукин Щука Ильич 3 4"};
  std::string cp866, cp1251;
  for (const std::string& l : lines) {
    cp866 += platform::utf8_to_cp866(l) + "\r\n";
    cp1251 += test_text::cp1251(l) + "\r\n";
  }
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> refused;  // the summary's lines for them
  } cases[] = {
      {"CP866", cp866, {}},
      {"Windows-1251", cp1251, {}},
      {"UTF-8 with bad bytes",
       "Котов Кот Котович 5\n\xFF\nЁлкина Алёна Юрьевна\nщу\xD0кин Щу\nщукин Щука Ильич 3 4\n",
       {"Не прочитано строк: 2", "строка 2: испорченный знак UTF-8 в строке",
        "строка 4: испорченный знак UTF-8 в строке"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int subject = add_subject({"Группа " + std::to_string(++n), {}});
    app::SET_KAT_FILTER(subject);
    list_file(c.bytes);
    h.script().expect("Вводим студентов по предмету").press("Enter");
    h.script().expect("прочитано 3 человек");
    for (const std::string& r : c.refused) h.script().expect(r);
    h.script().press("Enter");
    app::IMPORT_PERS();
    const std::string s = "|" + std::to_string(subject) + "|";
    std::vector<std::string> stored;
    for (const std::string& row : students())
      if (row.find(s) != std::string::npos) stored.push_back(row);
    EXPECT_EQ(stored,
              sorted({"КОТОВ|Кот|Котович|КК" + s + "5 0 0 0 0", "ЁЛКИНА|Алёна|Юрьевна|АЮ" + s + "0 0 0 0 0",
                      "ЩУКИН|Щука|Ильич|ЩИ" + s + "3 4 0 0 0"}));
  }
}

// One name in capitals is a whole Windows-1251 list: read as such, never as CP866
// pseudographics that no name may hold.
TEST_F(ImportPers, AOneLineListInWindows1251CapitalsStoresItsStudent) {
  list_file(test_text::cp1251("ЩУКИН ЁЖИК 5\r\n"));
  enter_file();
  summary("прочитан 1 человек");
  app::IMPORT_PERS();
  EXPECT_EQ(students(),
            (std::vector<std::string>{"ЩУКИН|Ёжик||Ё|" + std::to_string(physics_) + "|5 0 0 0 0"}));
}

TEST_F(ImportPers, RefusedLinesAndScoresOutOfRangeAreNamedInTheSummary) {
  list_file(
      "Іванов Іван\n"
      "Абвгдеёжзийклмнопрсту\n"
      "Петров Петр Петрович 300 7\n");
  enter_file();
  h.script().expect("прочитан 1 человек").expect("Баллы вне 0..255 не записаны (оставлен 0) в строках: 3");
  h.script().expect("Не прочитано строк: 2").expect("строка 1: знак U+0406 в имени, его нет в кодировке 866");
  h.script().expect("строка 2: фамилия, имя или отчество длиннее 20 знаков").press("Enter");
  app::IMPORT_PERS();
  EXPECT_EQ(students(), sorted({"ПЕТРОВ|Петр|Петрович|ПП|" + std::to_string(physics_) + "|0 7 0 0 0"}));
}

TEST_F(ImportPers, NothingReadButLinesRefusedStillTellsWhy) {
  list_file("Іванов Іван\n");
  enter_file();
  h.script().expect("не прочитано ни одного человека").expect("строка 1: знак U+0406").press("Enter");
  app::IMPORT_PERS();
  EXPECT_TRUE(students().empty());
}

TEST_F(ImportPers, AFileThatIsNoTextIsRefusedWhole) {
  list_file(std::string("Иванов\nПет\0ров\n", 20));
  enter_file();
  h.script().expect("Файл списка не текстовый (в строке 2 знак с кодом 0)").press("Enter");
  h.script().expect("Вводим студентов").press("Esc");
  app::IMPORT_PERS();
  EXPECT_TRUE(students().empty());
}

// The data directory's limit (PERS.LIM), here 12 students, as start-up read it.
TEST_F(ImportPers, ReadingStopsAtTheLimitAndSaysWhatIsLeft) {
  app::session().student_limit = 12;
  for (int i = 0; i < 10; ++i) add_student({"Х" + std::to_string(i), "", "", history_});
  app::SET_KAT_FILTER(physics_);
  list_file(cp866_lines({"Андреев", "", "Борисов", "Васильев", "Григорьев"}));
  enter_file();
  h.script().expect("Больше 12 студентов записать нельзя: не прочитано строк: 2, со строки 4");
  summary("прочитано 2 человека");
  app::IMPORT_PERS();
  EXPECT_EQ(d_.PERS.NUMRECL, 12);
}

TEST_F(ImportPers, AtTheLimitAltF3SaysSoAndAsksNothing) {
  app::session().student_limit = 12;
  for (int i = 0; i < 12; ++i) add_student({"Х" + std::to_string(i), "", "", history_});
  app::SET_KAT_FILTER(physics_);
  list_file(cp866_lines({"Андреев"}));
  h.script().expect("Студентов уже 12, больше записать нельзя").press("Enter");
  app::IMPORT_PERS();
  EXPECT_EQ(d_.PERS.NUMRECL, 12);
}

// A device or a FIFO is no list: reading one would never end, opening a FIFO no one writes
// would wait for ever.
TEST_F(ImportPers, ADeviceOrAFifoIsRefusedAndTheFormStaysOpen) {
  const std::filesystem::path fifo = h.data_dir() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {std::string("/dev/zero"), fifo.string()}) {
    SCOPED_TRACE(name);
    d_.serv_vars.VANS.put(d_.SERV, cp(name));
    enter_file();
    h.script().expect("Файл списка - устройство или канал, а не файл").press("Enter");
    h.script().expect("Вводим студентов").press("Esc");
    app::IMPORT_PERS();
  }
  EXPECT_TRUE(students().empty());
}

// The splitter's trimming switch that the import turns on: a box shown after it splits its
// text as before, a path in it keeping its leading "/".
TEST_F(ImportPers, APathInABoxAfterTheImportKeepsItsSlash) {
  list_file(cp866_lines({"Андреев"}));
  enter_file();
  summary("прочитан 1 человек");
  app::IMPORT_PERS();
  support::PrintOutput print;
  const support::PrintOutputScope print_scope(print);
  print.to_file = true;
  print.file_name = cp((h.data_dir() / "sheet.txt").string());
  h.script().expect("Данные выведены в файл").expect((h.data_dir() / "sheet.txt").string()).press("Enter");
  ASSERT_TRUE(ui::OPEN_PRINT(3, "sheet"));
  EXPECT_TRUE(ui::PRINT_LINE("line"));
  ui::END_PRINT();
}

// Small list files (CP866 lines) and what the import stores and says of them.
struct ListCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> said;    // texts of the summary
  std::vector<std::string> stored;  // surname|first name|patronymic|initials|scores
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ImportListFile : public ImportPers, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ImportListFile, StoresAndSays) {
  const ListCase& c = GetParam();
  list_file(cp866_lines(c.lines));
  enter_file();
  auto& script = h.script();
  for (const std::string& text : c.said) script.expect(text);
  script.expect("для экзамена по предмету Физика").press("Enter");
  app::IMPORT_PERS();
  std::vector<std::string> want;
  for (std::string row : c.stored) want.push_back(row.insert(row.rfind('|'), "|" + std::to_string(physics_)));
  EXPECT_EQ(students(), sorted(want));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ImportListFile,
    ::testing::Values(ListCase{"NoPatronymicTheScoreStaysAScore",
                               {"Вв Гг 300", "Дд Ее 5 4"},
                               {"прочитано 2 человека",
                                "Баллы вне 0..255 не записаны (оставлен 0) в строках: 1"},
                               {"ВВ|Гг||Г|0 0 0 0 0", "ДД|Ее||Е|5 4 0 0 0"}},
                      ListCase{"ScoresLeftZeroNamedByTheirLines",
                               {"Аа Бб Вв 5", "Гг Дд Ее 300 -1", "Жж Зз Ии x 4", "Кк Лл Мм 256 y"},
                               {"Баллы вне 0..255 не записаны (оставлен 0) в строках: 2, 4",
                                "Вместо балла не число (оставлен 0) в строках: 3, 4"},
                               {"АА|Бб|Вв|БВ|5 0 0 0 0", "ГГ|Дд|Ее|ДЕ|0 0 0 0 0", "ЖЖ|Зз|Ии|ЗИ|0 4 0 0 0",
                                "КК|Лл|Мм|ЛМ|0 0 0 0 0"}},
                      ListCase{"ANumberForTheSurnameRefusesTheLine",
                               {"1 Иванов Иван", "Петров"},
                               {"прочитан 1 человек", "строка 1: число вместо фамилии"},
                               {"ПЕТРОВ||||0 0 0 0 0"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(ImportPers, TheSortOrderOfTheListIsRestored) {
  db::USE_INDEX(d_.PERS, d_.pers_by_grade);
  const std::uint8_t order = d_.PERS.CURINDEX;
  list_file(cp866_lines({"Андреев"}));
  enter_file();
  summary("прочитан 1 человек");
  app::IMPORT_PERS();
  EXPECT_EQ(d_.PERS.CURINDEX, order);
}

}  // namespace
}  // namespace app_test
