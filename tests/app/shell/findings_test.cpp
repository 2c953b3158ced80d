// The texts of the data directory's check: lists cut short, findings cut into
// the notice's lines, and the names of protocol files read back as codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/check_notice.h"
#include "app/shell/findings.h"
#include "app/testing/protocol.h"
#include "platform/cp866.h"

namespace {

std::string cp(const std::string& s) { return platform::utf8_to_cp866(s); }
std::string utf(const std::string& s) { return platform::cp866_to_utf8(s); }

TEST(Findings, ListsNameTheFirstEightAndCountTheRest) {
  std::vector<std::uint32_t> numbers;
  EXPECT_EQ(app::numbers_text(numbers), "");
  for (std::uint32_t i = 1; i <= 8; ++i) numbers.push_back(i);
  EXPECT_EQ(app::numbers_text(numbers), "1, 2, 3, 4, 5, 6, 7, 8");
  numbers.push_back(9);
  numbers.push_back(10);
  EXPECT_EQ(utf(app::numbers_text(numbers)), "1, 2, 3, 4, 5, 6, 7, 8 и ещё 2");
}

TEST(Findings, AreCutBetweenWordsIntoTheNoticesLines) {
  const app::Finding f{"PERS.DAT",
                       cp("у записи 2 неизвестная отметка в первом байте: программа её не показывает"),
                       cp("восстановите файл из резервной копии " + std::string(50, 'x'))};
  const std::vector<std::string> lines = app::finding_lines(f, 30);
  std::vector<std::string> shown;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), 30u) << utf(l);
    shown.push_back(utf(l));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "PERS.DAT: у записи 2", "  неизвестная отметка в первом", "  байте: программа её не",
                       "  показывает.", "  Что делать: восстановите", "    файл из резервной копии",
                       "    xxxxxxxxxxxxxxxxxxxxxxxxxx", "    xxxxxxxxxxxxxxxxxxxxxxxx."}));
  // The notice: the directory, each finding after an empty line, where to check again.
  const std::vector<std::string> notice = app::notice_lines(cp("/data/"), {f});
  EXPECT_EQ(utf(notice.front()), "Каталог данных: /data/");
  EXPECT_EQ(notice[1], "");
  EXPECT_EQ(utf(notice.back()), "Проверку повторит программа zulcheck из каталога программы.");
}

TEST(ProtocolCodes, AreReadFromTheNamesOfProtocolFilesOnly) {
  const struct {
    const char* name;
    int student, topic;  // -1: not a protocol's name
  } rows[] = {{"0007-03.PRT", 7, 3},  {"0007-03.prt", 7, 3},  {"12345-101.PRT", 12345, 101},
              {"007-03.PRT", -1, 0},  {"0007-3.PRT", -1, 0},  {"0007-03.PRT.bak", -1, 0},
              {"0007_03.PRT", -1, 0}, {"0007-03.TXT", -1, 0}, {"99999-01.PRT", -1, 0},
              {"ABCD-01.PRT", -1, 0}, {"0007-03", -1, 0},     {"", -1, 0}};
  for (const auto& r : rows) {
    const std::optional<app::ProtocolCodes> c = app::protocol_codes(r.name);
    ASSERT_EQ(c.has_value(), r.student >= 0) << r.name;
    if (!c) continue;
    EXPECT_EQ(c->student, r.student) << r.name;
    EXPECT_EQ(c->topic, r.topic) << r.name;
  }
}

}  // namespace
