// A topic written out as GIFT and Aiken, and brought in again: the same questions come back,
// for the demo's topics too; what Aiken cannot hold is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/testing/bank_export.h"
#include "app/testing/bank_format.h"
#include "app/testing/question_file_text.h"
#include "platform/cp866.h"

namespace {

namespace fs = std::filesystem;

std::string cp(std::string_view utf8) { return platform::utf8_to_cp866(utf8); }
std::string utf(std::string_view cp866) { return platform::cp866_to_utf8(cp866); }

app::QuestionFileRead read_file(std::string_view bytes) {
  return app::read_question_file(app::question_file_lines(bytes));
}

// The questions of the file made by importing `bank`, and the import's findings.
app::QuestionFileRead brought_back(const std::string& bank, std::size_t& findings) {
  const app::BankFile f = app::import_bank(bank, "");
  EXPECT_NE(f.format, app::BankFormat::ours);
  findings = f.import.findings.size();
  return read_file(f.question_file);
}

const std::string kTopic =
    "Алгоритмы\r\n"
    "# Чему равно a после команд:\r\n"
    "    a := 3 {x}\r\n"
    "  Ответ: число.\r\n"
    "+ 7\r\n"
    "# Какие конструкции есть в любом языке\r\n"
    "  программирования?\r\n"
    "+ ветвление\r\n"
    "+ цикл\r\n"
    "- рисунок\r\n"
    "  на экране\r\n"
    "# Что такое баг?\r\n"
    "- вирус\r\n"
    "+ ошибка в программе\r\n"
    "\r\n"
    "# Земля круглая.\r\n"
    "+ верно\r\n"
    "- неверно\r\n";

TEST(BankExport, GiftWritesEachKind) {
  const std::string gift = app::gift_text(read_file(cp(kTopic))).text;
  EXPECT_EQ(gift,
            "$CATEGORY: Алгоритмы\r\n\r\n"
            "Чему равно a после команд\\:\r\n  a \\:\\= 3 \\{x\\}\r\nОтвет\\: число. {=7}\r\n\r\n"
            "Какие конструкции есть в любом языке\r\nпрограммирования? {\r\n~%50%ветвление\r\n~%50%цикл\r\n"
            "~%-100%рисунок\r\nна экране\r\n}\r\n\r\n"
            "Что такое баг? {\r\n~вирус\r\n=ошибка в программе\r\n}\r\n\r\n"
            "Земля круглая. {TRUE}\r\n\r\n");
}

TEST(BankExport, GiftRoundTripGivesTheSameQuestions) {
  const app::QuestionFileRead topic = read_file(cp(kTopic));
  ASSERT_EQ(topic.questions.size(), 4u);
  std::size_t findings = 0;
  const app::QuestionFileRead back = brought_back(app::gift_text(topic).text, findings);
  EXPECT_EQ(findings, 0u);
  EXPECT_EQ(back.title, topic.title);
  EXPECT_EQ(back.questions, topic.questions);
}

TEST(BankExport, DemoTopicsComeBackFromGift) {
  const fs::path dir = fs::path(ZUL_FIXTURES_DIR) / ".." / ".." / "data" / "demo" / "topics";
  int topics = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const app::QuestionFileRead topic = read_file(bytes);
    SCOPED_TRACE(e.path().filename().string());
    EXPECT_TRUE(topic.errors.empty());
    EXPECT_GT(topic.questions.size(), 0u);
    std::size_t findings = 0;
    const app::QuestionFileRead back = brought_back(app::gift_text(topic).text, findings);
    EXPECT_EQ(findings, 0u);
    EXPECT_EQ(back.title, topic.title);
    EXPECT_EQ(back.questions, topic.questions);
    ++topics;
  }
  EXPECT_GE(topics, 6);
}

TEST(BankExport, AikenTakesOneRightChoicesAndNamesTheRest) {
  const app::ExportedBank aiken = app::aiken_text(read_file(cp(kTopic)));
  EXPECT_EQ(aiken.text,
            "Что такое баг?\r\nA. вирус\r\nB. ошибка в программе\r\nANSWER: B\r\n\r\n"
            "Земля круглая.\r\nA. верно\r\nB. неверно\r\nANSWER: A\r\n\r\n");
  ASSERT_EQ(aiken.unfit.size(), 2u);
  EXPECT_EQ(aiken.unfit[0].line, 2);
  EXPECT_EQ(utf(aiken.unfit[0].what), "ответ вводится с клавиатуры, а в Aiken только выбор");
  EXPECT_EQ(aiken.unfit[1].line, 6);
  EXPECT_EQ(utf(aiken.unfit[1].what), "несколько верных ответов: в Aiken только один");
}

TEST(BankExport, AikenRoundTripGivesTheSameQuestions) {
  const std::string aiken =
      "Столица России - это город, который стоит на реке Москве, и в нем находится Кремль?\r\n"
      "A. Москва\r\nB. Казань\r\nANSWER: A\r\n\r\nДа?\r\nA. нет\r\nB. да\r\nANSWER: B\r\n\r\n";
  std::size_t findings = 0;
  const app::QuestionFileRead once = brought_back(aiken, findings);
  ASSERT_EQ(once.questions.size(), 2u);
  EXPECT_EQ(once.questions[0].text.size(), 2u);  // the long line wrapped
  const app::ExportedBank out = app::aiken_text(once);
  EXPECT_TRUE(out.unfit.empty());
  EXPECT_EQ(out.text, aiken);
  EXPECT_EQ(brought_back(out.text, findings).questions, once.questions);
}

// An answer that begins with "%" is no weight: GIFT gets its weight written before it.
TEST(BankExport, AnAnswerBeginningWithPercentComesBack) {
  const app::QuestionFileRead topic = read_file(cp("# Знак?\r\n+ %\r\n- %5%\r\n# Ввод\r\n+ %1%x\r\n"));
  ASSERT_EQ(topic.questions.size(), 2u);
  const std::string gift = app::gift_text(topic).text;
  EXPECT_EQ(gift, "Знак? {\r\n=%100%%\r\n~%0%%5%\r\n}\r\n\r\nВвод {=%100%%1%x}\r\n\r\n");
  std::size_t findings = 0;
  EXPECT_EQ(brought_back(gift, findings).questions, topic.questions);
  EXPECT_EQ(findings, 0u);
}

// What GIFT reads as something else whatever is escaped: "->" in an answer (matching), a line
// begun with "//" (a comment), a question begun with a format marker. Such a question is
// named, not written.
TEST(BankExport, WhatGiftWouldReadOtherwiseIsLeftOut) {
  const app::ExportedBank gift = app::gift_text(read_file(
      cp("# Стрелка?\r\n+ a -> b\r\n- c\r\n# Да?\r\n+ да\r\n# Деление\r\n  // это комментарий?\r\n+ нет\r\n"
         "# [html]<b>\r\n+ нет\r\n")));
  EXPECT_EQ(gift.text, "Да? {=да}\r\n\r\n");
  ASSERT_EQ(gift.unfit.size(), 3u);
  EXPECT_EQ(gift.unfit[0].line, 1);
  EXPECT_EQ(utf(gift.unfit[0].what), "знаки -> в ответе: GIFT читает их как сопоставление");
  EXPECT_EQ(gift.unfit[1].line, 6);
  EXPECT_EQ(utf(gift.unfit[1].what), "строка начата знаками //: в GIFT это комментарий");
  EXPECT_EQ(utf(gift.unfit[2].what), "вопрос начат знаками [html]: в GIFT они значат другое");
}

TEST(BankExport, QuestionsWithErrorsAreNamedAndLeftOut) {
  const app::QuestionFileRead read = read_file(cp("Т\r\n# Без верного\r\n- нет\r\n# Хороший\r\n+ да\r\n- нет\r\n"));
  ASSERT_EQ(read.errors.size(), 1u);
  EXPECT_EQ(read.errors[0].line, 2);
  EXPECT_EQ(utf(read.errors[0].what), "не указан верный ответ в вопросе #1");
  ASSERT_EQ(read.questions.size(), 1u);
  EXPECT_EQ(read.questions[0].line, 4);
}

}  // namespace
