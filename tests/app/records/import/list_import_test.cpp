// The student list file of the import: its encoding, its lines as CP866 text, each line made
// into a student or refused, and the summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/records/import/import_summary.h"
#include "app/records/import/list_file.h"
#include "app/records/import/list_line.h"
#include "platform/cp866.h"
#include "support/support_state.h"
#include "tests/app/cp1251_text.h"
#include "tests/harness/harness.h"

namespace {

using platform::cp866_to_utf8;
using platform::utf8_to_cp866;

std::vector<app::RawListLine> raw(std::initializer_list<std::string> lines) {
  std::vector<app::RawListLine> out;
  int n = 0;
  for (const std::string& l : lines) out.push_back({++n, l, false});
  return out;
}
std::vector<std::string> texts(const app::ListFile& f) {
  std::vector<std::string> out;
  for (const app::ListLine& l : f.lines) out.push_back(l.text);
  return out;
}

// What a line gives: "-" for an empty line, the fault's name for a refused one, otherwise
// surname|first name|patronymic|initials|scores|scores out of range|scores no numbers (UTF-8).
std::string parsed(const std::string& cp866_line) {
  support::StringTable words = support::NEW_DSTR_TABLE(app::kListWords);
  const app::ParsedListLine p = app::parse_list_line(cp866_line, words);
  if (p.empty) return "-";
  switch (p.fault) {
    case app::LineFault::long_line: return "long line";
    case app::LineFault::long_name: return "long name";
    case app::LineFault::no_surname: return "no surname";
    case app::LineFault::foreign_letter: return "foreign letter";
    case app::LineFault::control_byte: return "control byte";
    case app::LineFault::not_a_letter: return "not a letter";
    case app::LineFault::not_text: return "not text";
    case app::LineFault::none: break;
  }
  const app::ListStudent& s = p.student;
  std::string scores;
  for (std::uint8_t v : s.scores) scores += (scores.empty() ? "" : " ") + std::to_string(v);
  return cp866_to_utf8(s.name.surname + "|" + s.name.first_name + "|" + s.name.patronymic + "|" +
                       s.name.initials) +
         "|" + scores + "|" + std::to_string(s.scores_out_of_range) + "|" +
         std::to_string(s.scores_not_numbers);
}

class ListLineTest : public ::testing::Test {
 protected:
  support::SupportState support_{{.memory_bytes = 1 << 20}};
};

TEST_F(ListLineTest, WordsNamesAndScores) {
  struct Case {
    std::string line;  // UTF-8
    const char* want;
  } const cases[] = {
      {"иванов", "ИВАНОВ||||0 0 0 0 0|0|0"},
      {"   ", "-"},
      {"", "-"},
      {"  Петров   пётр  ильич   5    x   7  ", "ПЕТРОВ|Пётр|Ильич|ПИ|5 0 7 0 0|0|1"},
      {"Сидоров\tСидор\tСидорович\t4\t\t3", "СИДОРОВ|Сидор|Сидорович|СС|4 3 0 0 0|0|0"},
      {"Ли Вэй", "ЛИ|Вэй||В|0 0 0 0 0|0|0"},
      {"А Б В 1 2 3 4 5 6 7 8", "А|Б|В|БВ|1 2 3 4 5|0|0"},  // after the eighth word: ignored
      {"А Б В 255 0 007 +9 -0", "А|Б|В|БВ|255 0 7 9 0|0|0"},
      {"А Б В 256 -1 99999999999999999999 5, 1e3", "А|Б|В|БВ|0 0 0 0 0|3|2"},
      // A number is never a name: the scores start after the names there are.
      {"Вв Гг 300", "ВВ|Гг||Г|0 0 0 0 0|1|0"},
      {"Вв 5 4", "ВВ||||5 4 0 0 0|0|0"},
      {"Вв -1 +2", "ВВ||||0 2 0 0 0|1|0"},
      {"Вв 1 2 3 4 5 6 7", "ВВ||||1 2 3 4 5|0|0"},  // five credits: the rest ignored
      {"Вв Гг 5 Дд", "ВВ|Гг||Г|5 0 0 0 0|0|1"},
      {"Вв 5, Дд", "ВВ||||0 0 0 0 0|0|2"},
      {"12 Иванов Иван", "no surname"},
      {"-1 Иванов", "no surname"},
      {"Абвгдеёжзийклмнопрст Б", "АБВГДЕЁЖЗИЙКЛМНОПРСТ|Б||Б|0 0 0 0 0|0|0"},  // 20 letters fit
      {"Абвгдеёжзийклмнопрсту Б", "long name"},
      {"А Абвгдеёжзийклмнопрсту", "long name"},
      {"А Б Абвгдеёжзийклмнопрсту 5", "long name"},
      {"А Б В Абвгдеёжзийклмнопрсту", "А|Б|В|БВ|0 0 0 0 0|0|1"},  // a long score word is no score
      {"Ива\x01нов", "foreign letter"},
      {"Иванов Иван Иванович 5\x01 4", "ИВАНОВ|Иван|Иванович|ИИ|0 4 0 0 0|0|1"},  // a score word is no name
      {"Иванов Ив\x01ан", "foreign letter"},
      {"Иванов\x02 Иван", "control byte"},
      {"Ива\x02нов Ив\x01ан", "foreign letter"},
      // Names that a file read in the wrong encoding gives, and an invisible one.
      {"╨Ъ╨╛╤В╨╛╨▓ ╨Ъ╨╛╤В", "not a letter"},
      {"╚трэют ╚трэ", "not a letter"},
      {"Иванов Ив░н", "not a letter"},
      {"\u00A0", "not a letter"},
      {"Иванов ╚ Ива\x01нов", "foreign letter"},
      {"Иванов Иван Иванович ■ 4", "ИВАНОВ|Иван|Иванович|ИИ|0 4 0 0 0|0|1"},  // a score word is no name
  };
  for (const Case& c : cases) EXPECT_EQ(parsed(utf8_to_cp866(c.line)), c.want) << c.line;
}

TEST_F(ListLineTest, LinesOverTwoHundredFiftyFiveCharactersReadOnlyWhenTheCutChangesNoWord) {
  const std::string name = "Иванов Иван Иванович 5 4 3 2 1";
  struct Case {
    std::string line;
    const char* want;
  } const cases[] = {
      {name + std::string(300, ' ') + "примечание", "ИВАНОВ|Иван|Иванович|ИИ|5 4 3 2 1|0|0"},  // after word 8
      {name + " " + std::string(300, 'x'), "ИВАНОВ|Иван|Иванович|ИИ|5 4 3 2 1|0|0"},
      {std::string(250, ' ') + "Иванов Иван", "long line"},                   // the name would be cut
      {std::string(300, ' ') + "Иванов", "long line"},                        // and here lost
      {"Иванов Иван Иванович" + std::string(233, ' ') + "123", "long line"},  // a score cut to "12"
      {"Иванов Иван Иванович" + std::string(231, ' ') + "12" + std::string(10, ' '),
       "ИВАНОВ|Иван|Иванович|ИИ|12 0 0 0 0|0|0"},
  };
  for (const Case& c : cases) EXPECT_EQ(parsed(utf8_to_cp866(c.line)), c.want) << c.line.size();
}

TEST_F(ListLineTest, ThousandsOfWordsGiveTheFirstEight) {
  std::string line = "Петров Петр Петрович";
  for (int i = 0; i < 5000; ++i) line += " " + std::to_string(i % 300);
  EXPECT_EQ(parsed(utf8_to_cp866(line)), "ПЕТРОВ|Петр|Петрович|ПП|0 1 2 3 4|0|0");
}

TEST(ListFile, EncodingOfTheLines) {
  struct Case {
    std::vector<app::RawListLine> lines;
    app::TextEncoding want;
  } const cases[] = {
      {raw({"Ivanov Ivan", "Petrov"}), app::TextEncoding::cp866},
      {raw({"Иванов Иван"}), app::TextEncoding::utf8},
      {raw({utf8_to_cp866("Иванов Иван")}), app::TextEncoding::cp866},
      {raw({utf8_to_cp866("рит")}), app::TextEncoding::cp866},           // a lead byte of CP866 letters
      {raw({"\xEF\xBB\xBFIvanov"}), app::TextEncoding::utf8},            // the byte-order mark
      {raw({"Ivanov", "\xEF\xBB\xBFPetrov"}), app::TextEncoding::utf8},  // a mark further on: U+FEFF
      {raw({"Иванов", "\xC0\xAF"}), app::TextEncoding::cp866},           // an overlong "/"
      {raw({"Иванов", "\xED\xA0\x80"}), app::TextEncoding::cp866},       // a surrogate
      {raw({"Иванов \xD0"}), app::TextEncoding::cp866},                  // cut inside a letter
      {{{1, "Иванов \xD0", true}}, app::TextEncoding::utf8},             // ... where the line was kept
      {raw({test_text::cp1251("Иванов Иван Иванович"), test_text::cp1251("Петрова Анна")}),
       app::TextEncoding::cp1251},
      {raw({test_text::cp1251("ЩУКИН")}), app::TextEncoding::cp1251},  // one name in capitals
      // One bad byte among the letters of UTF-8 names leaves the file UTF-8.
      {raw({"Котов Кот", "\xFF", "Иванов Иван"}), app::TextEncoding::utf8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::list_encoding(c.lines), c.want) << cp866_to_utf8(c.lines.front().bytes);
}

TEST(ListFile, UtfEightAndCp866ListsGiveTheSameText) {
  const std::vector<std::string> want = {utf8_to_cp866("Иванов Иван 5"), utf8_to_cp866("Ёлкина Алёна")};
  const app::ListFile cp = app::decode_list(raw({want[0], want[1]}));
  const app::ListFile utf = app::decode_list(raw({"\xEF\xBB\xBFИванов Иван 5", "Ёлкина Алёна"}));
  EXPECT_EQ(cp.encoding, app::TextEncoding::cp866);
  EXPECT_EQ(utf.encoding, app::TextEncoding::utf8);
  EXPECT_EQ(texts(cp), want);
  EXPECT_EQ(texts(utf), want);
}

// The students of the demo data as a list file in each encoding.
TEST(ListFile, TwinsInEveryEncodingGiveTheSameText) {
  std::ifstream source(std::filesystem::path(ZUL_FIXTURES_DIR) / ".." / ".." / "data" / "demo" /
                       "students.txt");
  std::vector<std::string> utf8, want;
  for (std::string line; std::getline(source, line);) {
    if (line.empty() || line.starts_with("#") || line.starts_with("предмет")) continue;
    utf8.push_back(line);
    want.push_back(utf8_to_cp866(line));
  }
  ASSERT_GT(utf8.size(), 10u);
  auto lines = [&](auto convert) {
    std::vector<app::RawListLine> out;
    for (const std::string& l : utf8) out.push_back({static_cast<int>(out.size()) + 1, convert(l), false});
    return out;
  };
  const struct {
    const char* what;
    std::vector<app::RawListLine> lines;
    app::TextEncoding encoding;
  } twins[] = {
      {"CP866", lines([](const std::string& l) { return utf8_to_cp866(l); }), app::TextEncoding::cp866},
      {"Windows-1251", lines([](const std::string& l) { return test_text::cp1251(l); }),
       app::TextEncoding::cp1251},
      {"UTF-8", lines([](const std::string& l) { return l; }), app::TextEncoding::utf8},
  };
  for (const auto& t : twins) {
    const app::ListFile f = app::decode_list(t.lines);
    EXPECT_EQ(f.encoding, t.encoding) << t.what;
    EXPECT_EQ(texts(f), want) << t.what;
  }
}

TEST(ListFile, AUtfEightListWithBadBytesIsReadAsUtfEightAndOnlyTheirLinesAreNoText) {
  const app::ListFile f = app::decode_list(
      raw({"Котов Кот", "\xFF", "Пе\xD0тров Петр 5", "Иванов Иван", "Ли\xE2\x9C", "Сидорова Анна Петровна"}));
  EXPECT_EQ(f.encoding, app::TextEncoding::utf8);
  ASSERT_EQ(f.lines.size(), 6u);
  const bool malformed[] = {false, true, true, false, true, false};
  for (std::size_t i = 0; i < f.lines.size(); ++i) EXPECT_EQ(f.lines[i].malformed, malformed[i]) << i + 1;
  EXPECT_EQ(f.lines[0].text, utf8_to_cp866("Котов Кот"));
  EXPECT_EQ(f.lines[3].text, utf8_to_cp866("Иванов Иван"));
}

TEST(ListFile, LettersCp866LacksAreMarkedAndNamed) {
  const app::ListFile f = app::decode_list(raw({"Іванов Іван", "Петров Пётр", "Ли 😀", "Ok"}));
  ASSERT_EQ(f.lines.size(), 4u);
  EXPECT_EQ(f.lines[0].text, "\x01" + utf8_to_cp866("ванов ") + "\x01" + utf8_to_cp866("ван"));
  EXPECT_EQ(f.lines[0].first_foreign, U'\u0406');
  EXPECT_EQ(f.lines[1].first_foreign, 0u);
  EXPECT_EQ(f.lines[2].first_foreign, U'\U0001F600');
  EXPECT_EQ(f.lines[2].text, utf8_to_cp866("Ли ") + "\x01");
}

TEST(ListFile, ALineThatIsNoUtfEightInAFileWithTheMarkHasItsLettersMarked) {
  const app::ListFile f = app::decode_list(raw({"\xEF\xBB\xBFSmith", "Lee " + utf8_to_cp866("Ли")}));
  EXPECT_EQ(f.encoding, app::TextEncoding::utf8);
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(f.lines[0].text, "Smith");
  EXPECT_EQ(f.lines[1].text, "Lee \x01\x01");
  EXPECT_EQ(f.lines[1].first_foreign, U'\uFFFD');
}

TEST(ListFile, AControlByteMakesTheFileNoList) {
  const app::ListFile f =
      app::decode_list(raw({"Иванов\tИван\f", "Петров", std::string("Сидо") + '\0' + "ров", "x\x01"}));
  EXPECT_TRUE(f.lines.empty());
  EXPECT_EQ(f.control_line, 3);
  EXPECT_EQ(f.control_byte, 0);
}

class ListReadTest : public harness::HarnessTest {
 protected:
  std::vector<app::RawListLine> read(const std::string& bytes, app::ListRead want = app::ListRead::ok) {
    const auto path = h.data_dir() / "list.txt";
    std::ofstream(path, std::ios::binary) << bytes;
    support::DosFile file;
    EXPECT_TRUE(support::TRY_RESET_TEXT(file, path.string()));
    std::vector<app::RawListLine> lines;
    int error = 0;
    EXPECT_EQ(app::read_list_lines(file, lines, error), want);
    EXPECT_EQ(error, 0);
    return lines;
  }
};

TEST_F(ListReadTest, LinesNumberedBlankOnesLeftOutTheLastWithoutLineEnd) {
  const auto lines = read("A\r\n\r\n  \t \nB\rC\r\n" + std::string(2000, 'x') + "\nD");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].number, 1);
  EXPECT_EQ(lines[1].number, 4);
  EXPECT_EQ(lines[1].bytes, "B");
  EXPECT_EQ(lines[2].bytes, "C");
  EXPECT_TRUE(lines[3].cut);
  EXPECT_EQ(lines[3].bytes.size(), app::kListLineKept);
  EXPECT_EQ(lines[4].bytes, "D");
  EXPECT_EQ(lines[4].number, 7);
  EXPECT_FALSE(lines[4].cut);
}

TEST_F(ListReadTest, CtrlZEndsTheList) {
  const auto lines = read("A\r\nB\x1A\r\nC\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].bytes, "B");
}

TEST_F(ListReadTest, TooManyLinesAreRefused) {
  std::string many;
  for (std::size_t i = 0; i <= app::kMaxListLines; ++i) many += "x\n";
  read(many, app::ListRead::too_big);
}

// A file is read no further than the limit, whatever its lines: one long line is skipped to
// its end only within it.
TEST_F(ListReadTest, AFileBeyondTheSizeLimitIsRefused) {
  const std::string line = "Иванов Иван\n";
  struct Case {
    std::size_t bytes;
    app::ListRead want;
  } const cases[] = {{app::kMaxListBytes, app::ListRead::ok},
                     {app::kMaxListBytes + 1, app::ListRead::too_big}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const auto lines = read(line + std::string(c.bytes - line.size(), 'x'), c.want);
    if (c.want == app::ListRead::ok) {
      EXPECT_EQ(lines.size(), 2u);
    }
  }
}

TEST(ImportSummary, NamesTheLinesOfScoresLeftZeroRefusalsAndTheLinesLeftAtTheLimit) {
  app::ImportTally t;
  t.read = 3;
  t.out_of_range_lines = {3, 9};
  for (int line = 1; line <= 12; ++line) t.not_number_lines.push_back(line);
  t.refused = {{4, app::LineFault::long_name, 0},
               {7, app::LineFault::foreign_letter, U'\u0456'},
               {8, app::LineFault::foreign_letter, 0xFFFD},
               {9, app::LineFault::long_line, 0},
               {10, app::LineFault::no_surname, 0},
               {11, app::LineFault::not_a_letter, U'\u2568'},
               {12, app::LineFault::not_text, 0}};
  t.student_limit = 5000;
  t.unread_lines = 48;
  t.first_unread_line = 1203;
  std::string text = app::import_summary_text(t, "/home/u/list.txt", utf8_to_cp866("Физика"));
  std::replace(text.begin(), text.end(), '\0', '|');  // the path's "/" are kept apart from line breaks
  EXPECT_EQ(cp866_to_utf8(text),
            "Из файла |home|u|list.txt прочитано 3 человека/для экзамена по предмету Физика"
            "/Баллы вне 0..255 не записаны (оставлен 0) в строках: 3, 9"
            "/Вместо балла не число (оставлен 0) в строках: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 и еще 2"
            "/Больше 5000 студентов записать нельзя: не прочитано строк: 48, со строки 1203"
            "/Не прочитано строк: 7"
            "/строка 4: фамилия, имя или отчество длиннее 20 знаков"
            "/строка 7: знак U+0456 в имени, его нет в кодировке 866"
            "/строка 8: испорченный знак UTF-8 в имени"
            "/строка 9: строка длиннее 255 знаков"
            "/строка 10: число вместо фамилии"
            "/строка 11: знак U+2568 в имени, это не буква"
            "/строка 12: испорченный знак UTF-8 в строке");
  t = {};
  t.refused.assign(12, {1, app::LineFault::control_byte, 0});
  const std::string none = cp866_to_utf8(app::import_summary_text(t, "l", "x"));
  EXPECT_TRUE(none.starts_with("Из файла l не прочитано ни одного человека/Не прочитано строк: 12/строка 1:"))
      << none;
  EXPECT_TRUE(none.ends_with("/строка 1: управляющий знак в имени/и еще 2")) << none;
}

}  // namespace
