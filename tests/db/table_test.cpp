// Tables: reading a .TBL, binding its fields to the open files, cleaning the template, the
// limits, and every message of a malformed form.
#include "db/table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "support/error_text.h"
#include "tests/db/db_fixture.h"

namespace db::testing {
namespace {

// File F (slot 1) holds the variables the forms below name; file G (slot 2) holds another SN,
// which a field never reaches since F comes first.
const std::vector<VarSpec> kVarsF = {
    {"SN", kTypeS, 31, 30},  {"MKH", kTypeB, 1, 3},     {"MKQ", kTypeI, 2, 4},  {"KN", kTypeS, 41, 40},
    {"FIO", kTypeS, 21, 20}, {"SUM", kTypeR, 6, 10, 2}, {"DT", kTypeD, 2, 8},   {"N", kTypeI, 2, 3},
    {"NB", kTypeB, 1, 3},    {"TXT", kTypeT, 2, 40},    {"TXTN", kTypeB, 1, 3}, {"PZ1", kTypeB, 1, 3},
    {"PZ2", kTypeB, 1, 3},   {"PZ3", kTypeB, 1, 3},
};

// A field after loading, as "kK wW.D lL cC sS vV" with " ro" for display-only.
std::string describe(const TableField& f) {
  std::string s = "k" + std::to_string(f.kind) + " w" + std::to_string(f.width) + "." +
                  std::to_string(f.decimals) + " l" + std::to_string(f.line) + " c" +
                  std::to_string(f.column) + " s" + std::to_string(f.slot) + " v" +
                  std::to_string(f.variable);
  if (f.display_only) s += " ro";
  return s;
}

std::vector<std::string> fields_of(const TBL& t) {
  std::vector<std::string> out;
  for (int i = 1; i <= t.fields; ++i) out.push_back(describe(t.field(i)));
  return out;
}

// A reporter that records every fatal message and returns, as the silent error mode does.
struct Recorder final : support::ErrorReporter {
  std::vector<std::string> messages;
  void fatal(std::string_view m) override { messages.emplace_back(platform::cp866_to_utf8(m)); }
  void warning(std::string_view) override {}
};

class Table : public DbTest {
 protected:
  Table() {
    write_file("F.DEF", def_bytes(kVarsF, 64));
    write_file("G.DEF", def_bytes({{"SN", kTypeI, 2, 4}}));
    EXPECT_TRUE(open(f_, "F", MEM, "", ""));
    EXPECT_TRUE(open(g_, "G", MEM, "", ""));
  }

  // Writes the form (UTF-8 lines, each ended by CR LF) as T.TBL and loads it.
  bool load(const std::vector<std::string>& lines, TableLimits limits = {}) {
    std::string text;
    for (const auto& l : lines) text += platform::utf8_to_cp866(l) + "\r\n";
    write_file("T.TBL", Bytes(text.begin(), text.end()));
    return load_form(t_, path("T.TBL"), "T", limits);
  }
  std::string line(int i) const { return platform::cp866_to_utf8(t_.line(i)); }

  DBFILE f_, g_;
  TBL t_;
};

TEST_F(Table, ReadsTitleColoursAndLines) {
  const struct {
    const char* first;
    std::string title;
    std::array<std::uint8_t, 7> colours;
  } cases[] = {
      {"Карточка", "Карточка", kDefaultColours},
      {"Карточка \\1F $70 0 4e",
       "Карточка ",
       {0x1F, 0x70, 0xE0, 0x4E, 0x1F, 0, 0}},  // the title follows slot 1
      {"\\0 0 0 0 2F 3E", "", {0x1B, 0x70, 0xE0, 0x1E, 0x2F, 0x3E, 0}},
      {"T\\   $FF", "T", {0xFF, 0x70, 0xE0, 0x1E, 0xFF, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_TRUE(load({c.first, "  первая строка", "", "третья"}));
    EXPECT_EQ(platform::cp866_to_utf8(t_.title), c.title);
    EXPECT_EQ(t_.colours, c.colours);
    EXPECT_EQ(t_.lines, 3);
    EXPECT_EQ(t_.width, 15);
    EXPECT_EQ(line(1), "  первая строка");
    EXPECT_EQ(line(2), "");
    EXPECT_EQ(t_.fields, 0);
    EXPECT_EQ(t_.kind, kForm);
  }
}

TEST_F(Table, BindsFieldsAndCleansTheTemplate) {
  const struct {
    const char* line;
    std::vector<std::string> fields;
    std::string text;  // the template line after binding
  } cases[] = {
      // The prefix "25" and its spec blanked; MKH and MKQ stand on the blank before their
      // "#", and their spec is blanked too, so no letter of it shows beside a shorter value.
      {" 25~SN                     #MKH #MKQ",
       {"k2 w25.0 l1 c2 s1 v1 ro", "k4 w3.0 l1 c27 s1 v2", "k0 w4.0 l1 c32 s1 v3"},
       std::string(36, ' ')},
      // Width from the variable: the line grows to hold it.
      {" #KN", {"k2 w40.0 l1 c1 s1 v4"}, std::string(40, ' ')},
      // A spec longer than the value: its tail is blank, the text after it stays.
      {" #MKH|", {"k4 w3.0 l1 c1 s1 v2"}, "     |"},
      // After a column rule the field stands on its "#": the rules on both sides stay.
      {"║#MKH║#MKQ│", {"k4 w3.0 l1 c2 s1 v2", "k0 w4.0 l1 c7 s1 v3"}, "║    ║    │"},
      {"FIO|~~~~~~", {"k2 w6.0 l1 c5 s1 v5 ro"}, "FIO|~~~~~~"},
      {"SUM:###.## DT:##.##.##", {"k1 w6.2 l1 c5 s1 v6", "k3 w8.0 l1 c15 s1 v7"}, "SUM:###.## DT:##.##.##"},
      {"N:### nb:###", {"k0 w3.0 l1 c3 s1 v8", "k4 w3.0 l1 c10 s1 v9"}, "N:### nb:###"},
      {"3#mkh 4$MKQ", {"k4 w3.0 l1 c1 s1 v2", "k0 w4.0 l1 c7 s1 v3 ro"}, std::string(11, ' ')},
      {" @MKH", {"k7 w3.0 l1 c1 s1 v2"}, "     "},
      {"#SN", {"k2 w30.0 l1 c1 s1 v1"}, std::string(30, ' ')},  // F's SN, not G's
      // Unbound: "[ ]" stays, "{ }" is hidden; the width counts both brackets.
      {"  [ Записать ]  { Выход }",
       {"k8 w12.0 l1 c3 s0 v0", "k8 w9.0 l1 c17 s0 v0"},
       "  [ Записать ]    Выход  "},
      {"[ без конца", {"k8 w11.0 l1 c1 s0 v0"}, "[ без конца"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(load_list_template(t_, platform::utf8_to_cp866(c.line)));
    EXPECT_EQ(fields_of(t_), c.fields);
    EXPECT_EQ(line(1), c.text);
    EXPECT_EQ(t_.width, platform::utf8_to_cp866(c.text).size());
    EXPECT_EQ(t_.kind, kListType);
    EXPECT_TRUE(t_.title.empty());
  }
  ASSERT_TRUE(load_list_template(t_, " 25~SN #MKH #MKQ"));
  EXPECT_EQ(field_number(t_, 1, 3), 3);
  EXPECT_EQ(field_number(t_, 2, 1), 0);
}

TEST_F(Table, InputFieldsAreCountedAndTheTextWindowGoesLast) {
  ASSERT_TRUE(load({"T", " 20.5&TXT  #KN", "$MKQ", " #SN"}));
  // TXT: a window of 5 lines for at most 20, its lines added below the template.
  EXPECT_EQ(fields_of(t_), (std::vector<std::string>{"k2 w40.0 l1 c11 s1 v4", "k0 w4.0 l2 c1 s1 v3 ro",
                                                     "k2 w30.0 l3 c1 s1 v1", "k6 w5.20 l1 c2 s1 v10"}));
  EXPECT_EQ(t_.lines, 5);
  EXPECT_EQ(t_.fields, 4);
  EXPECT_EQ(t_.input_fields, 3);
  EXPECT_EQ(t_.first_input, 1);
  EXPECT_EQ(t_.current, 1);
  EXPECT_EQ(t_.last_input, 4);
  EXPECT_EQ(line(1), std::string(50, ' '));  // the window's 40 columns fit
  EXPECT_EQ(t_.width, 50);
  EXPECT_EQ(line(5), "");
  EXPECT_TRUE(t_.TNAMES.empty());
  EXPECT_EQ(t_.PARPOL.size(), 4 * sizeof(TableField));
  EXPECT_EQ(t_.text.count(), 5);
}

// The n fields of "*n" all stand at the written place; only the written one has template
// text to clean.
TEST_F(Table, RepeatsShareTheWrittenPlace) {
  ASSERT_TRUE(load({"T", " 3#pz*3 Итог", " Всего:"}));
  EXPECT_EQ(fields_of(t_), (std::vector<std::string>{"k4 w3.0 l1 c2 s1 v12", "k4 w3.0 l1 c2 s1 v13",
                                                     "k4 w3.0 l1 c2 s1 v14"}));
  EXPECT_EQ(line(1), std::string(8, ' ') + "Итог");
  EXPECT_EQ(line(2), " Всего:");
  EXPECT_EQ(t_.lines, 2);
  EXPECT_EQ(t_.input_fields, 3);
}

TEST_F(Table, MalformedFormsGetTheirMessages) {
  const std::string missing = path("NONE.TBL");
  const struct {
    const char* what;
    std::vector<std::string> lines;  // empty: no file
    TableLimits limits;
    std::string message;
  } cases[] = {
      {"no file", {}, {}, platform::cp866_to_utf8(support::ERROR_TEXT(2)) + " " + missing + " (Reset)"},
      {"long name", {"T", " #ABCDEFGHI"}, {}, "В таблице T ошибка : #ABCDEFGHI"},
      {"long label", {"T", "ABCDEFGHI:###"}, {}, "В таблице T ошибка :ABCDEFGHI:###"},
      {"bad prefix", {"T", "1.2#SUM"}, {}, "В таблице T ошибка :1.2#SUM"},
      {"colour too big", {"T\\1FF"}, {}, "В таблице T ошибка :T\\1FF"},
      {"seven colours", {"T\\1 2 3 4 5 6 7"}, {}, "В таблице T ошибка :T\\1 2 3 4 5 6 7"},
      {"colour not hex", {"T\\1G"}, {}, "В таблице T ошибка :T\\1G"},
      {"colour of five", {"T\\$1234"}, {}, "В таблице T ошибка :T\\$1234"},
      {"lone $", {"T\\$"}, {}, "В таблице T ошибка :T\\$"},
      {"too many lines", {"T", "a", "b", "c"}, {2, 600}, "МНОГО СТРОК В ТАБЛИЦЕ T"},
      {"too many fields", {"T", " #SN #KN #FIO"}, {66, 2}, "много полей в таблице !"},
      {"maxnline", {"T"}, {67, 600}, "Too big maxnline"},
      {"maxpol", {"T"}, {66, 601}, "Too big maxpol"},
      {"@ on a real", {"T", " @SUM"}, {}, "LINK_TBL: В ТАБЛИЦЕ T \"@\" ДЛЯ НЕДОП. ТИПА SUM"},
      {"types differ", {"Заголовок", "SN:###"}, {}, "В ТАБЛИЦЕ Заголовок НЕСОВП. ТИПОВ SN"},
      {"date on a string", {"Т", "KN:##.##.##"}, {}, "В ТАБЛИЦЕ Т НЕСОВП. ТИПОВ KN"},
      {"no such name", {"T", " #XYZ"}, {}, "LINK_TBL: В ТАБЛИЦЕ T НЕОПР. ИМЯ XYZ"},
      {"unbound repeat", {"T", " 3[*2 ]"}, {}, "LINK_TBL: В ТАБЛИЦЕ T НЕОПР. ИМЯ 2"},
      {"text window too long", {"T", "20.5&TXT"}, {4, 600}, "ИЗ T ВЫТАРЧИВАЕТ ТЕКСТОВОЕ ПОЛЕ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string m = fatal_of([&] {
      if (c.lines.empty())
        load_form(t_, missing, "T", c.limits);
      else
        load(c.lines, c.limits);
    });
    EXPECT_EQ(platform::cp866_to_utf8(m), c.message);
  }
  const std::string m = fatal_of([&] { load_list_template(t_, "# # # # #"); });  // 9 characters: 4 fields
  EXPECT_EQ(platform::cp866_to_utf8(m), "много полей в таблице !");
}

TEST_F(Table, AShortageNamesTheTablesArea) {
  const struct {
    std::size_t budget;
    const char* message;
  } cases[] = {
      {1000, "Мало памяти для PARPOL таблицы T"},  // the 6000 bytes of 600 fields
      {8000, "Мало памяти для TNAMES таблицы T"},
  };
  for (const auto& c : cases) {
    support::MemoryBudget small(c.budget);
    support::MemoryScope scope(small);
    EXPECT_EQ(platform::cp866_to_utf8(fatal_of([&] { load({"T", " #SN"}); })), c.message);
    free_table(t_);  // before its budget ends
  }
}

// In an error mode that returns, every malformed piece is reported in turn and what remains
// stays within the template.
TEST_F(Table, ReturningErrorModesReportEveryFault) {
  Recorder r;
  support::ErrorReporterScope scope(r);
  EXPECT_FALSE(load({"T\\ZZ", " #ABCDEFGHI #SN", " #XYZ SN:### [ok]", " 20.5&TXT"}, {3, 600}));
  EXPECT_EQ(r.messages, (std::vector<std::string>{
                            "В таблице T ошибка :T\\ZZ",
                            "В таблице T ошибка : #ABCDEFGHI #SN",
                            "LINK_TBL: В ТАБЛИЦЕ T НЕОПР. ИМЯ XYZ",
                            "В ТАБЛИЦЕ T НЕСОВП. ТИПОВ SN",
                            "ИЗ T ВЫТАРЧИВАЕТ ТЕКСТОВОЕ ПОЛЕ",
                        }));
  for (int i = 1; i <= t_.fields; ++i) {
    const TableField& f = t_.field(i);
    EXPECT_GE(f.line, 1);
    EXPECT_LE(f.line, t_.lines);
    if (f.slot == 0) {
      EXPECT_LE(f.column + f.width - 1, static_cast<int>(t_.line(f.line).size()));
    }
  }
}

}  // namespace
}  // namespace db::testing
