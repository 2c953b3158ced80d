// Whole tests through TAKE_TEST, for a student and for a trial run: the screens, the keys
// that answer, the four endings with their messages and protocols, the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/process.h"
#include "platform/spawn.h"
#include "support/fatal.h"
#include "tests/app/testing/exam_fixture.h"

namespace {

using namespace take_test;
using Script = harness::ScriptedConsole;

constexpr int kStudent = 7;

int count_lines(const std::string& bytes) {
  int n = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++n;
  return n;
}

class TakeTest : public TakeTestBase {
 protected:
  // Keys answering question q of three.que right, by its variants in file order (variant 0
  // or a trial run); the feedback box that follows is left to the caller.
  void answer_right(int q) {
    Script& s = h.script();
    if (q == 1) s.type(",");  // the Latin key at the place of "б"
    if (q == 2) s.type("аВ").press("Enter");
    if (q == 3) s.type("  Лена ").press("Enter");
  }
  // The trial run's form confirmed as it is offered.
  void confirm_trial_form() { h.script().expect("Пробный опрос").press("Enter"); }
  // The greeting box answered "Да".
  void greet() { h.script().expect("Будете сдавать тест ?").press("Enter"); }

  // A student's test of the topic at variant 0, greeted: the topic's position and the order
  // of its questions.
  struct Started {
    int topic;
    std::vector<std::uint16_t> order;
  };
  Started student_test(const Topic& t = {}, int weight = 0, const std::string& feedback = "") {
    Started started{add_topic(t), {}};
    set_student(weight, feedback);
    started.order = clock_at_variant_zero(t.questions, t.questions);
    greet();
    return started;
  }

  void expect_protocol(const std::string& fixture_name) {
    EXPECT_EQ(read_bytes(protocol(kStudent)), read_bytes(fixture(fixture_name)))
        << "protocol:\n"
        << testing::PrintToString(protocol_lines(kStudent));
  }
  int named_beeps() {
    int n = 0;
    for (const auto& p : h.speaker().played) n += p.named ? 1 : 0;
    return n;
  }
};

TEST_F(TakeTest, TrialRunAsksInFileOrderAndScoresEveryKindOfQuestion) {
  const int topic = add_topic({});
  confirm_trial_form();
  Script& s = h.script();
  s.expect_at(1, 1, "\"Три вопроса\" Вар-т 0; Вопрос #1 (1 из 3)")
      .expect(" Осталось 3.0 минуты на 3 вопроса");
  s.expect_absent("Отвечает").expect("Выберите правильный ответ и нажмите Enter");
  answer_right(1);
  s.expect("Ответ правильный").expect("Результат: 100%").press("Enter");
  s.type("а").expect("Вопрос #2").expect_absent("Ответ");  // two correct variants: a letter only marks
  s.type("в").press("Enter");
  s.expect("Ответ правильный").press("Enter");
  s.expect("Вопрос #3 (3 из 3)").expect("Введите ответ и нажмите Enter. Esc-Выход");
  s.expect_at(9, 19, "                                        ");  // the answer field in the frame
  answer_right(3);
  s.expect("Результат: 100%").press("Enter");
  s.expect("Конец опроса.").expect("Результат: 100%").press("Enter");
  EXPECT_EQ(take(0, topic), 100);
  EXPECT_FALSE(fs::exists(protocol(0)));
  EXPECT_EQ(h.toolkit().TOGGLE_KEY, (platform::Key{platform::scan::kIns, true}));  // given back
}

TEST_F(TakeTest, SpaceOnlyMarksAndEnterWithNothingMarkedTakesTheHighlight) {
  const int topic = add_topic({});
  confirm_trial_form();
  Script& s = h.script();
  // Question 1 (one correct variant): Space marks "а" and moves on, without answering.
  s.press("Space").expect("Вопрос #1").expect_absent("Ответ");
  s.press("Space").press("Enter");  // "а" and "б" marked: wrong
  s.expect("Ответ неправильный ! Результат: 0%").expect("Правильные ответы помечены \"+\"");
  s.expect("б+  Париж").press("Enter");
  // Question 2: nothing marked, the highlight on "в" (Up from "а" goes to "г", then Up).
  s.press("Up").press("Up").press("Enter");
  s.expect("Ответ неполный :1 из 2. Результат: 25%").press("Enter");
  s.type("Обь").press("Enter");
  s.expect("Правильный ответ: \"ЛЕНА\"").press("Enter");
  s.press("Enter");
  EXPECT_EQ(take(0, topic), 17);  // 0.5 of 3
  // Wrong: the low beep; incomplete: a tone of 100 Hz, not named; the ending: none (the
  // index scan's progress clicks come first).
  std::vector<platform::Tone> heard;
  for (const auto& p : h.speaker().played)
    if (p.named || p.tones[0].hz == 100) heard.push_back(p.tones[0]);
  EXPECT_EQ(heard, (std::vector<platform::Tone>{{50, 200}, {100, 200}, {50, 200}}));
}

TEST_F(TakeTest, NoExtendedKeyAnswersOrMarksAChoiceQuestion) {
  // Every extended key, one to a question of 14 variants, before the letters that answer it
  // right: on a question with one right variant and on one with two. An extended key whose
  // scan code is the code of a variant's key (F1 ";" of "ж", F2 "<" of "б", F10 "D" of "в",
  // Left "K" of "л", Ctrl-PgUp "Д") neither answers nor marks; "P" and "u", the codes of
  // Down and Ctrl-End, answer "з" and "г".
  struct Case {
    const char* file;
    std::string variants;  // the marks, in file order
    const char* letters;   // the right answer: its letters, then Enter where they only mark
    bool enter;
  };
  const Case cases[] = {{"one", "+-------------", "а", false},
                        {"two", "++------------", "аб", true},
                        {"ze", "-------+------", "P", false},
                        {"ge", "---+----------", "u", false}};
  constexpr int kKeys = 255;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string text;
    for (int q = 1; q <= kKeys; ++q) {
      text += "#" + std::to_string(q) + "\r\n";
      for (const char mark : c.variants) text += std::string(1, mark) + " x\r\n";
    }
    std::ofstream(fs::path(utf(session_.data_dir)) / (std::string(c.file) + ".que"), std::ios::binary)
        << text;
    const int topic = add_topic({c.file, c.file, kKeys, 0, 0});
    confirm_trial_form();
    Script& s = h.script();
    for (int code = 1; code <= kKeys; ++code) {
      s.expect("(" + std::to_string(code) + " из 255)");
      s.press(platform::Key{static_cast<std::uint8_t>(code), true}).expect_absent("Ответ");
      s.type(c.letters);
      if (c.enter) s.press("Enter");
      s.expect("Ответ правильный").press("Enter");
    }
    s.expect("Конец опроса.").expect("Результат: 100%").press("Enter");
    EXPECT_EQ(take(0, topic), 100);
  }
}

TEST_F(TakeTest, ExactHalfOfAPerCentRoundsUp) {
  // 3 of 4 correct variants marked, then five right answers and four wrong ones: 5.75 of 10
  // points, 57.5 %.
  std::string text = "#1\r\n+ a\r\n+ b\r\n+ c\r\n+ d\r\n- e\r\n";
  for (int q = 2; q <= 10; ++q) text += "#" + std::to_string(q) + "\r\n- a\r\n+ b\r\n";
  std::ofstream(fs::path(utf(session_.data_dir)) / "half.que", std::ios::binary) << text;
  const int topic = add_topic({"Половина", "half", 10, 0, 0});
  confirm_trial_form();
  Script& s = h.script();
  s.type("абв").press("Enter").expect("Ответ неполный :3 из 4. Результат: 75%").press("Enter");
  for (int q = 2; q <= 10; ++q) s.type(q <= 6 ? "б" : "а").press("Enter");
  s.expect("Конец опроса.").expect("Результат: 58%").press("Enter");
  EXPECT_EQ(take(0, topic), 58);
}

TEST_F(TakeTest, StudentNormalEndWritesTheProtocol) {
  const auto [topic, order] = student_test();
  Script& s = h.script();
  s.expect("Отвечает ИВАНОВ ИП.").expect("Вар-т 0;");
  for (const std::uint16_t q : order) {
    if (q == 2)
      s.type("а").press("Enter");  // incomplete: 1 of 2
    else
      answer_right(q);
    s.press("Enter");
  }
  s.expect("Конец опроса.").expect("Результат: 83%").press("Enter");
  EXPECT_EQ(take(kStudent, topic), 83);
  expect_protocol("normal.PRT");
}

TEST_F(TakeTest, EarlyStopAtTheMinimumWithFeedbackOff) {
  // Minimum 60 % of 10: five wrong answers stop the test; a weighted topic of a subject
  // without the feedback option shows no outcome and no correct answers.
  const int topic = student_test({"Десять вопросов", "ten", 10, 0.5, 60}, 1, "").topic;
  Script& s = h.script();
  for (int i = 0; i < 5; ++i) s.expect_absent("Ответ").type("а");
  s.expect("Ваш опрос прерван,").expect("т.к. Вам уже не набрать минимального результата.");
  s.expect("Конец опроса.").expect("Результат: 0%").press("Enter");
  EXPECT_EQ(take(kStudent, topic), 0);
  expect_protocol("early.PRT");
  EXPECT_EQ(named_beeps(), 2);  // the two error beeps of the ending, no feedback beep
}

TEST_F(TakeTest, FeedbackOptionOfTheSubjectShowsOutcomesOnAWeightedTopic) {
  const int topic = student_test({"Десять вопросов", "ten", 10, 0.5, 0}, 2, "X").topic;
  Script& s = h.script();
  s.type("а").expect("Ответ неправильный ! Результат: 0%").expect_absent("Правильные ответы");
  s.press("Esc");  // leaves the box; then Esc on the question asks
  s.press("Esc").expect("Вы хотите прекратить ответ ?").type("д");
  s.expect("Иван Петрович, Вы прервали тест,").press("Enter");
  EXPECT_EQ(take(kStudent, topic), 0);
  EXPECT_EQ(protocol_lines(kStudent).back(), "*** прерывание теста, Результат: 0%");
}

TEST_F(TakeTest, TimeOverInVariantMenuEndsTheTest) {
  const auto [topic, order] = student_test();
  Script& s = h.script();
  answer_right(order[0]);
  s.press("Enter");
  s.expect("(2 из 3)").advance_ms(181'000);
  s.expect("Ваше время истекло,").expect("и оставшиеся вопросы Вам не зачтены.").expect("Результат: 33%");
  s.press("Enter");
  EXPECT_EQ(take(kStudent, topic), 33);
  expect_protocol("time_over.PRT");
}

TEST_F(TakeTest, TimeOverInFeedbackBoxEndsTheTestWhenTheBoxIsLeft) {
  const int topic = add_topic({});
  confirm_trial_form();
  Script& s = h.script();
  answer_right(1);
  s.expect("Ответ правильный").advance_ms(181'000);
  s.expect("Ваше время истекло,").expect_absent("Вопрос #2").press("Enter");
  EXPECT_EQ(take(0, topic), 33);
  EXPECT_FALSE(clock_.running());
}

TEST_F(TakeTest, TimeOverInTypedAnswer) {
  const int topic = add_topic({"Три вопроса", "three", 3, 0.5, 0});
  confirm_trial_form();
  Script& s = h.script();
  answer_right(1);
  s.press("Enter");
  answer_right(2);
  s.press("Enter");
  s.type("Ле").advance_ms(90'000).expect("Ваше время истекло,").press("Enter");
  EXPECT_EQ(take(0, topic), 67);
}

TEST_F(TakeTest, CtrlBreakOfAStudentAtATestingStationInterruptsHisTest) {
  session_.mode = app::Mode::testing;
  const auto [topic, order] = student_test();
  Script& s = h.script();
  answer_right(order[0]);
  s.press("Enter");
  s.expect("(2 из 3)").interrupt();
  s.expect("Иван Петрович, Вы прервали тест,").expect("Результат: 33%").press("Enter");
  EXPECT_EQ(take(kStudent, topic), 33);
  expect_protocol("interrupted.PRT");
}

// A student without a patronymic is named without a blank where it would stand: in the
// greeting, on the header, in the ending box and in the protocol.
TEST_F(TakeTest, AStudentWithoutPatronymicIsNamedWithoutAStrayBlank) {
  session_.mode = app::Mode::testing;
  const int topic = add_topic({});
  set_student();
  d_.pers_vars.P3.put(d_.PERS, cp("КУЗНЕЦОВ"));
  d_.pers_vars.P4.put(d_.PERS, cp("Дмитрий"));
  d_.pers_vars.P5.put(d_.PERS, "");
  d_.pers_vars.P6.put(d_.PERS, cp("Д"));
  Script& s = h.script();
  s.expect("Здравствуйте, Дмитрий!").press("Enter");
  s.expect("Отвечает КУЗНЕЦОВ Д.").interrupt();
  s.expect("Дмитрий, Вы прервали тест,").press("Enter");
  take(kStudent, topic);
  const auto lines = protocol_lines(kStudent);
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0], "КУЗНЕЦОВ Дмитрий");
}

TEST_F(TakeTest, CtrlBreakInAFeedbackBoxAndElsewhereKeepsItsMeaning) {
  {
    session_.mode = app::Mode::testing;
    const auto [topic, order] = student_test();
    answer_right(order[0]);
    h.script().expect("Ответ правильный").interrupt().expect("Вы прервали тест,").press("Enter");
    EXPECT_EQ(take(kStudent, topic), 33);
    EXPECT_EQ(protocol_lines(kStudent).size(), 7u);
  }
  // A trial run: Ctrl-Break ends the program.
  const int topic = add_topic({});
  h.script().interrupt();
  EXPECT_THROW(take(0, topic), support::ProgramExit);
}

TEST_F(TakeTest, EscAsksWhetherToStopAndNoGoesOn) {
  const int topic = add_topic({});
  confirm_trial_form();
  Script& s = h.script();
  s.press("Esc").expect("Вы хотите прекратить ответ ?").press("Enter");  // "Нет" is the default
  answer_right(1);
  s.press("Enter");
  answer_right(2);
  s.press("Enter");
  s.press("Esc").press("Enter").type("лена").press("Esc").type("д");
  s.expect("Неизвестный, Вы прервали тест,").expect("Результат: 67%").press("Enter");
  EXPECT_EQ(take(0, topic), 67);
}

TEST_F(TakeTest, NoTimeLimitAndMoreQuestionsWantedThanTheTopicHas) {
  const int topic = add_topic({"Три вопроса", "three", 3, 0, 0});
  set_student();
  Script& s = h.script();
  s.expect("Здравствуйте, Иван Петрович!").expect("Вам предстоит ответить на 3 вопроса");
  s.expect("по теме \"Три вопроса\"").expect("без ограничения времени.").press("Enter");
  s.expect_absent("Осталось").expect("Отвечает ИВАНОВ ИП.").advance_ms(86'400'000).expect_absent("Осталось");
  for (int i = 0; i < 3; ++i) s.press("Enter").press("Enter");
  s.expect("Конец опроса.").press("Enter");
  take(kStudent, topic, 99);
  const auto lines = protocol_lines(kStudent);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[2].ends_with("; 3 вопр /без ограничения времени./")) << lines[2];
}

TEST_F(TakeTest, DeclinedGreetingEmptyTopicAndMissingFileTakeNoTest) {
  const int topic = add_topic({});
  set_student();
  h.script().expect("Будете сдавать тест ?").press("Right").press("Enter");
  EXPECT_EQ(take(kStudent, topic), -1);
  EXPECT_FALSE(fs::exists(protocol(kStudent)));

  const int empty = add_topic({"Пустышка", "three", 0, 1, 0});
  h.script().expect("Пустая тема Пустышка").press("Enter");
  EXPECT_EQ(take(kStudent, empty), -1);

  const int missing = add_topic({"Без файла", "nofile", 3, 1, 0});
  h.script().expect("nofile.que").press("Enter");
  EXPECT_EQ(take(0, missing), -1);
  EXPECT_FALSE(app::question_reader().is_open());
}

TEST_F(TakeTest, QuestionThatFailsToReadIsSkippedWithoutAProtocolLine) {
  const auto [topic, order] = student_test({"С ошибкой", "skip", 3, 1, 0});
  Script& s = h.script();
  for (const std::uint16_t q : order) {
    if (q == 2) s.expect("не указан верный ответ в вопросе #2").press("Enter");
    if (q == 1) s.type("б").press("Enter");
    if (q == 3) s.type("Лена").press("Enter").press("Enter");
  }
  s.expect("Результат: 67%").press("Enter");
  EXPECT_EQ(take(kStudent, topic), 67);
  const auto lines = protocol_lines(kStudent);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[7], "Результат: 67%");
}

TEST_F(TakeTest, SameVariantGivesTheSameTestAndTheProtocolIsReplaced) {
  const int topic = add_topic({"Десять вопросов", "ten", 10, 1, 0});
  set_student();
  {
    std::ofstream junk(protocol(kStudent), std::ios::binary);
    junk << std::string(5000, 'x');
  }
  const platform::DosDateTime start = h.clock().now();
  std::string first;
  for (int run = 0; run < 2; ++run) {
    h.clock().set(start);
    greet();
    for (int i = 0; i < 10; ++i) h.script().press("Down").press("Enter").press("Enter");
    h.script().press("Enter");
    take(kStudent, topic);
    if (run == 0) first = read_bytes(protocol(kStudent));
  }
  EXPECT_EQ(read_bytes(protocol(kStudent)), first);
  const auto lines = protocol_lines(kStudent);
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_FALSE(lines[2].starts_with("Вар-т 0;")) << lines[2];  // the variants were shuffled
}

TEST_F(TakeTest, TimeLeftIsCountedAcrossMidnight) {
  h.clock().set({2026, 12, 22, 2, 23, 59, 0, 0});
  const int topic = add_topic({});
  confirm_trial_form();
  Script& s = h.script();
  s.expect("Осталось 3.0 минуты на 3 вопроса").advance_ms(90'000);  // 00:00:30
  answer_right(1);
  s.press("Enter");
  s.expect("Осталось 1.5 минуты на 2 вопроса").advance_ms(91'000);
  s.expect("Ваше время истекло,").press("Enter");
  EXPECT_EQ(take(0, topic), 33);
}

TEST_F(TakeTest, TimeLeftCountsDownWhileTheStudentThinks) {
  // Three minutes for three questions; the row follows the clock in the answer menu, in a
  // feedback box and in the typed answer, and a new question goes on from there.
  const int topic = add_topic({});
  confirm_trial_form();
  Script& s = h.script();
  s.expect("Осталось 3.0 минуты на 3 вопроса").advance_ms(6'000);
  s.expect("Осталось 2.9 минуты на 3 вопроса").advance_ms(30'000);
  s.expect("Осталось 2.4 минуты на 3 вопроса");
  answer_right(1);
  s.expect("Ответ правильный").advance_ms(6'000).expect("Осталось 2.3 минуты на 3 вопроса").press("Enter");
  s.expect("Осталось 2.3 минуты на 2 вопроса");
  answer_right(2);
  s.press("Enter");
  s.type("Ле").advance_ms(60'000).expect("Осталось 1.3 минуты на 1 вопрос").expect_at(9, 19, "Ле");
  s.type("на").press("Enter").press("Enter");
  s.expect("Конец опроса.").expect_absent("Осталось").press("Enter");
  EXPECT_EQ(take(0, topic), 100);
}

TEST_F(TakeTest, TrialRunOffersTheQuestionCountModulo256) {
  const int topic = add_topic({"Три вопроса", "three", 300, 1, 0});
  h.script().expect_at(19, 39, "44").press("Enter");
  for (int i = 0; i < 3; ++i) h.script().press("Enter").press("Enter");
  h.script().press("Enter");
  take(0, topic);
  EXPECT_EQ(d_.serv_vars.VNQT.get(d_.SERV), 44);
}

// The system refuses the protocol (a directory of its name): no test, the reason said, and
// the station goes on.
TEST_F(TakeTest, ProtocolThatCannotBeCreatedRefusesTheTestWithItsReason) {
  const int topic = add_topic({});
  set_student();
  fs::create_directory(protocol(kStudent));
  greet();
  h.script().expect("Тест невозможен: не записывается протокол").expect("Отказано в доступе").press("Enter");
  EXPECT_EQ(take(kStudent, topic), -1);
  EXPECT_FALSE(app::question_reader().is_open());
  EXPECT_EQ(app::TEST_TIME_LEFT(), 0);
}

TEST_F(TakeTest, TrialRunFromQuestion3WithVariant5AsksInOrder) {
  const int topic = add_topic({"Десять вопросов", "ten", 10, 1, 60});
  Script& s = h.script();
  s.expect("Пробный опрос").type("3").press("Down").press("Down").type("5").press("Enter");
  s.expect("Вар-т 0; Вопрос #3 (1 из 8)").expect("Осталось 8.0 минуты на 8 вопросов").expect("б.  4");
  s.type("б").press("Enter");
  s.expect("Вар-т 0; Вопрос #4 (2 из 8)").press("Esc").type("д").press("Enter");
  EXPECT_EQ(take(0, topic), 13);  // 1 of 8
}

TEST_F(TakeTest, TrialFormShowsMarksOrIsLeft) {
  const int topic = add_topic({});
  Script& s = h.script();
  s.expect("Пробный опрос").press("Down").press("Down").press("Down").type("x").press("Enter");
  s.expect("б+  Париж").expect("а-  Лондон").type("б");
  s.expect("Ответ правильный").expect_absent("помечены").press("Enter");
  s.press("Esc").type("д").press("Enter");
  EXPECT_EQ(take(0, topic), 33);
  EXPECT_FALSE(reader_.proof_reading());  // given back
  EXPECT_EQ(d_.serv_vars.VMRK.get(d_.SERV), "x");

  s.expect("Пробный опрос")
      .press("F1")
      .expect("позволяет пройти тест по теме так, как")
      .press("Esc")
      .expect("Пробный опрос")
      .press("Esc");
  EXPECT_EQ(take(0, topic), -1);
  EXPECT_FALSE(app::question_reader().is_open());
}

// The key bar, the answer menu's toggle key and the proof-reading flag come back as the test
// found them, and the question file closed, on every way out.
TEST_F(TakeTest, EveryWayOutGivesBackTheSettingsItChanged) {
  const int topic = add_topic({});
  set_student();
  Script& s = h.script();
  const struct {
    const char* what;
    int student;
    std::function<void()> keys;
    int result;
  } ways[] = {
      {"a trial run with the marks shown, to its end", 0,
       [&] {
         s.expect("Пробный опрос").press("Down").press("Down").press("Down").type("x").press("Enter");
         s.expect("б+  Париж").press("Esc").type("д").expect("Конец опроса.").press("Enter");
       },
       0},
      {"the trial form left", 0, [&] { s.expect("Пробный опрос").press("Esc"); }, -1},
      {"the greeting declined", kStudent,
       [&] { s.expect("Будете сдавать тест ?").press("Right").press("Enter"); }, -1},
  };
  for (const auto& way : ways) {
    h.toolkit().KEY_BAR_TEXT = "До";
    way.keys();
    EXPECT_EQ(take(way.student, topic), way.result) << way.what;
    EXPECT_EQ(h.toolkit().KEY_BAR_TEXT, "До") << way.what;
    EXPECT_EQ(h.toolkit().TOGGLE_KEY, (platform::Key{platform::scan::kIns, true})) << way.what;
    EXPECT_FALSE(reader_.proof_reading()) << way.what;
    EXPECT_FALSE(app::question_reader().is_open()) << way.what;
  }
}

// The child's part of the test below: a student's test in the data directory it is given,
// stopped after two answers from inside the key wait, without unwinding and without
// flushing anything of the process, as a program killed there would stop.
TEST_F(TakeTest, StopChild) {
  const char* dir = std::getenv("ZUL_TAKE_STOP_DIR");
  if (!dir) GTEST_SKIP() << "started by ProtocolHoldsEveryAnswerJudgedBeforeTheProgramStops only";
  session_.data_dir = cp(dir) + "/";
  const auto [topic, order] = student_test({}, 1, "");  // a weighted topic: no feedback boxes
  answer_right(order[0]);
  answer_right(order[1]);
  h.script().interrupt();
  h.toolkit().on_interrupt = [](platform::Interrupt) { std::_Exit(3); };
  take(kStudent, topic);
  std::_Exit(4);
}

TEST_F(TakeTest, ProtocolHoldsEveryAnswerJudgedBeforeTheProgramStops) {
  const fs::path dir = h.data_dir() / "child";
  fs::create_directory(dir);
  platform::ChildProcess child;
  platform::SpawnOptions options;
  options.out = options.err = platform::SpawnOptions::Stream::null;
  options.set_env = {{"ZUL_TAKE_STOP_DIR", dir.string()}};
  const std::string self = utf(platform::own_program_path(nullptr));
  ASSERT_EQ(child.start({self, "--gtest_filter=TakeTest.StopChild"}, options), 0);
  const platform::ChildExit end = child.wait();
  ASSERT_TRUE(end.exited);
  ASSERT_EQ(end.code, 3);
  std::vector<fs::path> protocols;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".PRT") protocols.push_back(e.path());
  ASSERT_EQ(protocols.size(), 1u);
  const std::string bytes = read_bytes(protocols[0]);
  EXPECT_EQ(count_lines(bytes), 7) << utf(bytes);  // the five lines of the head and both answers
  EXPECT_TRUE(bytes.ends_with("\r\n"));
  EXPECT_NE(bytes.find("\r\n1   "), std::string::npos);
  EXPECT_NE(bytes.find("\r\n2   "), std::string::npos);
}

}  // namespace
