// The CSV tables opened by LibreOffice Calc as a user in a Russian locale opens them, and the
// cells read back: every value in its cell, numbers as numbers, dates as dates, the Cyrillic
// text whole. Skipped where LibreOffice is not installed (tools/install-deps.sh installs it
// with ZUL_NEED_OFFICE=1, as CI does).
#include <gtest/gtest.h>

#include "platform/cp866.h"
#include "support/csv_table.h"
#include "support/dates.h"
#include "support_env.h"
#include "temp_dir.h"
#include "tests/harness/calc_reader.h"

namespace {

using support::CsvCell;

struct Expected {
  std::string type, value, text;
};

// How a Russian user opens the file: with the settings Calc's import dialog starts with (tab,
// comma and semicolon all separate; the language of the locale; quoted fields not taken as
// text; special numbers not detected) and the UTF-8 of a Linux system; and with the settings
// named (";", UTF-8, Russian, special numbers detected).
struct Opening {
  const char* what;
  const char* options;
};
constexpr Opening kOpenings[] = {
    {"the import dialog's defaults", "9/44/59,34,76,1,,,false,false"},
    {"the settings named", "59,34,76,1,,1049,false,true"},
};

TEST(CsvTableInCalc, EveryValueInItsCellAndOfItsKind) {
  if (harness::soffice_program().empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  support_test::SupportEnv env;
  support_test::TempDir dir;
  const std::vector<support::CsvRow> rows = {
      {CsvCell::text("Фамилия, имя"_cp), CsvCell::text("Итог, %"_cp), CsvCell::text("Доля"_cp),
       CsvCell::text("Дата"_cp)},
      {CsvCell::text("ЁЛКИН \"Ёж\"; Пётр"_cp), CsvCell::integer(81), CsvCell::decimal(0.736, 2),
       CsvCell::date(support::PACK_DATE(4, 1, 27))},
      {CsvCell::text("две\r\nстроки"_cp), CsvCell::integer(-5), CsvCell::decimal(-12.5, 1),
       CsvCell::date(support::PACK_DATE(31, 12, 99))},
      {CsvCell::text("=1+1"), CsvCell{}, CsvCell::text("+"), CsvCell::text("-")},
  };
  const std::string file = dir / "table.csv";
  ASSERT_EQ(support::write_csv_file(platform::utf8_to_cp866(file), rows), 0);
  const std::vector<std::vector<Expected>> expected = {
      {{"string", "", "Фамилия, имя"}, {"string", "", "Итог, %"}, {"string", "", "Доля"}, {"string", "", "Дата"}},
      {{"string", "", "ЁЛКИН \"Ёж\"; Пётр"}, {"float", "81", "81"}, {"float", "0.74", "0,74"},
       {"date", "2027-01-04", ""}},
      {{"string", "", "две\nстроки"}, {"float", "-5", "-5"}, {"float", "-12.5", "-12,5"},
       {"date", "1999-12-31", ""}},
      {{"string", "", "'=1+1"}, {"", "", ""}, {"string", "", "+"}, {"string", "", "-"}},
  };
  for (const Opening& o : kOpenings) {
    SCOPED_TRACE(o.what);
    std::string error;
    const auto cells = harness::open_in_calc(file, o.options, "ru_RU.UTF-8", error);
    ASSERT_TRUE(cells) << error;
    ASSERT_EQ(cells->size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
      ASSERT_EQ((*cells)[r].size(), expected[r].size()) << "row " << r + 1;
      for (std::size_t c = 0; c < expected[r].size(); ++c) {
        SCOPED_TRACE(::testing::Message() << "row " << r + 1 << ", cell " << c + 1);
        const harness::CalcCell& got = (*cells)[r][c];
        const Expected& want = expected[r][c];
        EXPECT_EQ(got.type, want.type);
        EXPECT_EQ(got.value, want.value);
        if (want.type != "date") {  // a date is shown as the locale shows it
          EXPECT_EQ(got.text, want.text);
        }
      }
    }
  }
}

TEST(CalcReader, FlatSpreadsheetCells) {
  const std::string fods =
      "<office:body><table:table table:name=\"t\"><table:table-column/>"
      "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"2\"/>&amp;"
      "</text:p><text:p>b</text:p></table:table-cell><table:table-cell table:number-columns-repeated=\"2\"/>"
      "<table:table-cell office:value-type=\"float\" office:value=\"1.5\"><text:p>1,5</text:p></table:table-cell>"
      "<table:table-cell table:number-columns-repeated=\"1000\"/></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell/></table:table-row>"
      "<table:table-row><table:table-cell office:value-type=\"date\" office:date-value=\"2027-01-04\">"
      "<text:p>04.01.27</text:p></table:table-cell></table:table-row>"
      "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell/></table:table-row>"
      "</table:table></office:body>";
  const harness::CalcRows rows = harness::fods_cells(fods);
  ASSERT_EQ(rows.size(), 4u);
  ASSERT_EQ(rows[0].size(), 4u);
  EXPECT_EQ(rows[0][0].text, "a  &\nb");
  EXPECT_EQ(rows[0][1].type, "");
  EXPECT_EQ(rows[0][3].value, "1.5");
  EXPECT_TRUE(rows[1].empty() && rows[2].empty());
  EXPECT_EQ(rows[3][0].type, "date");
  EXPECT_EQ(rows[3][0].value, "2027-01-04");
}

}  // namespace
