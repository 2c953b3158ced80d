// The topics list: a row edited in place (a new file name checked, a bad one keeping the
// teacher in the row), a new topic, the check of all topics, deleting, the orders, and the
// recalculation when the list is left.
#include <gtest/gtest.h>

#include "app/testing/topics_list.h"
#include "tests/app/testing/topics_fixture.h"

namespace {

using namespace topics_test;

constexpr const char* kTitle = "С п и с о к   у с т а н о в л е н н ы х   т е м : ";

class TopicsList : public TopicsTest {
 protected:
  void leave() { h.script().press("Esc"); }
};

TEST_F(TopicsList, EditingOnlyTheTimeWritesWithoutACheck) {
  add_topic({"Три вопроса", "three", 3, 1.0, 0});
  Script& s = h.script();
  s.expect(std::string(kTitle) + "1").expect("Три вопроса").press("Enter");
  s.expect("Enter - подтверждение; Esc - отказ")
      .press("Tab")
      .press("Tab")
      .type("2.5")
      .press("Tab")
      .type("60");
  s.press("Enter").expect_absent("Проверка файла");
  leave();
  app::TOPICS_LIST();
  const Row r = row(1);
  EXPECT_DOUBLE_EQ(r.minutes, 2.5);
  EXPECT_EQ(r.minimum, 60);
  EXPECT_EQ(r.questions, 3);
  EXPECT_FALSE(fs::exists(data_file("three.ndh"))) << "no check opened the file";
  EXPECT_EQ(recalculations_, 0);
}

TEST_F(TopicsList, AFileNameWithErrorsKeepsTheTeacherInTheRowUntilEsc) {
  add_topic({"Три вопроса", "three", 3, 1.0, 0});
  copy_question_fixture("mixed.que");
  Script& s = h.script();
  s.press("Enter").press("Tab").type("mixed").press("Enter");
  s.expect("найдено 4 ошибки.").press("Enter");  // the box closed: back in the row
  s.press("Enter").expect("найдено 4 ошибки.").press("Enter");
  s.press("Esc");  // the edit dropped
  leave();
  app::TOPICS_LIST();
  const Row r = row(1);
  EXPECT_EQ(r.file, "three");  // as it was on disk
  EXPECT_EQ(r.questions, 3);
  EXPECT_EQ(recalculations_, 0);
  EXPECT_TRUE(fs::exists(data_file("MIXED.ERQ")));
}

TEST_F(TopicsList, AValidNewFileIsCheckedAndRecalculatesOnLeaving) {
  add_topic({"Три вопроса", "three", 3, 1.0, 0});
  fs::copy_file(fixture("ten.que"), data_file("ten.que"));
  Script& s = h.script();
  s.press("Enter").press("Tab").type(" ten").press("Down");
  leave();
  app::TOPICS_LIST();
  const Row r = row(1);
  EXPECT_EQ(r.file, "TEN");  // trimmed, in capitals
  EXPECT_EQ(r.questions, 10);
  EXPECT_EQ(recalculations_, 1);
}

TEST_F(TopicsList, ANewTopicWithAnEmptyNameTakesTheFilesFirstLine) {
  copy_question_fixture("clean.que");
  Script& s = h.script();
  s.press("F3").expect("Установка новой темы").press("Tab").type("clean").press("Enter");
  s.expect("Тема \"География: столицы и реки\" установлена.").press("Enter");
  s.expect(std::string(kTitle) + "1").expect("География: столицы и реки");
  leave();
  app::TOPICS_LIST();
  const Row r = row(1);
  EXPECT_EQ(r.name, "География: столицы и реки");
  EXPECT_EQ(r.file, "CLEAN");
  EXPECT_EQ(r.questions, 3);
}

TEST_F(TopicsList, ANewTopicWithAMissingFileStaysInTheFormUntilEsc) {
  Script& s = h.script();
  s.press("F3").press("Tab").type("nofile").press("Enter");
  s.expect("Не найден файл").press("Enter");  // the warning; the form again
  s.expect("Установка новой темы").press("Esc");
  leave();
  app::TOPICS_LIST();
  EXPECT_EQ(d_.QLS.NUMRECL, 0);
}

TEST_F(TopicsList, ANewTopicWithAFileNameOutOfTheDataDirectoryStaysInTheFormUntilEsc) {
  const fs::path beside = fs::path(utf(session_.data_dir)).parent_path().parent_path();
  fs::copy_file(fixture("ten.que"), beside / "EVIL.que");
  Script& s = h.script();
  s.press("F3").press("Tab").type("../evil").press("Enter");
  s.expect("Недопустимое имя файла темы \"../EVIL\"").press("Enter");  // the warning; the form again
  s.expect("Установка новой темы").press("Esc");
  leave();
  app::TOPICS_LIST();
  EXPECT_EQ(d_.QLS.NUMRECL, 0);
  EXPECT_FALSE(fs::exists(beside / "EVIL.ndh"));
}

TEST_F(TopicsList, CheckAllStopsAfterTheTopicWhoseErrorBoxWasClosedWithEsc) {
  fs::copy_file(fixture("ten.que"), data_file("ten.que"));
  copy_question_fixture("mixed.que");
  add_topic({"А тема", "three", 0, 1.0, 0});
  add_topic({"Б тема", "mixed", 7, 1.0, 0});
  add_topic({"В тема", "ten", 0, 1.0, 0});
  Script& s = h.script();
  s.press("F7").expect("В теме \"Б тема\"").press("Esc");
  leave();
  app::TOPICS_LIST();
  EXPECT_EQ(row(1).questions, 3);
  EXPECT_EQ(row(2).questions, 0);
  EXPECT_EQ(row(3).questions, 0) << "not checked after the stop";
  EXPECT_FALSE(fs::exists(data_file("ten.ndh")));
}

TEST_F(TopicsList, CheckAllGoesThroughEveryTopicInTheOrderByCounts) {
  fs::copy_file(fixture("ten.que"), data_file("ten.que"));
  add_topic({"А тема", "ten", 0, 1.0, 0});
  add_topic({"Б тема", "three", 1, 1.0, 0});
  Script& s = h.script();
  s.press("Left");  // the order by question counts: А (0), Б (1)
  s.press("F7").press("Esc");
  app::TOPICS_LIST();
  EXPECT_EQ(row(1).name, "А тема");  // the main order again
  EXPECT_EQ(row(1).questions, 10);
  EXPECT_EQ(row(2).questions, 3);
}

TEST_F(TopicsList, DeletingATopicKeepsItsFiles) {
  add_topic({"Три вопроса", "three", 3, 1.0, 0});
  add_topic({"Четыре", "FOUR", 0, 1.0, 0});
  std::ofstream(data_file("three.ndh")) << "x";
  std::ofstream(data_file("three.ERQ")) << "x";
  Script& s = h.script();
  s.press("F8").expect("Удалять тему Три вопроса?").press("Enter");
  s.expect(std::string(kTitle) + "1");
  leave();
  app::TOPICS_LIST();
  EXPECT_EQ(d_.QLS.NUMRECL, 1);
  EXPECT_EQ(row(1).name, "Четыре");
  for (const char* f : {"three.que", "three.ndh", "three.ERQ"}) EXPECT_TRUE(fs::exists(data_file(f))) << f;
  EXPECT_EQ(recalculations_, 1);
}

TEST_F(TopicsList, OrdersSwitchKeepingTheCurrentTopic) {
  add_topic({"Б", "AAA", 5, 1.0, 0});
  add_topic({"А", "ZZZ", 1, 1.0, 0});
  add_topic({"В", "MMM", 9, 1.0, 0});
  Script& s = h.script();
  // By name А Б В, the current Б; Right: by file, Б first; Right: by count, Б second; Left:
  // by file again. The current topic stays Б in each.
  s.press("Down").press("Right").expect("1. Б ").press("F8").expect("Удалять тему Б?").press("Esc");
  s.press("Right")
      .expect("2. Б ")
      .press("Left")
      .expect("1. Б ")
      .press("F8")
      .expect("Удалять тему Б?")
      .press("Esc");
  leave();
  app::TOPICS_LIST();
  EXPECT_EQ(d_.QLS.NUMRECL, 3);
}

TEST_F(TopicsList, NoMoreThan99Topics) {
  for (int i = 1; i <= 99; ++i) add_topic({"Тема " + std::to_string(i), "T", 0, 0, 0});
  h.script().press("F3").expect("БОЛЬШЕ ТЕМ НЕЛЬЗЯ").press("Enter");
  leave();
  app::TOPICS_LIST();
  EXPECT_EQ(d_.QLS.NUMRECL, 99);
}

TEST_F(TopicsList, TrialRunFromTheList) {
  add_topic({"Три вопроса", "three", 3, 1.0, 0});
  Script& s = h.script();
  s.press("F4").expect("Пробный опрос").press("Esc");  // the trial form left
  s.expect(std::string(kTitle) + "1");
  leave();
  app::TOPICS_LIST();
}

}  // namespace

namespace {

TEST_F(TopicsList, F2OpensTheTopicsAnalysisThroughTheSessionsHook) {
  add_topic({"Три вопроса", "three", 3, 1.0, 0});
  add_topic({"Десять вопросов", "ten", 10, 1.0, 0});
  Script& s = h.script();
  s.expect_at(25, 1, "1Помощь 2Анализ  3Добав.  4Опрос   5Установ 6Печать  7ПровВсе 8Удалить 9Выход");
  s.press("F2");  // no analysis installed: the list stays
  s.press("Down").press("F2").expect(std::string(kTitle) + "2");
  leave();
  std::vector<int> opened;
  app::TOPICS_LIST();
  session_.analyse_topic = [&](int position) { opened.push_back(position); };
  s.press("Down").press("F2").expect(std::string(kTitle) + "2");
  leave();
  app::TOPICS_LIST();
  EXPECT_EQ(opened, std::vector<int>{2});
}

}  // namespace
