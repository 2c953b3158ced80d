#include "ui/csv_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/cp866.h"
#include "tests/ui/box_geometry.h"

namespace {

using support::CsvCell;

class CsvOutput : public boxtest::BoxTest {
 protected:
  const std::vector<support::CsvRow> rows = {{CsvCell::text("Итог"_cp), CsvCell::integer(81)}};
};

TEST_F(CsvOutput, AWrittenFileEndsWithTheMessageBox) {
  const std::string name = (h.data_dir() / "ведомость.csv").string();
  h.script().expect("Сообщение").expect("Данные выведены в файл").expect(name).press("Enter");
  EXPECT_TRUE(ui::WRITE_CSV(platform::utf8_to_cp866(name), rows));
  std::ifstream in(name, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "\xEF\xBB\xBFИтог;81\r\n");
  EXPECT_FALSE(h.screen_has("Сообщение")) << "the screen under the box comes back";
}

TEST_F(CsvOutput, ARefusalAsksToRetryOrGiveUp) {
  const std::string name = (h.data_dir() / "no-such-dir" / "v.csv").string();
  const std::string quoted = "\"" + name + "\"";
  h.script()
      .expect("Не записать файл")
      .expect(quoted)
      .expect("(3) Маршрут не найден")
      .press("Enter")  // "Продолжить": tried again, refused again
      .expect("Не записать файл")
      .press("Esc");
  EXPECT_FALSE(ui::WRITE_CSV(name, rows));
  EXPECT_FALSE(std::filesystem::exists(h.data_dir() / "no-such-dir"));
}

}  // namespace
