// The data directory and the colour set chosen at start-up.
#include <gtest/gtest.h>

#include "app/colours.h"
#include "app/shell/command_line.h"
#include "platform/cp866.h"

namespace app_test {
namespace {

struct DirCase {
  std::vector<std::string> params;
  const char* zul;  // nullptr: unset
  const char* expected;
};

TEST(DataDirectory, RulesOfTheCommandLineAndZul) {
  const DirCase cases[] = {
      {{"K", "*", "data"}, nullptr, "data/"},
      {{"K", "*", "  /srv/Zul Data  "}, nullptr, "/srv/Zul Data/"},  // blanks inside kept
      {{"K", "*", "C:\\ZUL\\"}, nullptr, "C:\\ZUL\\"},               // a DOS separator ends it too
      {{"K", "*", "d/"}, "other", "d/"},
      {{"K", "*", "   "}, "other", "/prog/"},  // parameter 3 given but blank: not ZUL
      {{"K", "*"}, " ../Data ", "../Data/"},   // relative, case kept
      {{"K"}, "x", "x/"},
      {{"K", "*"}, nullptr, "/prog/"},
      {{"K", "*", "данные"}, nullptr, "данные/"},
      {{"K", "*", std::string(120, 'a')}, nullptr, nullptr},  // long: kept whole
  };
  for (const DirCase& c : cases) {
    platform::MapEnvironment env;
    if (c.zul) env.vars["ZUL"] = platform::utf8_to_cp866(c.zul);
    std::vector<std::string> params;
    for (const auto& p : c.params) params.push_back(platform::utf8_to_cp866(p));
    const std::string expected =
        c.expected ? platform::utf8_to_cp866(c.expected) : std::string(120, 'a') + "/";
    EXPECT_EQ(app::data_directory(params, env, "/prog/"), expected)
        << (c.params.size() > 2 ? c.params[2] : std::string("(no parameter 3)"))
        << " ZUL=" << (c.zul ? c.zul : "unset");
  }
}

TEST(ProofReading, SecondParameterP) {
  EXPECT_TRUE(app::proof_reading_of({"K", "p"}));
  EXPECT_TRUE(app::proof_reading_of({"K", "P", "d"}));
  EXPECT_FALSE(app::proof_reading_of({"K", "*"}));
  EXPECT_FALSE(app::proof_reading_of({"K"}));
}

TEST(ColourSet, ChosenByTheDisplay) {
  struct Case {
    const char* colours;
    std::uint8_t entry3, entry6, entry8;
  };
  for (const Case& c : {Case{"", 0xE0, 0x30, 0xB0}, Case{"16", 0xE0, 0x30, 0xB0}, Case{"8", 0x50, 0x70, 0x3E},
                        Case{"mono", 0x09, 0x70, 0x29}}) {
    platform::MapEnvironment env;
    env.vars["ZUL_COLORS"] = c.colours;
    const app::ColourSet set = app::colour_set(app::display_of(ui::detect_adapter(env)));
    EXPECT_EQ(set.entry(3), c.entry3) << c.colours;
    EXPECT_EQ(set.entry(6), c.entry6) << c.colours;
    EXPECT_EQ(set.entry(8), c.entry8) << c.colours;
    EXPECT_EQ(set.entry(app::kTitleColour), c.entry3 == 0x09 ? 0x07 : 0x70) << c.colours;
  }
}

}  // namespace
}  // namespace app_test
