// The institution name dialogue of the main menu ("Название"), whole, and its file nazv.
#include <gtest/gtest.h>

#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

constexpr const char* kPrompt = "Введите название учебного заведения";
constexpr int kFieldRow = 24, kFieldColumn = 4;

class InstitutionNameTest : public AppTest {
 protected:
  fs::path nazv() const { return h.program_dir() / "nazv"; }
  std::string nazv_bytes() const {
    std::ifstream in(nazv(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write_nazv(const std::string& utf8) { std::ofstream(nazv(), std::ios::binary) << cp(utf8) << "\r\n"; }

  // From the menu's first item into the dialogue, which shows `name` (UTF-8).
  void open_dialogue(const std::string& name) {
    h.script().press("Down").press("Down").press("Down").press("Down").press("Enter");
    h.script().expect(kPrompt).expect_at(kFieldRow, kFieldColumn, name + std::string(70 - name.size(), ' '));
  }
  // Back on the menu's item 5: the dialogue again, showing `name`.
  void reopen_dialogue(const std::string& name) {
    h.script().press("Enter").expect(kPrompt).expect_at(kFieldRow, kFieldColumn, name);
  }
  void leave() { h.script().press("Esc").expect("Подтвердите выход").press("Enter"); }
};

TEST_F(InstitutionNameTest, MissingFileGivesAnEmptyNameAndTheFirstEnterWithANameCreatesIt) {
  fs::remove(nazv());
  open_dialogue("");
  h.script().type("  Школа №5 ").press("Enter");
  reopen_dialogue("Школа №5 ");
  h.script().press("Esc");
  leave();
  run(args("LAMPOR"));
  EXPECT_EQ(nazv_bytes(), cp(std::string("Школа №5")) + "\r\n");
}

TEST_F(InstitutionNameTest, EnterWithoutAChangeWritesNothing) {
  fs::remove(nazv());
  open_dialogue("");
  h.script().press("Enter");
  leave();
  run(args("LAMPOR"));
  EXPECT_FALSE(fs::exists(nazv()));
}

TEST_F(InstitutionNameTest, AChangedNameLeftWithEscIsNeitherWrittenNorKept) {
  write_nazv("Гимназия №2");
  const std::string before = nazv_bytes();
  open_dialogue("Гимназия №2");
  h.script().type("Другое").press("Esc");
  reopen_dialogue("Гимназия №2 ");
  h.script().press("Esc");
  leave();
  run(args("LAMPOR"));
  EXPECT_EQ(nazv_bytes(), before);
}

TEST_F(InstitutionNameTest, ANameThatCannotBeSavedIsKeptForTheRunAndTheBoxSaysWhy) {
  // Whatever the user may write, a directory in nazv's place refuses the file.
  fs::remove(nazv());
  fs::create_directory(nazv());
  open_dialogue("");
  h.script().type("Лицей").press("Enter");
  // The message runs on in the box's rows of 76 wherever the length of the path breaks it.
  h.script().expect("ПРЕДУПРЕЖДЕНИЕ");
  for (const std::string& row :
       rows_of("Название не записано в файл " + nazv().string() +
                   ": (5) Отказано в доступе к файлу. До выхода из программы действует новое название.",
               76))
    h.script().expect(row);
  h.script().press("Enter");
  reopen_dialogue("Лицей ");
  h.script().press("Esc");
  leave();
  run(args("LAMPOR"));
  EXPECT_TRUE(fs::is_directory(nazv()));
}

}  // namespace
}  // namespace app_test
