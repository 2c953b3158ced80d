// A form's .TBL judged before it is loaded: the damage that would draw an empty or cut form
// without a word is named, and the load tells it.
#include "db/form_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/table.h"
#include "platform/cp866.h"
#include "tests/db/db_fixture.h"

namespace db::testing {
namespace {

struct FormCase {
  const char* name;
  std::string bytes;
  FormFault fault;
  int line;
};

const std::string kForm = "Карточка\r\n Фамилия #P3\r\n";

class JudgeForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(JudgeForm, NamesTheFirstFault) {
  const FormCase& c = GetParam();
  const FormDamage d = judge_form_text(platform::utf8_to_cp866(c.bytes));
  EXPECT_EQ(d.fault, c.fault);
  EXPECT_EQ(d.line, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeForm,
    ::testing::Values(
        FormCase{"Sound", kForm, FormFault::none, 0},
        FormCase{"SoundWithoutLastLineEndAndWithTheDosEndMark", "Т\n #P3\x1A\x1A\r\n", FormFault::none, 0},
        FormCase{"TabsAreText", "Т\r\n\t#P3\r\n", FormFault::none, 0},
        FormCase{"EmptyFile", "", FormFault::empty, 0},
        FormCase{"TitleAlone", "Карточка\r\n", FormFault::empty, 0},
        FormCase{"EndMarkFirst", "\x1A" + kForm, FormFault::cut, 1},
        FormCase{"TextAfterTheEndMark", "Т\r\n #P3\r\n\x1A #P4\r\n", FormFault::cut, 3},
        FormCase{"EndMarkInsideALine",
                 "Т\r\n #P\x1A"
                 "3\r\n",
                 FormFault::cut, 2},
        FormCase{"NulByte", std::string("Т\r\n #P3") + '\0' + "\r\n", FormFault::control_byte, 2},
        FormCase{"EscapeInTheTitle", "Т\x1B\r\n #P3\r\n", FormFault::control_byte, 1},
        FormCase{"LineOf80", "Т\r\n #P3" + std::string(76, ' ') + "\r\n", FormFault::long_line, 2},
        FormCase{"LineOf79", "Т\r\n #P3" + std::string(75, ' ') + "\r\n", FormFault::none, 0},
        FormCase{"NoField", "Т\r\n Фамилия\r\n", FormFault::no_field, 0},
        FormCase{"OnlyMalformedFields", "Т\r\n #ABCDEFGHIJ\r\n", FormFault::no_field, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every warning and fatal message, as UTF-8.
struct Recorder final : support::ErrorReporter {
  std::vector<std::string> warnings, fatals;
  void fatal(std::string_view m) override { fatals.emplace_back(platform::cp866_to_utf8(m)); }
  void warning(std::string_view m) override { warnings.emplace_back(platform::cp866_to_utf8(m)); }
};

class LoadDamagedForm : public DbTest {};

TEST_F(LoadDamagedForm, IsToldNamingTheFileAndLoadedAsFarAsItGoes) {
  write_file("F.DEF", def_bytes({{"P3", kTypeS, 21, 20}}));
  DBFILE f;
  ASSERT_TRUE(open(f, "F", MEM, "", ""));
  Recorder r;
  const support::ErrorReporterScope reporting(r);
  const std::string form = platform::utf8_to_cp866("Карточка\r\n Фамилия #P3\r\n\x1A Имя #P3\r\n");
  write_file("T.TBL", Bytes(form.begin(), form.end()));
  TBL t;
  EXPECT_TRUE(load_form(t, path("T.TBL"), "T"));
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0], "Файл формы " + path("T.TBL") +
                               " испорчен: знак конца файла (Ctrl-Z) в строке 3, за ним ещё текст. "
                               "Переустановите программу: этот файл входит в её поставку.");
  EXPECT_EQ(t.lines, 1);
  EXPECT_TRUE(r.fatals.empty());

  write_file("T.TBL", {});
  EXPECT_TRUE(load_form(t, path("T.TBL"), "T"));
  ASSERT_EQ(r.warnings.size(), 2u);
  EXPECT_NE(r.warnings[1].find("испорчен: пустой файл формы."), std::string::npos) << r.warnings[1];

  // A sound form says nothing.
  const std::string sound = platform::utf8_to_cp866(kForm);
  write_file("T.TBL", Bytes(sound.begin(), sound.end()));
  EXPECT_TRUE(load_form(t, path("T.TBL"), "T"));
  EXPECT_EQ(r.warnings.size(), 2u);
  free_table(t);
}

}  // namespace
}  // namespace db::testing
