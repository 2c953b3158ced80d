#include "support/csv_table.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/cp866.h"
#include "support/dates.h"
#include "support_env.h"
#include "temp_dir.h"

namespace {

using support::CsvCell;
using support::CsvRow;

struct FieldCase {
  const char* what;
  CsvCell cell;
  std::string field;  // UTF-8
};

TEST(CsvTable, EachKindOfCellAsTheRussianLocaleReadsIt) {
  const FieldCase cases[] = {
      {"empty", CsvCell{}, ""},
      {"Cyrillic text in UTF-8", CsvCell::text("Петров Иван"_cp), "Петров Иван"},
      {"separator quoted", CsvCell::text("a;b"), "\"a;b\""},
      {"comma quoted", CsvCell::text("Иванов, Петр"_cp), "\"Иванов, Петр\""},
      {"quotes doubled", CsvCell::text("\"Школа\" № 5"_cp), "\"\"\"Школа\"\" № 5\""},
      {"line ends kept in quotes", CsvCell::text("a\r\nb"), "\"a\r\nb\""},
      {"other control bytes are blanks", CsvCell::text("a\tb\x01"), "a b "},
      {"formula made text", CsvCell::text("=1+1"), "'=1+1"},
      {"formula after @", CsvCell::text("@SUM(A1)"), "'@SUM(A1)"},
      {"signed formula", CsvCell::text("-2+3"), "'-2+3"},
      {"lone grade texts kept", CsvCell::text("+"), "+"},
      {"lone minus kept", CsvCell::text("-"), "-"},
      {"integer", CsvCell::integer(87), "87"},
      {"negative integer", CsvCell::integer(-12), "-12"},
      {"decimal comma, quoted", CsvCell::decimal(0.736, 2), "\"0,74\""},
      {"decimal rounded to places", CsvCell::decimal(80.5, 0), "81"},
      {"negative decimal", CsvCell::decimal(-0.25, 2), "\"-0,25\""},
      {"no negative zero", CsvCell::decimal(-0.001, 2), "\"0,00\""},
      {"not a number is empty", CsvCell::decimal(std::nan(""), 2), ""},
      {"date yyyy-mm-dd", CsvCell::date(support::PACK_DATE(4, 1, 27)), "2027-01-04"},
      {"date of the last century", CsvCell::date(support::PACK_DATE(31, 12, 99)), "1999-12-31"},
      {"no date is empty", CsvCell::date(0), ""},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.cell.field(), c.field);
  }
  EXPECT_EQ(CsvCell::date(0).kind(), CsvCell::Kind::empty);
}

TEST(CsvTable, TheFileHasItsMarkSeparatorsAndRowEnds) {
  const std::vector<CsvRow> rows = {
      {CsvCell::text("Фамилия"_cp), CsvCell::text("%")},
      {CsvCell::text("ИВАНОВ"_cp), CsvCell::integer(90), CsvCell{}, CsvCell::decimal(1.5, 1)},
      {},
  };
  EXPECT_EQ(support::csv_text(rows), "\xEF\xBB\xBF"
                                     "Фамилия;%\r\n"
                                     "ИВАНОВ;90;;\"1,5\"\r\n"
                                     "\r\n");
  EXPECT_EQ(support::csv_text({}), "\xEF\xBB\xBF");
}

class CsvFile : public ::testing::Test {
 protected:
  // Nothing but the named files: no part of a new file left beside them.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  support_test::SupportEnv env;
  support_test::TempDir dir;
  const std::vector<CsvRow> rows = {{CsvCell::text("Тема"_cp), CsvCell::integer(5)}};
};

TEST_F(CsvFile, AnExistingFileIsReplacedWhole) {
  dir.write("out.csv", std::string(5000, 'x'));
  ASSERT_EQ(support::write_csv_file(platform::utf8_to_cp866(dir / "out.csv"), rows), 0);
  EXPECT_EQ(dir.read("out.csv"), "\xEF\xBB\xBFТема;5\r\n");
  EXPECT_EQ(names(), std::vector<std::string>{"out.csv"});
}

TEST_F(CsvFile, ARefusalLeavesNothingUnderTheName) {
  dir.write("kept.csv", "old");
  std::filesystem::create_directory(dir.path() / "sub");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  struct Refusal {
    std::string name;
    int code;
  };
  for (const Refusal& r : {Refusal{"no/where.csv", platform::dos::kPathNotFound},
                           Refusal{"sub", platform::dos::kAccessDenied},
                           Refusal{"fifo", platform::dos::kNotPlainFile}}) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(support::write_csv_file(platform::utf8_to_cp866(dir / r.name), rows), r.code);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"fifo", "kept.csv", "sub"}));
  EXPECT_EQ(dir.read("kept.csv"), "old");
}

}  // namespace
