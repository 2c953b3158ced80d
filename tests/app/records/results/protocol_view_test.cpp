// A test's protocol viewed from the card: its lines with their limits, the print-out, the
// warning for a protocol that is not there, and a damaged one shown as far as it goes.
#include <gtest/gtest.h>

#include "app/records/results/protocol_view.h"
#include "tests/app/records_fixture.h"

namespace {

class ProtocolView : public app_test::RecordsTest {};

TEST_F(ProtocolView, MissingOrEmptyProtocolIsLost) {
  h.script().expect("Протокол утерян").press("Enter");
  app::VIEW_PROTOCOL(cp((h.data_dir() / "0001-01.PRT").string()));
  write_data_file("0001-02.PRT", {});
  h.script().expect("Протокол утерян").press("Enter");
  app::VIEW_PROTOCOL(cp((h.data_dir() / "0001-02.PRT").string()));
}

TEST_F(ProtocolView, ShowsAndPrintsAtMost510LinesOf79Characters) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 600; ++i)
    lines.push_back("   L" + std::to_string(1000 + i) + " " + std::string(95, 'x'));
  write_data_file("0001-01.PRT", lines);
  h.toolkit().KEY_BAR_TEXT = "До";
  h.script().expect("Протокол тестирования").expect("L1001").expect("Печать").press("F7");
  h.script().press("End").expect("L1510").press("Esc");
  app::VIEW_PROTOCOL(cp((h.data_dir() / "0001-01.PRT").string()));
  EXPECT_EQ(h.toolkit().KEY_BAR_TEXT, "До");
  ASSERT_EQ(h.printer().jobs.size(), 1u);
  const std::string job = h.printer().jobs[0];
  EXPECT_NE(job.find("Протокол тестирования"), std::string::npos);
  EXPECT_NE(job.find("L1510 "), std::string::npos);
  EXPECT_EQ(job.find("L1511"), std::string::npos);
  // Each line cut to 79 characters, then trimmed: "L1001 " and 70 of the x's.
  EXPECT_NE(job.find("\nL1001 " + std::string(70, 'x') + "\r"), std::string::npos) << job.substr(0, 300);
  EXPECT_EQ(job.find(std::string(71, 'x')), std::string::npos);
}

TEST_F(ProtocolView, ALineTooLongForTheMenuIsCutWithAWarningAndTheViewGoesOn) {
  const std::string damaged = "Z" + std::string(198, 'y') + "Q";  // 200 characters, nothing to trim
  write_data_file("0001-01.PRT", {"Иванов Иван", damaged, "Результат 80%"});
  h.script()
      .expect("ПРЕДУПРЕЖДЕНИЕ")
      .expect("Протокол поврежден: строки длиннее 76 знаков обрезаны")
      .press("Enter");
  h.script().expect("Протокол тестирования").expect("Z" + std::string(75, 'y')).expect("Результат 80%");
  h.script().press("F7").press("Esc");
  EXPECT_NO_THROW(app::VIEW_PROTOCOL(cp((h.data_dir() / "0001-01.PRT").string())));
  ASSERT_EQ(h.printer().jobs.size(), 1u);
  EXPECT_NE(h.printer().jobs[0].find("\nZ" + std::string(75, 'y') + "\r"), std::string::npos);
}

// A protocol lies in the shared directory: its bytes never command the printer (a form feed
// would eject a page for each, an escape sequence would set it up).
TEST_F(ProtocolView, ControlBytesOfAProtocolArePrintedAsBlanks) {
  std::ofstream(h.data_dir() / "0001-01.PRT", std::ios::binary) << "A\f\f\fB\x1B(s3B\x07"
                                                                   "C\r\nD\x7F\r\n";
  h.script().expect("Протокол тестирования").press("F7").press("Esc");
  app::VIEW_PROTOCOL(cp((h.data_dir() / "0001-01.PRT").string()));
  ASSERT_EQ(h.printer().jobs.size(), 1u);
  const std::string job = h.printer().jobs[0];
  EXPECT_NE(job.find("\nA   B (s3B C\r\nD\r"), std::string::npos) << job;
  EXPECT_EQ(job.find('\f'), std::string::npos);
}

TEST_F(ProtocolView, ALinkInAProtocolsPlaceIsRefusedByItsName) {
  const std::filesystem::path outside = h.data_dir().parent_path() / "outside.txt";
  std::ofstream(outside) << "чужие строки";
  std::filesystem::create_symlink(outside, h.data_dir() / "0001-01.PRT");
  const std::string name = (h.data_dir() / "0001-01.PRT").string();
  h.script().expect("(120) Ссылка или канал вместо файла").expect("0001-01.PRT").press("Enter");
  app::VIEW_PROTOCOL(cp(name));
  EXPECT_FALSE(h.screen_has("чужие строки"));
}

}  // namespace
