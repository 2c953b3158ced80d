// A student's test whose station dies goes on at another station: a testing station (a
// process of its own) killed before each change of a file in turn (after an answer, while an
// answer or the resume state is written, while the result is stored), then the test taken up
// by the next station. It goes on with the same variant at the question after the last one
// stored, with the time that was left then, and ends with the very protocol, result and grades
// of a run that was never broken off.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "app/testing/resume_end.h"
#include "app/testing/resume_file.h"
#include "app/testing/resume_leave.h"
#include "platform/kill_point.h"
#include "app/testing/scoring.h"
#include "app/testing/time_limit.h"
#include "support/dates.h"
#include "support/numbers.h"
#include "tests/app/one_question_fixture.h"

namespace {

namespace fs = std::filesystem;
using app_test::SlotSpec;
namespace data = app_test::records_data;

constexpr int kQuestions = 5;
constexpr int kAnswerMs = 20'000;  // each answer takes the student 20 s of the clock
constexpr const char* kLetters[] = {"а", "б", "в", "г", "а"};

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Resume : public app_test::OneQuestionTest {
 protected:
  // The topic "Столицы" of five choice questions of four variants each (shuffled in the test),
  // a minute a question, in the subject "География" at weight 1 (no feedback); the student.
  // `earlier`: the student's result on the topic of an earlier test (with its protocol), and
  // the subject gives retakes.
  int make_lab(int earlier = 0) {
    std::string text = cp("Столицы") + "\r\n";
    for (int q = 1; q <= kQuestions; ++q) {
      text += "#" + cp("Вопрос номер ") + std::to_string(q) + "\r\n";
      for (int v = 1; v <= 4; ++v) text += (v == (q % 4) + 1 ? "+ " : "- ") + cp("ответ ") + std::to_string(v) + "\r\n";
    }
    std::ofstream(dir() / "CAPS.que", std::ios::binary) << text;
    int student = 0;
    with_databases([&](app::Databases& d) {
      db::CLEAR_RECORD(d.QLS);
      d.qls_vars.SN.put(d.QLS, cp("Столицы"));
      d.qls_vars.SFN.put(d.QLS, "CAPS");
      d.qls_vars.SQ.put(d.QLS, kQuestions);
      d.qls_vars.SMQ.put(d.QLS, 1.0);
      ASSERT_TRUE(db::APPEND_RECORD(d.QLS));
      topic_ = static_cast<int>(d.QLS.HREC);
      subject_ = data::add_subject(d, {"География", {{topic_, 1}}});
      if (earlier != 0) {
        ASSERT_TRUE(db::GET_RECORD(d.KAT, 1));
        d.kat_vars.KPER.put(d.KAT, "+");
        ASSERT_TRUE(db::PUT_RECORD(d.KAT, 1));
      }
      std::vector<SlotSpec> slots;
      if (earlier != 0) slots.push_back({topic_, earlier, 3});
      student = data::add_student(d, {"ИВАНОВ", "Иван", "", subject_, slots});
    });
    if (earlier != 0) std::ofstream(protocol(student), std::ios::binary) << "earlier\r\n";
    return student;
  }

  // The student at his station: his card, the topic, the greeting; `at_greeting` then (the
  // kill installed), and the answers from question `from` on, 20 s each.
  void take_test(int from, const std::function<void()>& at_greeting = {}) {
    auto& s = h.script();
    s.expect("Выберите студента для тестирования.").press("Enter");
    s.expect("Выберите несданную тему").press("Enter");
    if (from == 1) {
      s.expect("Будете сдавать тест ?");
      if (at_greeting) s.act(at_greeting);
      s.press("Enter");
    }
    answer_from(from);
  }
  void answer_from(int from) {
    auto& s = h.script();
    for (int k = from; k <= kQuestions; ++k)
      s.expect("(" + std::to_string(k) + " из " + std::to_string(kQuestions) + ")")
          .advance_ms(kAnswerMs)
          .type(kLetters[k - 1]);
    s.expect("Конец опроса.").press("Enter");
    leave();
  }
  void leave() {
    auto& s = h.script();
    s.expect("Т Е С Т И Р О В А Н И Е").press("Esc");
    s.expect("Выберите студента для тестирования.").press("Esc").expect("Подтвердите выход").press("Enter");
  }

  fs::path state_file(int student) const {
    return platform::cp866_to_utf8(app::resume_file_name(cp(dir().string()) + "/", student, topic_));
  }

  struct Outcome {
    std::string protocol;
    SlotSpec slot;
    std::string grade;
  };
  Outcome outcome(int student) {
    Outcome o{read_all(protocol(student)), stored_slot(student), {}};
    with_databases([&](app::Databases& d) {
      ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, student)));
      o.grade = data::utf(d.pers_vars.F.get(d.PERS));
    });
    return o;
  }

  // A station on this directory, killed before its file change `step` of the test (none for
  // 0); true when it was killed.
  bool station_killed_at(std::size_t step) {
    platform::ChildProcess station = start_child("Resume.StationChild", {{"ZUL_KILL_STEP", std::to_string(step)}});
    const platform::ChildExit end = station.wait();
    std::ifstream child_dirs(dir() / "child-dirs");
    for (std::string p; std::getline(child_dirs, p);) fs::remove_all(p);
    fs::remove(dir() / "child-dirs");
    if (end.exited) {
      EXPECT_EQ(end.code, 0);
      return false;
    }
    EXPECT_EQ(end.signal, SIGKILL);
    return true;
  }
  // Killed at the first change after which the state holds `done` answers.
  std::optional<app::ResumeState> killed_after_answers(int student, int done, int earlier = 0) {
    for (std::size_t step = 1; step < 300; ++step) {
      clear_dir();
      make_lab(earlier);
      if (!station_killed_at(step)) break;
      std::optional<app::ResumeState> state = app::read_resume_state(cp(state_file(student).string()));
      if (state && state->done == done) return state;
    }
    ADD_FAILURE() << "no kill left " << done << " answers stored";
    return std::nullopt;
  }
  // The teacher at the manager: the student's card, its topics table.
  void open_card_as_teacher() {
    auto& s = h.script();
    s.press("Down").press("Down").press("Down").press("Enter");
    s.expect("С п и с о к   с т у д е н т о в").press("Enter");
    s.expect("Р Е Д А К Т И Р О В А Н И Е").press("Tab").press("Tab");
  }
  void leave_card_as_teacher() {
    auto& s = h.script();
    s.press("Esc").expect("С п и с о к   с т у д е н т о в").press("Esc");
    s.press("Esc").expect("Подтвердите выход").press("Enter");
  }
  void clear_dir() {
    for (const auto& e : fs::directory_iterator(dir())) fs::remove_all(e.path());
  }
};

// The child: a station whose student takes the whole test, killed before the file change
// ZUL_KILL_STEP counted from the greeting (its own directories named first, for the parent).
TEST_F(Resume, StationChild) {
  if (!in_child()) GTEST_SKIP() << "started by Resume tests only";
  std::ofstream(dir() / "child-dirs") << h.program_dir().string() << '\n' << h.data_dir().string() << '\n';
  std::optional<platform::KillPoint> kill;
  std::optional<platform::KillPointScope> killing;
  take_test(1, [&] {
    const std::size_t step = std::stoul(harness::env_text("ZUL_KILL_STEP"));
    if (step == 0) return;
    kill.emplace(step);
    killing.emplace(*kill);
  });
  run_on_dir("DUNKEL");
}

// The child: a station whose student looks at the first question for 50 s of the clock and
// is then killed by the parent (its own directories named in the file that says it is there).
TEST_F(Resume, LookingChild) {
  if (!in_child()) GTEST_SKIP() << "started by Resume tests only";
  auto& s = h.script();
  s.expect("Выберите студента для тестирования.").press("Enter");
  s.expect("Выберите несданную тему").press("Enter");
  s.expect("Будете сдавать тест ?").press("Enter");
  s.expect("(1 из 5)").advance_ms(50'000).expect("Осталось 4.2 минуты").act([this] {
    std::ofstream(dir() / "looking") << h.program_dir().string() << '\n' << h.data_dir().string() << '\n';
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  });
  run_on_dir("DUNKEL");
}

// A student who kills his own station at a question he cannot answer, to think it over while
// the station is down, gets back none of the time he has looked at it: the test goes on with
// the time left as the station last showed it, not as the last answer left it.
TEST_F(Resume, KilledAtAQuestionTheTimeSpentOnItStaysSpent) {
  const int student = make_lab();
  platform::ChildProcess station = start_child("Resume.LookingChild");
  ASSERT_TRUE(harness::wait_for_file(dir() / "looking"));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the file written whole
  station.kill_at_once();
  std::ifstream left(dir() / "looking");
  for (std::string p; std::getline(left, p);) fs::remove_all(p);
  const std::optional<app::ResumeState> state = app::read_resume_state(cp(state_file(student).string()));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->done, 0);
  EXPECT_LE(state->seconds_left, static_cast<std::uint32_t>(kQuestions * 60 - 48));
  auto& s = h.script();
  s.expect("Выберите студента для тестирования.").press("Enter");
  s.expect("Выберите несданную тему").press("Enter");
  s.expect("Продолжить тест ?").expect("Осталось 4.2 мин.").press("Enter");
  answer_from(1);
  run_on_dir("DUNKEL");
}

TEST_F(Resume, KilledAnywhereTheTestGoesOnAtTheNextStationAndEndsAsIfWhole) {
  const int student = make_lab();
  ASSERT_FALSE(station_killed_at(0));
  const Outcome whole = outcome(student);
  ASSERT_NE(whole.slot.result, 0);
  ASSERT_FALSE(fs::exists(state_file(student)));

  int resumed = 0, ended_before_store = 0;
  for (std::size_t step = 1;; ++step) {
    SCOPED_TRACE("killed before change " + std::to_string(step));
    ASSERT_LT(step, 300u) << "the test never ran to its end";
    clear_dir();
    make_lab();
    if (!station_killed_at(step)) break;

    const std::optional<app::ResumeState> state = app::read_resume_state(cp(state_file(student).string()));
    const SlotSpec stored = stored_slot(student);
    if (state && !app::result_already_stored(*state, stored.result, stored.date)) {
      // The next station: the test goes on after the last answer stored, with the time then left.
      ++resumed;
      auto& s = h.script();
      s.expect("Выберите студента для тестирования.").press("Enter");
      s.expect("Выберите несданную тему").press("Enter");
      s.expect("Продолжить тест ?").press("Enter");
      if (state->phase == app::TestPhase::ended) ++ended_before_store;
      if (state->phase == app::TestPhase::asking) {
        // The time as the last answer left it, or as the clock ran on at the question.
        const std::uint32_t at_answer = static_cast<std::uint32_t>(kQuestions * 60 - state->done * kAnswerMs / 1000);
        EXPECT_LE(state->seconds_left, at_answer);
        EXPECT_GE(state->seconds_left, at_answer - kAnswerMs / 1000);
        if (state->done < kQuestions)
          s.expect("Осталось " + platform::cp866_to_utf8(support::REAL_STR(state->seconds_left / 60.0, 1)));
      }
      answer_from(state->phase == app::TestPhase::ended ? kQuestions + 1 : state->done + 1);
      run_on_dir("DUNKEL");
      const Outcome o = outcome(student);
      EXPECT_EQ(o.protocol, whole.protocol);
      EXPECT_EQ(o.slot, whole.slot);
      EXPECT_EQ(o.grade, whole.grade);
    } else if (stored.result != 0) {
      // Killed once the result was stored: nothing is left to go on with (a state left is
      // only closed, AResultStoredBeforeItsStateWasErasedIsNotStoredAgain).
      EXPECT_EQ(outcome(student).protocol, whole.protocol);
      EXPECT_EQ(stored, whole.slot);
      continue;
    } else {
      // Killed before the test had its state: no answer was stored, and a new test begins.
      take_test(1);
      run_on_dir("DUNKEL");
      EXPECT_NE(stored_slot(student).date, 0);
    }
    EXPECT_FALSE(fs::exists(state_file(student)));
  }
  EXPECT_GE(resumed, 4 * kQuestions) << "kills around every answer's writes";
  EXPECT_GT(ended_before_store, 0) << "a kill between the result line and its store";
}

// With LEAVE.FLG the station refuses to go on until the teacher gives leave on the card
// (Alt-F5), which sees the unfinished protocol (F5); then the test goes on and ends as if whole.
TEST_F(Resume, WithTheSettingTheTestGoesOnOnlyWithTheTeachersLeave) {
  const int student = make_lab();
  ASSERT_FALSE(station_killed_at(0));
  const Outcome whole = outcome(student);
  const std::optional<app::ResumeState> state = killed_after_answers(student, 2);
  ASSERT_TRUE(state);
  std::ofstream(dir() / std::string(app::kLeaveFlagName));

  auto& s = h.script();
  s.expect("Выберите студента для тестирования.").press("Enter");
  s.expect("Тест по теме \"Столицы\" прерван.").expect("Продолжить тест (с разрешения преподавателя).");
  s.press("Enter").expect("Продолжить его можно только с разрешения").expect("преподавателя.").press("Enter");
  s.expect_absent("Будете сдавать тест ?").expect_absent("Продолжить тест ?");
  leave();
  run_on_dir("DUNKEL");
  EXPECT_EQ(app::read_resume_state(cp(state_file(student).string())), state) << "refused, it stays as it was";

  open_card_as_teacher();
  s.press("F5").expect("Протокол тестирования").expect("*** Тест не закончен: дано ответов 2 из 5").press("Esc");
  s.press("Alt-F5").expect("Студенту разрешено продолжить тест по теме \"Столицы\"").press("Enter");
  leave_card_as_teacher();
  run_on_dir("LAMPOR");
  ASSERT_TRUE(app::read_resume_state(cp(state_file(student).string()))->leave_given);

  s.expect("Выберите студента для тестирования.").press("Enter");
  s.expect("Выберите несданную тему").press("Enter");
  s.expect("Продолжить тест ?").press("Enter");
  answer_from(3);
  run_on_dir("DUNKEL");
  const Outcome o = outcome(student);
  EXPECT_EQ(o.protocol, whole.protocol);
  EXPECT_EQ(o.slot, whole.slot);
  EXPECT_EQ(o.grade, whole.grade);
}

// A retake broken off: the protocol of the stored result stays while the retake's own
// (".NEW") waits; going on, the retake ends as a whole retake does and takes its place.
TEST_F(Resume, ARetakeGoesOnBesideTheProtocolOfTheStoredResult) {
  const int student = make_lab(40);
  ASSERT_FALSE(station_killed_at(0));
  const Outcome whole = outcome(student);
  ASSERT_NE(whole.protocol, "earlier\r\n");
  const std::optional<app::ResumeState> state = killed_after_answers(student, 3, 40);
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->retake);
  EXPECT_EQ(read_all(protocol(student)), "earlier\r\n");
  EXPECT_EQ(stored_slot(student), (SlotSpec{topic_, 40, 3}));

  auto& s = h.script();
  s.expect("Выберите студента для тестирования.").press("Enter");
  s.expect("Выберите несданную тему").press("Enter");
  s.expect("Продолжить тест ?").press("Enter");
  answer_from(4);
  run_on_dir("DUNKEL");
  const Outcome o = outcome(student);
  EXPECT_EQ(o.protocol, whole.protocol);
  EXPECT_EQ(o.slot, whole.slot);
  EXPECT_FALSE(fs::exists(platform::cp866_to_utf8(app::pending_protocol_file_name(cp(protocol(student).string())))));
}

// A station killed once the result was stored and before its state was erased: another day,
// the card offers nothing to go on with (a retake's protocol is put in place), and the teacher's
// end of it on the monitor stores nothing again, nor does his annulment take the stored
// result's protocol; the result keeps the day of its test, whether the subject then gives a
// retake or the topic stays passed.
TEST_F(Resume, AResultStoredBeforeItsStateWasErasedIsNotStoredAgain) {
  struct Case {
    int earlier;
    const char* on_monitor;  // the button chosen there, or none (the student at his card)
  };
  for (const Case c : {Case{0, nullptr}, Case{40, nullptr}, Case{0, "З"}, Case{0, "А"}}) {
    SCOPED_TRACE("earlier result " + std::to_string(c.earlier) + (c.on_monitor ? ", on the monitor " : "") +
                 (c.on_monitor ? c.on_monitor : ""));
    clear_dir();
    const int student = make_lab(c.earlier);
    ASSERT_FALSE(station_killed_at(0));
    const Outcome whole = outcome(student);
    for (std::size_t step = 1;; ++step) {
      ASSERT_LT(step, 300u) << "no kill between the store and the state's erasure";
      clear_dir();
      make_lab(c.earlier);
      ASSERT_TRUE(station_killed_at(step));
      if (app::read_resume_state(cp(state_file(student).string())) && stored_slot(student) == whole.slot) break;
    }
    h.clock().set({2026, 12, 23, 3, 9, 0, 0, 0});
    auto& s = h.script();
    if (c.on_monitor) {
      s.press("Down").press("Down").press("Down").press("Enter");
      s.expect("С п и с о к   с т у д е н т о в").press("Alt-F5");
      s.expect("Тесты сейчас (1)").expect("не записан").press("Enter");
      s.expect("Завершить").type(c.on_monitor).expect("?").type("Д");
      if (std::string(c.on_monitor) == "А") s.expect("уже записан").press("Enter");
      s.expect("Тесты сейчас (0)").press("Esc");
      s.expect("С п и с о к   с т у д е н т о в").press("Esc");
      s.press("Esc").expect("Подтвердите выход").press("Enter");
      run_on_dir("LAMPOR");
    } else {
      s.expect("Выберите студента для тестирования.").press("Enter");
      s.expect("Выберите несданную тему").expect_absent("прерван.").press("Enter");
      if (c.earlier == 0)
        s.expect("Эта тема уже сдана").press("Enter");
      else
        s.expect("Будете сдавать тест ?").press("Esc");
      leave();
      run_on_dir("DUNKEL");
    }
    const Outcome o = outcome(student);
    EXPECT_EQ(o.slot, whole.slot);
    EXPECT_EQ(o.protocol, whole.protocol);
    EXPECT_EQ(o.grade, whole.grade);
    EXPECT_FALSE(fs::exists(state_file(student)));
    EXPECT_FALSE(fs::exists(platform::cp866_to_utf8(app::pending_protocol_file_name(cp(protocol(student).string())))));
  }
}

// With the subject's feedback on, each answer is on the disk before the feedback tells whether
// it was right: a station killed while the feedback waits goes on at the next question, and the
// student never answers again a question whose outcome he has been told.
TEST_F(Resume, EachAnswerIsStoredBeforeItsFeedbackIsTold) {
  const int student = make_lab();
  with_databases([&](app::Databases& d) {
    ASSERT_TRUE(db::GET_RECORD(d.KAT, 1));
    d.kat_vars.KFB.put(d.KAT, "+");
    ASSERT_TRUE(db::PUT_RECORD(d.KAT, 1));
  });
  auto& s = h.script();
  s.expect("Выберите студента для тестирования.").press("Enter");
  s.expect("Выберите несданную тему").press("Enter");
  s.expect("Будете сдавать тест ?").press("Enter");
  for (int k = 1; k <= kQuestions; ++k) {
    s.expect("(" + std::to_string(k) + " из " + std::to_string(kQuestions) + ")").type(kLetters[k - 1]);
    s.expect("Ответ ").act([&, k] {
      const std::optional<app::ResumeState> state = app::read_resume_state(cp(state_file(student).string()));
      ASSERT_TRUE(state);
      EXPECT_EQ(state->done, k) << "while the feedback on answer " << k << " waits";
    });
    s.press("Enter");
  }
  s.expect("Конец опроса.").press("Enter");
  leave();
  run_on_dir("DUNKEL");
  EXPECT_NE(stored_slot(student).date, 0);
}

// The teacher's monitor: the test broken off is there with the answers given and its time
// left, its protocol so far under F5; a test a station begins meanwhile appears, running, at
// the next look; the broken-off one ended as it stands is stored with the prefix of an
// interrupted test and leaves the monitor.
TEST_F(Resume, TheMonitorShowsTheTestsAndEndsOneAsItStands) {
  const int student = make_lab();
  const std::optional<app::ResumeState> state = killed_after_answers(student, 2);
  ASSERT_TRUE(state);
  int other = 0;
  with_databases([&](app::Databases& d) { other = data::add_student(d, {"ПЕТРОВ", "Пётр", "", subject_}); });
  const int result = app::result_percent(app::Points::from_units(state->score_units), kQuestions);
  app::ResumeFile running;  // a station asking the other student's questions now

  auto& s = h.script();
  s.press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в").press("Alt-F5");
  s.expect("Тесты сейчас (1)").expect("ИВАНОВ И").expect("2 из 5").expect("4.3 мин").expect("прерван");
  s.press("F5").expect("Протокол тестирования").expect("*** Тест не закончен: дано ответов 2 из 5").press("Esc");
  s.act([&] {
    app::ResumeState begun = *state;
    begun.student = other;
    begun.done = 0;
    begun.second = app::clock_second(h.clock().now());
    begun.date = support::TODAY(h.clock());
    begun.seconds_left = 300;
    ASSERT_EQ(running.create(cp(state_file(other).string())), 0);
    ASSERT_EQ(running.write(begun), 0);
    running.hold_running_mark();
  });
  s.advance_ms(25'000).expect("Тесты сейчас (2)").expect("ПЕТРОВ П").expect("1 из 5").expect("4.6 мин").expect("идет");
  s.press("Enter").expect("Завершить").type("З").expect("как есть?").type("Д");
  s.expect("Тесты сейчас (1)").expect_absent("ИВАНОВ И").press("Esc");
  s.expect("С п и с о к   с т у д е н т о в").press("Esc");
  s.press("Esc").expect("Подтвердите выход").press("Enter");
  run_on_dir("LAMPOR");

  EXPECT_EQ(stored_slot(student), (SlotSpec{topic_, result, support::TODAY(h.clock())}));
  EXPECT_TRUE(read_all(protocol(student)).ends_with(cp("*** прерывание теста, Результат: ") + std::to_string(result) + "%\r\n"));
  EXPECT_FALSE(fs::exists(state_file(student)));
  EXPECT_TRUE(fs::exists(state_file(other)));
}

// The time left of a test under way counts on the monitor's own clock, not on the clock of the
// station that wrote the state: a station whose clock is ahead or behind shows its student's
// time as it is from the first answer the monitor sees it store on. A station that stores
// nothing for long while its time runs is frozen, and the monitor says so.
TEST_F(Resume, TheMonitorCountsTheTimeLeftOnItsOwnClock) {
  const int student = make_lab();
  int other = 0;
  with_databases([&](app::Databases& d) { other = data::add_student(d, {"ПЕТРОВ", "Пётр", "", subject_}); });
  app::ResumeFile ahead, behind;  // stations with clocks ten minutes ahead and behind
  const auto stored = [&](app::ResumeFile& f, int code, std::int64_t skew, int done) {
    app::ResumeState st;
    st.student = code;
    st.topic = topic_;
    st.n = st.range = kQuestions;
    st.total_seconds = kQuestions * 60;
    st.done = done;
    st.seconds_left = static_cast<std::uint32_t>(st.total_seconds - 60 * done);
    st.last_line = "x";
    st.protocol_length = 100;
    platform::ManualClock station(h.clock().now());
    station.advance_ms(skew * 1000);
    st.date = support::TODAY(station);
    st.second = app::clock_second(station.now());
    ASSERT_EQ(f.write(st), 0);
  };
  ASSERT_EQ(ahead.create(cp(state_file(student).string())), 0);
  ASSERT_EQ(behind.create(cp(state_file(other).string())), 0);
  stored(ahead, student, 600, 0);
  stored(behind, other, -600, 0);
  ahead.hold_running_mark();
  behind.hold_running_mark();

  auto& s = h.script();
  s.press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в").press("Alt-F5");
  s.expect("Тесты сейчас (2)").expect("ИВАНОВ И").expect("5.0 мин").press("Esc");
  s.expect("С п и с о к   с т у д е н т о в").press("Alt-F5").expect("Тесты сейчас (2)");
  s.act([&] {
    stored(ahead, student, 600, 1);
    stored(behind, other, -600, 1);
  });
  s.advance_ms(1'500).expect("2 из 5").expect("4.0 мин").expect_absent("0.0 мин").expect_absent("5.0 мин");
  s.advance_ms(20'000).expect("3.7 мин").expect("идет").expect_absent("не отвечает");
  // Nothing stored for 40 s while the time runs (a station stores it every 6 s): frozen.
  s.advance_ms(40'000).expect("3.0 мин").expect_absent("4.0 мин").expect_absent("0.0 мин");
  s.expect("не отвечает").expect_absent("идет").press("Esc");
  s.expect("С п и с о к   с т у д е н т о в").press("Esc");
  s.press("Esc").expect("Подтвердите выход").press("Enter");
  run_on_dir("LAMPOR");
}

// Annulled from the monitor, a test broken off leaves nothing: no state, no protocol, no result.
TEST_F(Resume, AnAnnulledTestLeavesNothing) {
  const int student = make_lab();
  ASSERT_TRUE(killed_after_answers(student, 3));
  auto& s = h.script();
  s.press("Down").press("Down").press("Down").press("Enter");
  s.expect("С п и с о к   с т у д е н т о в").press("Alt-F5");
  s.expect("Тесты сейчас (1)").press("Enter").type("А").expect("Его ответы пропадут").type("Д");
  // With no test left the list says so, and Enter on that line acts on nothing.
  s.expect("Тесты сейчас (0)").expect("Начатых и не записанных тестов нет.").press("Enter");
  s.expect("Начатых и не записанных тестов нет.").press("Esc");
  s.expect("С п и с о к   с т у д е н т о в").press("Esc");
  s.press("Esc").expect("Подтвердите выход").press("Enter");
  run_on_dir("LAMPOR");
  EXPECT_FALSE(fs::exists(state_file(student)));
  EXPECT_FALSE(fs::exists(protocol(student)));
  EXPECT_EQ(stored_slot(student), SlotSpec{});
}

// A result the teacher enters by hand over a test broken off takes its place: once the card is
// stored the test is gone, and the student's next opening of the topic finds nothing to go on with.
TEST_F(Resume, AResultEnteredByHandTakesThePlaceOfTheTestBrokenOff) {
  const int student = make_lab();
  ASSERT_TRUE(killed_after_answers(student, 2));
  open_card_as_teacher();
  auto& s = h.script();
  s.press("Alt-F6").expect("Введите результат").type("77").press("Enter");
  s.press("F2").expect("С п и с о к   с т у д е н т о в").press("Esc");
  s.press("Esc").expect("Подтвердите выход").press("Enter");
  run_on_dir("LAMPOR");
  EXPECT_EQ(stored_slot(student).result, 77);
  EXPECT_FALSE(fs::exists(state_file(student)));
  EXPECT_FALSE(fs::exists(protocol(student)));
}

}  // namespace
