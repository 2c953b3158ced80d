// Banks through the topics list: a GIFT or Aiken file put under a topic's file name is known
// by its content when the topic is installed, its import shown before anything is written
// (Esc leaves the file as it was), the bank kept beside the question file made; Alt-F6
// writes a topic out as GIFT or Aiken into the file named in its form.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/testing/bank_export.h"
#include "app/testing/question_file_text.h"
#include "app/testing/topics_list.h"
#include "tests/app/cp1251_text.h"
#include "tests/app/testing/topics_fixture.h"
#include "tests/harness/file_size_limit.h"

namespace {

using namespace topics_test;

class TopicBanks : public TopicsTest {
 protected:
  void leave() { h.script().press("Esc"); }
  std::string bytes_of(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(data_file(name), std::ios::binary) << bytes;
  }
  int files_with(const std::string& extension) const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(data_file(""))) n += e.path().extension() == extension;
    return n;
  }
};

const std::string kGift =
    "// Физика, 7 класс\n"
    "::1:: Единица силы? {=ньютон ~джоуль ~ватт}\n"
    "\n"
    "Сопоставьте {=сила -> Н =работа -> Дж}\n"
    "\n"
    "Скорость света больше скорости звука. {T}\n";

TEST_F(TopicBanks, ANewTopicFromAGiftFileShowsItsImportAndKeepsTheBank) {
  write("phys.que", test_text::cp1251(kGift));
  Script& s = h.script();
  s.press("F3").expect("Установка новой темы").type("Физика").press("Tab").type("phys").press("Enter");
  s.expect("вопросы в формате GIFT (Windows-1251)")
      .expect("Взято 2 вопроса, замечаний: 1:")
      .expect("строка 4: сопоставление (matching)")
      .expect("Enter - записать файл вопросов и проверить, Esc - отказ")
      .press("Enter");
  s.expect("Тема \"Физика\" установлена.").expect("найдено 2 вопроса.").press("Enter");
  leave();
  app::TOPICS_LIST();
  const Row r = row(1);
  EXPECT_EQ(r.name, "Физика");
  EXPECT_EQ(r.questions, 2);
  EXPECT_EQ(files_with(".que"), 1) << "the question file took the bank's place";
  EXPECT_EQ(bytes_of(data_file("PHYS.gft")), test_text::cp1251(kGift));
  EXPECT_EQ(bytes_of(data_file("PHYS.ERB")), test_text::cp1251("строка 4: сопоставление (matching)\r\n"));
  EXPECT_EQ(utf(bytes_of(data_file("phys.que"))),
            "Физика\r\n# Единица силы?\r\n+ ньютон\r\n- джоуль\r\n- ватт\r\n"
            "# Скорость света больше скорости звука.\r\n+ верно\r\n- неверно\r\n");
}

TEST_F(TopicBanks, EscInTheImportLeavesTheBankAsItWasAndTheFormOpen) {
  const std::string aiken = "Столица России?\r\nA. Москва\r\nB. Казань\r\nANSWER: A\r\n";
  write("city.que", aiken);
  Script& s = h.script();
  s.press("F3").type("Города").press("Tab").type("city").press("Enter");
  s.expect("вопросы в формате Aiken (UTF-8)").expect("Взято 1 вопрос.").press("Esc");
  s.expect("Установка новой темы").press("Esc");
  leave();
  app::TOPICS_LIST();
  EXPECT_EQ(d_.QLS.NUMRECL, 0);
  EXPECT_EQ(bytes_of(data_file("city.que")), aiken);
  EXPECT_FALSE(fs::exists(data_file("CITY.aik")));
}

TEST_F(TopicBanks, F5BringsInABankPutInPlaceOfAnInstalledTopicsFile) {
  add_topic({"Три вопроса", "three", 3, 1.0, 0});
  write("three.que", "Да? {=да ~нет}\n");
  Script& s = h.script();
  s.press("F5").expect("вопросы в формате GIFT").press("Enter");
  leave();
  app::TOPICS_LIST();
  EXPECT_EQ(row(1).questions, 1);
}

TEST_F(TopicBanks, ARowGivenABanksFileNameBringsItInBeforeItsCheck) {
  add_topic({"Три вопроса", "three", 3, 1.0, 0});
  write("bank.que", "Вопрос?\nA. да\nB. нет\nANSWER: A\n");
  Script& s = h.script();
  s.press("Enter").press("Tab").type("bank").press("Enter");
  s.expect("вопросы в формате Aiken").press("Enter");
  leave();
  app::TOPICS_LIST();
  const Row r = row(1);
  EXPECT_EQ(r.file, "BANK");
  EXPECT_EQ(r.questions, 1);
  EXPECT_TRUE(fs::exists(data_file("BANK.aik")));
}

TEST_F(TopicBanks, AltF6WritesTheTopicAsGiftAndAsAikenNamingWhatAikenCannotHold) {
  copy_question_fixture("clean.que");
  add_topic({"География", "clean", 3, 1.0, 0});
  const std::string gift = (fs::path(utf(session_.data_dir)) / "geo.gift").string();
  const std::string aiken = (fs::path(utf(session_.data_dir)) / "geo.txt").string();
  const platform::Key alt_f6 = harness::key_named("Alt-F6").value();
  Script& s = h.script();
  s.press(alt_f6).expect("Вывод темы в файл для других систем обучения").type(gift).press("Enter");
  s.expect("записано 3 вопроса").press("Enter");
  s.press(alt_f6).type(aiken).press("Tab").type("2").press("Enter");
  s.expect("В Aiken не уместить 2 вопроса:").expect("несколько верных ответов").press("Enter");  // "Да"
  s.expect("записано 1 вопрос").expect("Не записаны:").press("Enter");
  leave();
  app::TOPICS_LIST();
  const app::QuestionFileRead topic =
      app::read_question_file(app::question_file_lines(bytes_of(data_file("clean.que"))));
  EXPECT_EQ(bytes_of(gift), app::gift_text(topic).text);
  EXPECT_EQ(bytes_of(aiken), app::aiken_text(topic).text);
}

// A write that fails part way (the disk full) leaves the bank that was under the name as it was.
TEST_F(TopicBanks, AltF6ThatCannotWriteTheWholeBankKeepsTheOldFile) {
  copy_question_fixture("clean.que");
  add_topic({"География", "clean", 3, 1.0, 0});
  const fs::path gift = fs::path(utf(session_.data_dir)) / "geo.gift";
  const std::string old_bank = "Столица? {=Москва ~Тверь}\n";
  std::ofstream(gift, std::ios::binary) << old_bank;
  EXPECT_EXIT(
      {
        if (!harness::limit_file_size(old_bank.size() + 10)) std::exit(3);
        Script& s = h.script();
        s.press(harness::key_named("Alt-F6").value()).type(gift.string()).press("Enter");
        s.expect(gift.string()).press("Enter");
        leave();
        app::TOPICS_LIST();
        harness::lift_file_size_limit();
        std::fprintf(stderr, "%s, %zu steps left", bytes_of(gift) == old_bank ? "kept" : "cut", s.steps_left());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "kept, 0 steps left");
}

}  // namespace
