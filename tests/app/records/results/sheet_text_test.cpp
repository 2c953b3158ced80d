// The examination sheet's text: which students it prints, the numbers, the totals and the
// date text.
#include "app/records/results/sheet_text.h"

#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "support/dates.h"

namespace {

using platform::cp866_to_utf8;
using platform::utf8_to_cp866;

// The scale of these grades in ascending order of minimum, as BUILD_GRADE_LOOKUP makes it.
app::GradeLookup scale(std::initializer_list<std::pair<const char*, int>> grades) {
  app::GradeLookup g;
  for (const auto& [text, minimum] : grades) {
    ++g.count;
    g.text[static_cast<std::size_t>(g.count)] = utf8_to_cp866(text);
    g.minimum[static_cast<std::size_t>(g.count)] = static_cast<std::uint8_t>(minimum);
    for (int p = minimum; p <= 255; ++p)
      g.grade_of[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(g.count);
  }
  return g;
}
const app::GradeLookup kStandard = scale({{"Уд", 51}, {"Хор", 67}, {"Отл", 81}});

const std::uint16_t kMay10 = support::PACK_DATE(10, 5, 26);
const std::uint16_t kMay20 = support::PACK_DATE(20, 5, 26);
const std::uint16_t kJune1 = support::PACK_DATE(1, 6, 26);

app::SheetStudent student(int position, const char* surname, const char* final_grade, int percent,
                          std::uint16_t date) {
  app::SheetStudent s;
  s.position = position;
  s.surname = utf8_to_cp866(surname);
  s.first_name = utf8_to_cp866("Иван");
  s.patronymic = utf8_to_cp866("Петрович");
  s.exam = s.credit = s.final_grade = utf8_to_cp866(final_grade);
  s.final_percent = static_cast<std::uint8_t>(percent);
  s.final_date = date;
  return s;
}

app::SheetOptions options(std::uint16_t from, std::uint16_t to, bool ungraded) {
  app::SheetOptions o;
  o.date_from = from;
  o.date_to = to;
  o.print_ungraded = ungraded;
  o.today_in_words = utf8_to_cp866("22 декабря 2026 года");
  return o;
}

// The sheet's lines from the table's top line to its bottom line (both excluded), as UTF-8.
std::vector<std::string> student_lines(const std::vector<app::SheetLine>& sheet) {
  std::vector<std::string> out;
  bool in_table = false;
  for (const app::SheetLine& l : sheet) {
    const std::string t = cp866_to_utf8(l.text);
    if (t.starts_with("────┴")) break;
    if (in_table) out.push_back(t);
    if (t.starts_with("────┼")) in_table = true;
  }
  return out;
}
// The lines after the table's bottom line, as UTF-8.
std::vector<std::string> totals(const std::vector<app::SheetLine>& sheet) {
  std::vector<std::string> out;
  bool after = false;
  for (const app::SheetLine& l : sheet) {
    if (after) out.push_back(cp866_to_utf8(l.text));
    if (cp866_to_utf8(l.text).starts_with("────┴")) after = true;
  }
  return out;
}
std::vector<app::SheetLine> sheet(const std::vector<app::SheetStudent>& students, const app::GradeLookup& g,
                                  const app::SheetOptions& o) {
  return app::sheet_lines(utf8_to_cp866("Школа"), {}, students, g, o);
}
std::string pad(const std::string& utf8_label, std::size_t width) {
  std::size_t chars = 0;
  for (unsigned char c : utf8_label) chars += (c & 0xC0) != 0x80;
  return std::string(width - chars, ' ') + utf8_label;
}

TEST(SheetText, DateTextForEveryKindOfBounds) {
  struct Case {
    std::uint16_t from, to;
    const char* want;
  } const cases[] = {
      {0, 0, "На 22 декабря 2026 года"},
      {0, kMay20, "По 20.05.26"},
      {kMay10, 0, "С 10.05.26"},
      {kMay10, kMay10, "10.05.26"},
      {kMay10, kMay20, "С 10.05.26 по 20.05.26"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cp866_to_utf8(app::sheet_date_text(options(c.from, c.to, false))), c.want)
        << c.from << " " << c.to;
  // The letter of a sheet with only a first date is the Cyrillic one (0x91), not the Latin C.
  EXPECT_EQ(app::sheet_date_text(options(kMay10, 0, false))[0], '\x91');
}

TEST(SheetText, StudentsSelectedByFinalDate) {
  struct Case {
    std::uint16_t from, to;
    bool ungraded;
    std::uint16_t date;
    bool printed;
  } const cases[] = {
      {0, 0, false, 0, false},  // ungraded left out when asked so
      {0, 0, true, 0, true},    // and printed when asked
      {0, 0, false, kMay10, true},
      {kMay10, kMay20, true, 0, false},  // a range never prints the ungraded
      {kMay10, kMay20, false, kMay10, true},
      {kMay10, kMay20, false, kMay20, true},
      {kMay10, kMay20, false, kJune1, false},
      {0, kMay20, false, kMay20, true},  // only a last date: graded that very day
      {0, kMay20, false, kJune1, false},
      {kMay20, 0, false, kMay10, false},
      {kMay20, 0, false, support::kLastPackedDate, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::on_sheet(c.date, options(c.from, c.to, c.ungraded)), c.printed)
        << c.from << ".." << c.to << " ungraded " << c.ungraded << " date " << c.date;
}

TEST(SheetText, NumbersArePositionsInTheViewAndSkippedStudentsLeaveGaps) {
  const auto lines =
      student_lines(sheet({student(1, "Андреев", "Отл", 90, kMay10), student(2, "Борисов", "", 0, 0),
                           student(10, "Васильев", "Уд", 55, kMay20)},
                          kStandard, options(0, 0, false)));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " 1. │ Андреев Иван Петрович                    │ Отл  │ Отл  │ Отл  │");
  EXPECT_EQ(lines[1], "10. │ Васильев Иван Петрович                   │ Уд   │ Уд   │ Уд   │");
}

TEST(SheetText, NameTrimmedAndFittedToForty) {
  app::SheetStudent s = student(7, "Константинопольский-Задунайский", "Хор", 70, kMay10);
  s.first_name = utf8_to_cp866("  Аполлинарий ");
  EXPECT_EQ(cp866_to_utf8(app::sheet_student_line(s)),
            " 7. │ Константинопольский-Задунайский Аполлина │ Хор  │ Хор  │ Хор  │");
}

TEST(SheetText, UngradedPrintedWithEmptyColumnsAndCountedInGradeZero) {
  const auto s = sheet({student(1, "Андреев", "", 0, 0), student(2, "Борисов", "Хор", 70, kMay10)}, kStandard,
                       options(0, 0, true));
  EXPECT_EQ(student_lines(s)[0], " 1. │ Андреев Иван Петрович                    │      │      │      │");
  const auto t = totals(s);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0], "На 22 декабря 2026 года" + pad("Итого оценок:", 37) + "Отл   0");
  EXPECT_EQ(t[1], std::string(60, ' ') + "Хор   1");
  EXPECT_EQ(t[2], std::string(60, ' ') + "Уд    0");
  EXPECT_EQ(t[3], "Подпись зорнавителя:_____________________" + pad("Не аттестовано", 19) + "      1");
}

// On a scale with a grade from 0 %, a student graded 0 % counts under that grade and one
// without a final grade (percent 0 too) under "Не аттестовано".
TEST(SheetText, ScaleFromZeroCountsTheUngradedAsNotAttested) {
  const auto t = totals(sheet({student(1, "Андреев", "", 0, 0), student(2, "Борисов", "Неуд", 0, kMay10)},
                              scale({{"Неуд", 0}, {"Уд", 51}}), options(0, 0, true)));
  ASSERT_EQ(t.size(), 3u);
  EXPECT_TRUE(t[0].ends_with("Уд    0")) << t[0];
  EXPECT_EQ(t[1], std::string(60, ' ') + "Неуд  1");
  EXPECT_TRUE(t[2].ends_with("Не аттестовано      1")) << t[2];
}

TEST(SheetText, UngradedLeftOutGiveNoNotAttestedLine) {
  const auto t = totals(sheet({student(1, "Андреев", "", 0, 0)}, kStandard, options(0, 0, false)));
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[2], "Подпись зорнавителя:_____________________" + std::string(19, ' ') + "Уд    0");
}

TEST(SheetText, PassWithoutAGradeCountedUnderTheGradeOfAHundredPercent) {
  const auto t = totals(sheet({student(1, "Андреев", "+", 100, kMay10)}, kStandard, options(0, 0, false)));
  EXPECT_TRUE(t[0].ends_with("Отл   1")) << t[0];
}

TEST(SheetText, OneGradeWithoutUngradedIsOneLineWithTotalAndDateAndNoSignature) {
  const auto t = totals(sheet({student(1, "Андреев", "Зач", 60, kMay10), student(2, "Борисов", "", 0, 0)},
                              scale({{"Зач", 50}}), options(kMay10, kMay20, false)));
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0], "С 10.05.26 по 20.05.26" + pad("Итого оценок:", 38) + "Зач   1");
}

TEST(SheetText, EmptyScaleWithoutUngradedPrintsNoTotals) {
  EXPECT_TRUE(
      totals(sheet({student(1, "Андреев", "", 0, 0)}, app::GradeLookup{}, options(0, 0, false))).empty());
  const auto t = totals(sheet({student(1, "Андреев", "", 0, 0)}, app::GradeLookup{}, options(0, 0, true)));
  ASSERT_EQ(t.size(), 1u);  // grade 0 alone: the total line, with the date
  EXPECT_TRUE(t[0].starts_with("На 22 декабря 2026 года")) << t[0];
  EXPECT_TRUE(t[0].ends_with("Итого оценок:      1")) << t[0];
}

}  // namespace
