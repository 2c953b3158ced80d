#include "tools/demo_history.h"

#include <charconv>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/databases.h"
#include "app/records/results/recalculation.h"
#include "app/records/results/topic_results.h"
#include "app/records/students/list_position.h"
#include "app/records/students/person_names.h"
#include "app/records/students/student_rules.h"
#include "app/records/students/students.h"
#include "app/session.h"
#include "app/testing/exam.h"
#include "app/testing/question_reader.h"
#include "app/testing/scoring.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "support/strings.h"

namespace tools {
namespace {

namespace ascii = platform::ascii;

constexpr platform::Key kEnter{ascii::kEnter, false};
constexpr std::string_view kDontKnow = "НЕ ЗНАЮ"_cp;  // a wrong typed answer

bool shows(const std::string& screen, std::string_view text) {
  return screen.find(text) != std::string::npos;
}

// The number written right after `marker` in text, from `at` on; -1 when there is none.
// `at` moves past the number.
int number_after(const std::string& text, std::string_view marker, std::size_t& at) {
  at = text.find(marker, at);
  if (at == std::string::npos) return -1;
  at += marker.size();
  int value = -1;
  const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (ec != std::errc()) return -1;
  at = static_cast<std::size_t>(end - text.data());
  return value;
}

// A student at the testing station who knows the key. Each question shown is the one the
// program's question reader holds, its variants in the order shown, so he takes its right
// answer from there: a choice question's correct variants from the reader's flags, a typed
// one's answer from the question's text as the reader read it (its answer line on the
// screen is the input field by then). Whether he answers the k-th question of the test
// rightly is his skill s (per cent): right when ceil(k × s / 100) grows at k, so that about
// s % of his answers are right, spread evenly over the test. A wrong answer is, on a
// question with several correct variants, the first of them alone (an incomplete answer);
// otherwise the first wrong variant, or "НЕ ЗНАЮ" typed. He says "Да" to the greeting,
// passes every box of an outcome and the box of the result, and thinks on the clock for a
// little while over each question (well within any time limit of a minute a question).
class ScriptedStudent {
 public:
  ScriptedStudent(platform::ManualClock& clock, int skill) : clock_(clock), skill_(skill) {}

  // The key for the screen the program waits on; nothing for a screen he does not know.
  std::optional<platform::Key> key_for(const platform::TextScreen& s) {
    std::string screen;
    for (int y = 1; y <= platform::TextScreen::kRows; ++y) screen += s.text(y) + "\n";
    if (shows(screen, "Конец опроса."_cp)) {
      finished_ = true;
      return kEnter;
    }
    if (shows(screen, "Ответ правильный"_cp) || shows(screen, "Ответ неправильный"_cp) ||
        shows(screen, "Ответ неполный"_cp) || shows(screen, "Будете сдавать тест ?"_cp))
      return kEnter;
    const std::string header = s.text(1);
    std::size_t at = 0;
    const int q = number_after(header, "Вопрос #"_cp, at);
    const int k = number_after(header, " (", at);
    if (q < 1 || k < 1) return std::nullopt;
    // The keys of one answer are all for the question they were chosen on.
    if (header != header_) {
      if (!keys_.empty()) return std::nullopt;
      header_ = header;
      answer(right_at(k));
      clock_.advance_ms(1000LL * (15 + (7 * k) % 20));
    }
    if (keys_.empty()) return std::nullopt;
    const platform::Key key = keys_.front();
    keys_.pop_front();
    return key;
  }

  bool finished() const { return finished_; }

 private:
  bool right_at(int k) const {
    const auto ceil_share = [this](int i) { return (i * skill_ + 99) / 100; };
    return ceil_share(k) > ceil_share(k - 1);
  }

  void letter(int variant) {
    keys_.push_back({static_cast<std::uint8_t>(app::variant_letter(variant)), false});
  }

  void answer(bool right) {
    const app::QuestionLayout& r = app::question_reader().layout();
    if (r.variants < 2) {
      const std::string typed = right && r.variants == 1
                                    ? app::correct_typed_answer(r.line(r.variant_start[1]))
                                    : std::string(kDontKnow);
      for (const char c : typed) keys_.push_back({static_cast<std::uint8_t>(c), false});
      keys_.push_back(kEnter);
      return;
    }
    std::vector<int> correct, wrong;
    for (int i = 1; i <= r.variants; ++i)
      (r.correct[static_cast<std::size_t>(i)] ? correct : wrong).push_back(i);
    // With one correct variant a letter answers at once; with more, letters mark and Enter
    // answers.
    if (right) {
      for (const int v : correct) letter(v);
    } else if (correct.size() > 1) {
      letter(correct.front());
    } else {
      letter(wrong.empty() ? 1 : wrong.front());
    }
    if (correct.size() > 1) keys_.push_back(kEnter);
  }

  platform::ManualClock& clock_;
  int skill_;
  std::string header_;  // the first row of the question being answered
  std::deque<platform::Key> keys_;
  bool finished_ = false;
};

// The console answers with the student while he sits at it.
class AtStation {
 public:
  AtStation(HeadlessConsole& console, ScriptedStudent& student) : console_(console) {
    console_.answer_with([&student](const platform::TextScreen& s) { return student.key_for(s); });
  }
  ~AtStation() { console_.answer_with(nullptr); }
  AtStation(const AtStation&) = delete;
  AtStation& operator=(const AtStation&) = delete;

 private:
  HeadlessConsole& console_;
};

class History {
 public:
  History(const StudentCodes& students, const std::string& file, HeadlessMachine& machine)
      : students_(students), file_(file), machine_(machine), d_(app::databases()) {}

  void run(const HistoryEvent& e) {
    const int position = open_card(e);
    if (e.file.empty())
      store_credits(e);
    else
      take_test(e);
    int stored_at = position;
    if (!app::put_pers(stored_at, app::kRewriteStudent))
      throw Failure{"the card of " + who(e) + " was not stored"};
    app::UNLOCK_STUDENT();
  }

  int tests() const { return tests_; }

 private:
  static std::string who(const HistoryEvent& e) {
    return platform::cp866_to_utf8(e.surname + " " + e.first_name + " " + e.patronymic);
  }

  // GET_PERS kLoadStudent on the student at his list position: locked, read, his subject loaded.
  int open_card(const HistoryEvent& e) {
    const auto found = students_.find(student_key(e.surname, e.first_name, e.patronymic));
    if (found == students_.end()) throw SourceError(file_, e.line, "students.txt has no " + who(e));
    if (found->second == 0) throw SourceError(file_, e.line, "students.txt has two of " + who(e));
    const int position = app::list_position(d_.PERS, static_cast<std::uint32_t>(found->second));
    if (!app::GET_PERS(position, app::kLoadStudent)) throw Failure{"the card of " + who(e) + " did not open"};
    return position;
  }

  // What the credit form stores: the scores in the slots of the subject's credits.
  void store_credits(const HistoryEvent& e) {
    std::size_t in_use = 0;
    for (const db::TextVar& name : d_.kat_vars.KZN) in_use += !support::trimmed(name.get(d_.KAT)).empty();
    if (e.scores.size() > in_use)
      throw SourceError(file_, e.line,
                        "the subject of " + who(e) + " has " + std::to_string(in_use) + " credits");
    for (std::size_t i = 0; i < e.scores.size(); ++i) d_.pers_vars.PZ[i].put(d_.PERS, e.scores[i]);
  }

  // Enter on the topic in the card at a testing station: TAKE_TEST, the result stored.
  void take_test(const HistoryEvent& e) {
    if (!choose_topic(e.file))
      throw SourceError(file_, e.line,
                        platform::cp866_to_utf8(e.file) + " is no topic of the subject of " + who(e));
    if (app::retake_refused(true, d_.kat_vars.KPER.get(d_.KAT), d_.tmk_vars.MKD.get(d_.TMK),
                            d_.tmk_vars.MKH.get(d_.TMK)))
      throw SourceError(file_, e.line, who(e) + " has passed it, and the subject gives no retakes");
    ScriptedStudent student(*machine_.clock, e.skill);
    std::int16_t result = -1;
    {
      const AtStation seated(*machine_.console, student);
      app::TAKE_TEST(static_cast<std::uint16_t>(d_.PERS.HREC), static_cast<std::uint16_t>(d_.QLS.NOWrecL),
                     static_cast<std::uint16_t>(d_.tmk_vars.MKQ.get(d_.TMK)), result);
    }
    if (!student.finished() || !app::store_topic_result(result))
      throw Failure{who(e) + ": no test took place on " + platform::cp866_to_utf8(e.file)};
    ++tests_;
  }

  // The topic of the card's subject with that question file made current in "TMK" (and
  // through its code in "QLS").
  bool choose_topic(const std::string& file) {
    for (int i = 1; i <= d_.TMK.NUMRECL; ++i)
      if (db::GET_RECORD(d_.TMK, i) && d_.QLS.NOWrecL > 0 &&
          support::trimmed(d_.qls_vars.SFN.get(d_.QLS)) == file)
        return true;
    return false;
  }

  const StudentCodes& students_;
  const std::string& file_;
  HeadlessMachine& machine_;
  app::Databases& d_;
  int tests_ = 0;
};

}  // namespace

std::string student_key(std::string_view surname, std::string_view first_name, std::string_view patronymic) {
  const app::PersonName n = app::normalised_name(surname, first_name, patronymic);
  return n.surname + "/" + n.first_name + "/" + n.patronymic;
}

platform::DosDateTime history_moment(const platform::DosDateTime& today, int day, int index_in_day) {
  constexpr std::int64_t kMinuteMs = 60 * 1000;
  constexpr int kSaturday = 6, kSunday = 0;
  std::int64_t days = platform::days_from_civil(today.year, today.month, today.day);
  for (int left = day; left > 0;) {
    const int weekday = platform::civil_from_days(--days, 0).day_of_week;
    if (weekday != kSaturday && weekday != kSunday) --left;
  }
  return platform::civil_from_days(days, (9 * 60 + 5 * index_in_day) * kMinuteMs);
}

int make_history(const std::vector<HistoryEvent>& events, const StudentCodes& students,
                 const std::string& history_file, HeadlessMachine& machine,
                 const platform::DosDateTime& today) {
  std::vector<const HistoryEvent*> order;
  for (const HistoryEvent& e : events) order.push_back(&e);
  std::stable_sort(order.begin(), order.end(),
                   [](const HistoryEvent* a, const HistoryEvent* b) { return a->day > b->day; });
  History history(students, history_file, machine);
  int index_in_day = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    index_in_day = i > 0 && order[i - 1]->day == order[i]->day ? index_in_day + 1 : 0;
    machine.clock->set(history_moment(today, order[i]->day, index_in_day));
    history.run(*order[i]);
  }
  machine.clock->set(today);
  app::session().recalculation = true;
  app::RECALC();
  return history.tests();
}

}  // namespace tools
