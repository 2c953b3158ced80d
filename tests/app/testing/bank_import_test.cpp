// The import of GIFT and Aiken files into our question files: each kind taken, each refusal
// named with its line (and the questions around it kept), the limits of our format, the
// encodings; the file made always reads without error as a question file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/testing/bank_format.h"
#include "app/testing/question_file_text.h"
#include "platform/cp866.h"
#include "tests/app/cp1251_text.h"

namespace {

using app::BankFormat;

std::string cp(std::string_view utf8) { return platform::utf8_to_cp866(utf8); }
std::string utf(std::string_view cp866) { return platform::cp866_to_utf8(cp866); }

std::string lines_text(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// A finding as "line: text" in UTF-8.
std::vector<std::string> findings_of(const app::BankFile& f) {
  std::vector<std::string> out;
  for (const app::BankFinding& x : f.import.findings) out.push_back(std::to_string(x.line) + ": " + utf(x.what));
  return out;
}

struct Case {
  const char* name;
  std::string bank;                     // UTF-8
  BankFormat format;
  std::vector<std::string> file;        // the question file made, UTF-8 lines
  std::vector<std::string> findings;    // "line: text"
};

const std::string kGood = "Хорошо? {=да ~нет}\n";  // a question that must come through beside a refusal
const std::vector<std::string> kGoodFile = {"# Хорошо?", "+ да", "- нет"};

std::vector<Case> cases() {
  return {
      {"GiftSingleChoice",
       "// комментарий\n::Q1:: Столица России? {=Москва ~Санкт-Петербург ~Казань}\n", BankFormat::gift,
       {"# Столица России?", "+ Москва", "- Санкт-Петербург", "- Казань"}, {}},
      {"GiftMultipleAnswers", "Простые числа? {~%50%2 ~%50%3 ~%-100%4 ~%0%1}\n", BankFormat::gift,
       {"# Простые числа?", "+ 2", "+ 3", "- 4", "- 1"}, {}},
      {"GiftShortAnswer", "Сколько будет 2+2? {=четыре}\n", BankFormat::gift, {"# Сколько будет 2+2?", "+ четыре"}, {}},
      {"GiftTrueFalse", "Земля круглая. {T}\n\nЛуна - звезда. {FALSE}\n", BankFormat::gift,
       {"# Земля круглая.", "+ верно", "- неверно", "# Луна - звезда.", "- верно", "+ неверно"}, {}},
      {"GiftMissingWord", "Москва - {=столица ~деревня} России.\n", BankFormat::gift,
       {"# Москва - ___ России.", "+ столица", "- деревня"}, {}},
      {"GiftLinesAndEscapes", "[moodle]Что значат \\{ \\} и \\=?\n  вторая строка {\n  =скобки и\\nравно\n  ~ничего\n}\n",
       BankFormat::gift, {"# Что значат { } и =?", "    вторая строка", "+ скобки и", "  равно", "- ничего"}, {}},
      {"GiftCategoryIsTitle", "$CATEGORY: $course$/top/Физика\n\nСвет? {=волна ~камень}\n", BankFormat::gift,
       {"Физика", "# Свет?", "+ волна", "- камень"}, {}},
      // A question right under the category line, no blank line between: taken, not swallowed.
      {"GiftQuestionUnderTheCategoryLine", "$CATEGORY: Физика\nСвет? {=волна ~камень}\n\nВода? {=да ~нет}\n",
       BankFormat::gift, {"Физика", "# Свет?", "+ волна", "- камень", "# Вода?", "+ да", "- нет"}, {}},
      {"GiftSecondCategoryUnderTheFirstRefused", "$CATEGORY: А\n$CATEGORY: Б\nСвет? {=волна ~камень}\n",
       BankFormat::gift, {"А", "# Свет?", "+ волна", "- камень"},
       {"2: вторая категория вопросов: все вопросы файла войдут в одну тему"}},
      {"GiftLongLineWrapped",
       "Очень длинный вопрос о том, как много слов может уместиться в одной строке экрана программы? {=да ~нет}\n",
       BankFormat::gift,
       {"# Очень длинный вопрос о том, как много слов может уместиться в одной", "  строке экрана программы?",
        "+ да", "- нет"},
       {}},
      {"GiftTypographicSigns", "«Война и мир» — роман… {=да ~нет}\n", BankFormat::gift,
       {"# \"Война и мир\" - роман...", "+ да", "- нет"}, {}},
      {"GiftMatchingRefused", "\nСопоставьте {=кот -> мяу =пес -> гав}\n\n" + kGood, BankFormat::gift,
       kGoodFile, {"2: сопоставление (matching)"}},
      {"GiftNumericalRefused", "Сколько? {#3:1}\n\n" + kGood, BankFormat::gift, kGoodFile, {"1: числовой ответ"}},
      {"GiftEssayRefused", "Напишите эссе. {}\n\n" + kGood, BankFormat::gift, kGoodFile,
       {"1: эссе (ответ в свободной форме)"}},
      {"GiftFeedbackRefused", kGood + "\nВопрос {=a#верно! ~b#нет}\n", BankFormat::gift, kGoodFile,
       {"3: отзыв к ответу (feedback)"}},
      {"GiftGeneralFeedbackRefused", "Вопрос {=a ~b ####общий отзыв}\n\n" + kGood, BankFormat::gift, kGoodFile,
       {"1: отзыв к ответу (feedback)"}},
      {"GiftUnequalWeightsRefused", "Вопрос {~%50%a ~%25%b ~c}\n\n" + kGood, BankFormat::gift, kGoodFile,
       {"1: верные ответы разного веса"}},
      {"GiftPartialSingleRefused", "Вопрос {~%50%a ~b}\n\n" + kGood, BankFormat::gift, kGoodFile,
       {"1: частичный вес ответа"}},
      {"GiftSeveralTypedAnswersRefused", "Кто? {=Грант =Улисс Грант}\n\n" + kGood, BankFormat::gift, kGoodFile,
       {"1: несколько верных ответов для ввода, а в вопросе с вводом он один"}},
      {"GiftHtmlRefused", "[html]<p>Вопрос <img src\\=\"a.png\"></p>{=a ~b}\n\n" + kGood, BankFormat::gift, kGoodFile,
       {"1: разметка HTML (рисунки, оформление): в файле вопросов только текст"}},
      {"GiftDescriptionRefused", "Просто текст без ответов.\n\n" + kGood, BankFormat::gift, kGoodFile,
       {"1: нет ответов в фигурных скобках: это описание, не вопрос"}},
      {"GiftSecondCategoryRefused", "$CATEGORY: А\n\n" + kGood + "\n$CATEGORY: Б\n", BankFormat::gift,
       {"А", "# Хорошо?", "+ да", "- нет"}, {"5: вторая категория вопросов: все вопросы файла войдут в одну тему"}},
      {"GiftUnclosedBraceRefused", kGood + "\nВопрос {=a ~b\n", BankFormat::gift, kGoodFile,
       {"3: не закрыта фигурная скобка ответов"}},
      {"GiftFifteenVariantsRefused", "Вопрос {=1 ~2 ~3 ~4 ~5 ~6 ~7 ~8 ~9 ~10 ~11 ~12 ~13 ~14 ~15}\n\n" + kGood,
       BankFormat::gift, kGoodFile, {"1: вариантов 15, а можно не больше 14"}},
      {"GiftFourteenVariantsTaken", "В {=1 ~2 ~3 ~4 ~5 ~6 ~7 ~8 ~9 ~10 ~11 ~12 ~13 ~14}\n", BankFormat::gift,
       {"# В", "+ 1", "- 2", "- 3", "- 4", "- 5", "- 6", "- 7", "- 8", "- 9", "- 10", "- 11", "- 12", "- 13", "- 14"},
       {}},
      {"GiftSeventeenLinesRefused",
       "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15 {=a ~b}\n\n" + kGood, BankFormat::gift, kGoodFile,
       {"1: строк в вопросе 17, а можно не больше 16"}},
      {"GiftLongTypedAnswerRefused", "Ответ? {=" + std::string(41, 'x') + "}\n\n" + kGood, BankFormat::gift,
       kGoodFile, {"1: ответ для ввода длиннее 40 знаков"}},
      {"GiftLongWordRefused", "Слово " + std::string(72, 'x') + " {=a ~b}\n\n" + kGood, BankFormat::gift, kGoodFile,
       {"1: слово длиннее 71 знаков не уместить в строке экрана"}},
      {"GiftCharacterOutsideCp866Refused", "Снег ☃? {=a ~b}\n\n" + kGood, BankFormat::gift, kGoodFile,
       {"1: знак U+2603 не записать в файл вопросов: его нет в кодировке CP866"}},
      {"AikenChoice", "Столица России?\nA. Москва\nB) Казань\nC. Тверь\nANSWER: B\n\nДа?\nA. да\nB. нет\nANSWER: A\n",
       BankFormat::aiken, {"# Столица России?", "- Москва", "+ Казань", "- Тверь", "# Да?", "+ да", "- нет"}, {}},
      {"AikenLettersOutOfOrderRefused", "Вопрос?\nA. раз\nC. два\nANSWER: A\n\nДа?\nA. да\nB. нет\nANSWER: A\n",
       BankFormat::aiken, {"# Да?", "+ да", "- нет"}, {"1: буквы вариантов не по порядку (A, B, C ...)"}},
      {"AikenAnswerNotAmongVariantsRefused", "Вопрос?\nA. раз\nB. два\nANSWER: D\n", BankFormat::aiken, {},
       {"1: в строке ANSWER буква, которой нет среди вариантов"}},
      {"AikenSeveralLettersRefused", "Вопрос?\nA. раз\nB. два\nANSWER: A, B\n", BankFormat::aiken, {},
       {"1: в строке ANSWER должна стоять одна буква верного варианта"}},
      {"AikenOneVariantRefused", "Вопрос?\nA. раз\nANSWER: A\n", BankFormat::aiken, {},
       {"1: меньше двух вариантов ответа"}},
      // Typed in the Russian layout: the letters are Russian, and the refusal says so.
      {"AikenRussianVariantLettersRefused", "Вопрос?\nА. раз\nБ. два\nANSWER: А\n", BankFormat::aiken, {},
       {"1: варианты помечены русскими буквами: в Aiken нужны латинские A, B, C ..."}},
      {"AikenRussianAnswerLetterRefused", "Вопрос?\nA. раз\nB. два\nANSWER: В\n", BankFormat::aiken, {},
       {"1: в строке ANSWER русская буква: нужна латинская (A, B, C ...)"}},
      {"AikenStrayLineRefused", "Вопрос?\nA. раз\nлишнее\nB. два\nANSWER: A\n", BankFormat::aiken, {},
       {"1: строка не вариант и не ANSWER: нужна строка \"ANSWER: буква\""}},
      {"AikenNoAnswerAtEndRefused", "Да?\nA. да\nB. нет\nANSWER: A\n\nВопрос?\nA. раз\nB. два\n", BankFormat::aiken,
       {"# Да?", "+ да", "- нет"}, {"6: нет строки \"ANSWER: буква\" в конце вопроса"}},
      {"OursStaysOurs", "Тема\n# Вопрос {=a ~b}\n+ да\n- нет\nANSWER: A\n", BankFormat::ours, {}, {}},
  };
}

class BankImportTable : public ::testing::TestWithParam<Case> {};

TEST_P(BankImportTable, GivesItsQuestionFile) {
  const Case& c = GetParam();
  const app::BankFile f = app::import_bank(c.bank, "");
  ASSERT_EQ(f.format, c.format);
  if (c.format == BankFormat::ours) return;
  EXPECT_EQ(utf(f.question_file), lines_text(c.file));
  EXPECT_EQ(findings_of(f), c.findings);
  // What the import writes is a question file the check passes, question for question.
  const app::QuestionFileRead read = app::read_question_file(app::question_file_lines(f.question_file));
  EXPECT_TRUE(read.errors.empty());
  EXPECT_EQ(read.questions, f.import.questions);
}

INSTANTIATE_TEST_SUITE_P(Banks, BankImportTable, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BankImport, EveryEncodingGivesTheSameFile) {
  const std::string gift = "::Q:: Столица России? {=Москва ~Казань}\n\nЁж - птица? {F}\n";
  const app::BankFile utf8 = app::import_bank(gift, "");
  ASSERT_EQ(utf8.format, BankFormat::gift);
  ASSERT_EQ(utf8.import.questions.size(), 2u);
  for (const std::string& bytes : {"\xEF\xBB\xBF" + gift, test_text::cp1251(gift), cp(gift)}) {
    const app::BankFile f = app::import_bank(bytes, "");
    EXPECT_EQ(f.format, BankFormat::gift);
    EXPECT_EQ(f.question_file, utf8.question_file);
  }
  EXPECT_EQ(app::import_bank(test_text::cp1251(gift), "").encoding, app::TextEncoding::cp1251);
  const std::string aiken = "Столица России?\r\nA. Москва\r\nB. Казань\r\nANSWER: A\r\n";
  EXPECT_EQ(app::import_bank(test_text::cp1251(aiken), "").question_file,
            app::import_bank("\xEF\xBB\xBF" + aiken, "").question_file);
}

// Banks too short, or in capitals, for the letters' frequencies to tell Windows-1251 from CP866.
TEST(BankImport, AShortBankOrOneInCapitalsIsReadInItsEncoding) {
  for (const std::string gift : {"Да? {T}\n", "Ёж? {=да ~нет}\n", "ОБЖ: ПДД? {=ДА ~НЕТ}\n"}) {
    SCOPED_TRACE(gift);
    const app::BankFile utf8 = app::import_bank(gift, "");
    ASSERT_EQ(utf8.import.questions.size(), 1u);
    EXPECT_EQ(app::import_bank(test_text::cp1251(gift), "").question_file, utf8.question_file);
    EXPECT_EQ(app::import_bank(cp(gift), "").question_file, utf8.question_file);
  }
}

TEST(BankImport, TakesNoMoreThanFiveHundredQuestions) {
  std::string gift;
  for (int i = 1; i <= 502; ++i) gift += "В" + std::to_string(i) + " {=a ~b}\n\n";
  const app::BankFile f = app::import_bank(gift, cp("Много"));
  EXPECT_EQ(f.import.questions.size(), 500u);
  ASSERT_EQ(f.import.findings.size(), 2u);
  EXPECT_EQ(f.import.findings[0].line, 1001);
  EXPECT_EQ(utf(f.import.findings[0].what), "вопросов больше 500: этот не взят");
  EXPECT_EQ(utf(f.question_file.substr(0, 13)), "Много\r\n# В1\r\n");
}

TEST(BankImport, WrapsAtBlanksKeepingIndents) {
  std::vector<std::string> pieces;
  EXPECT_TRUE(app::wrap_line("  ab cd ef", 6, pieces));
  EXPECT_EQ(pieces, (std::vector<std::string>{"  ab", "cd ef"}));
  pieces.clear();
  EXPECT_FALSE(app::wrap_line("  abcdefg", 6, pieces));
}

}  // namespace

namespace {

// Pseudographics and letters whose CP866 bytes make UTF-8 ("╨а" is D0 A0, the UTF-8 of "Р"):
// such a file is written in UTF-8 after its byte-order mark, so that it reads as meant.
TEST(BankImport, AFileThatWouldReadAsUtf8IsWrittenInUtf8) {
  const app::BankFile f = app::import_bank("╨а╨б╨в ╨а╨б? {=╨а ~╨б}\n", "");
  ASSERT_EQ(f.import.questions.size(), 1u);
  EXPECT_TRUE(f.question_file.starts_with("\xEF\xBB\xBF"));
  const app::QuestionFileRead read = app::read_question_file(app::question_file_lines(f.question_file));
  EXPECT_EQ(read.questions, f.import.questions);
  EXPECT_EQ(utf(read.questions[0].text[0]), "╨а╨б╨в ╨а╨б?");
  EXPECT_FALSE(app::import_bank("Да? {=да ~нет}\n", "").question_file.starts_with("\xEF\xBB\xBF"));
}

}  // namespace
