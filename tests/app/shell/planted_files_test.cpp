// Links and FIFOs that a user who can write the data directory plants in a data file's place:
// the program refuses each by its name and never reaches what a link points to.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

constexpr const char* kRefused = "(120) Ссылка или канал вместо файла ";

class PlantedFiles : public AppTest {
 protected:
  PlantedFiles() { write(outside_, kOutsideBytes); }

  void link_in_place_of(const std::string& name) { fs::create_symlink(outside_, h.data_dir() / name); }
  void fifo_in_place_of(const std::string& name) {
    ASSERT_EQ(::mkfifo((h.data_dir() / name).c_str(), 0666), 0);
  }
  // The box's rows of the message (UTF-8), in the order it shows them.
  void expect_box(const char* title, const std::string& message) {
    h.script().expect(title);
    for (const std::string& row : rows_of(message, 76)) h.script().expect(row);
    h.script().press("Enter");
  }
  std::string data_path(const std::string& name) const { return (h.data_dir() / name).string(); }
  std::string outside_bytes() const {
    std::ifstream in(outside_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }

  static constexpr const char* kOutsideBytes = "не данные программы";
  const fs::path outside_ = h.data_dir().parent_path() / "outside.txt";
};

TEST_F(PlantedFiles, AJournalLinkIsToldAndTheManagerWorksOnWithoutIt) {
  link_in_place_of("PERS.JRN");
  expect_box("ПРЕДУПРЕЖДЕНИЕ", kRefused + data_path("PERS.JRN") + " (Reset)");
  // The start-up's check names it with what to do.
  h.script()
      .expect("Проверка данных: найдены повреждения")
      .expect("PERS.JRN: это не обычный файл, а ссылка, устройство или канал.")
      .expect("Что делать: удалите его: программа заведёт журнал заново.")
      .press("Esc");
  h.script().expect("Г Л А В Н О Е").press("Esc").expect("Подтвердите выход").press("Enter");
  EXPECT_EQ(run(args("LAMPOR")).exit_code, 0);
  EXPECT_EQ(outside_bytes(), kOutsideBytes);
  EXPECT_TRUE(fs::is_symlink(h.data_dir() / "PERS.JRN"));
}

TEST_F(PlantedFiles, ARecordFileThatIsALinkOrAFifoStopsTheStartByItsName) {
  const struct {
    const char* name;
    bool fifo;
  } cases[] = {{"PERS.DAT", false}, {"KAT.DAT", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(h.data_dir())) fs::remove(e.path());
    if (c.fifo)
      fifo_in_place_of(c.name);
    else
      link_in_place_of(c.name);
    const std::string file = data_path(c.name);
    expect_box("ОШИБКА", "ОШИБКА ОТКРЫТИЯ #120 Файла " + file + ": (120) Ссылка или канал вместо файла");
    EXPECT_EQ(run(args("DUNKEL")).exit_code, 0);
    EXPECT_EQ(outside_bytes(), kOutsideBytes);
  }
}

}  // namespace
}  // namespace app_test
