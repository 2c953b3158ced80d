#include "app/records/results/tests_monitor.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "app/colours.h"
#include "app/databases.h"
#include "app/hook_scope.h"
#include "app/records/results/protocol_view.h"
#include "app/records/results/topic_results.h"
#include "app/records/students/list_position.h"
#include "app/records/students/students.h"
#include "app/session.h"
#include "app/testing/resume_end.h"
#include "app/testing/resume_file.h"
#include "app/testing/resume_leave.h"
#include "app/testing/time_limit.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/dates.h"
#include "support/file_access.h"
#include "support/file_helpers.h"
#include "support/heap_strings.h"
#include "support/numbers.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/draw.h"
#include "ui/menu.h"
#include "ui/screen_state.h"
#include "ui/setting_scope.h"
#include "ui/toolkit.h"

namespace app {
namespace {

namespace scan = platform::scan;
namespace ascii = platform::ascii;

constexpr int kMaxTests = 200;
constexpr std::int16_t kRows = 18, kTopRow = 3;
constexpr std::int64_t kLookEveryMs = 1000;
constexpr std::uint32_t kSilentSeconds = 30;
constexpr std::string_view kHeads =
    " Студент           Тема             Вопрос   Осталось  Тест        Место"_cp;

std::string field(std::string_view s, int width) { return support::fitted_right(s, width) + " "; }

// The seconds since a state was written by its station's clock, at the second of the day `now`
// of the day `today`; 0 when that clock says it was written later, or on another day (the
// station's clock is ahead, or off its day: the state is taken as just written).
std::uint32_t since_by_station_clock(const ResumeState& s, std::uint32_t now, std::uint16_t today) {
  if (s.date != today || s.second > now) return 0;
  return now - s.second;
}

// When each running test's state was written, on this monitor's own clock. A state not seen at
// the last look was written since it, whatever its station's clock says: the time since by that
// clock, at most the time since the last look. So a station whose clock is ahead or behind shows
// its student's time as it is from the next answer the monitor sees it store on; only the
// states of the first look are timed by their stations' clocks alone.
class WriteTimes {
 public:
  // The seconds since each test's state was written; `tests` become those looked at last.
  std::vector<std::uint32_t> since(const std::vector<TestNow>& tests, std::uint32_t now, std::uint16_t today,
                                   std::int64_t now_ms) {
    std::map<std::pair<int, int>, Seen> seen;
    std::vector<std::uint32_t> since;
    for (const TestNow& t : tests) {
      const std::pair<int, int> key(t.state.student, t.state.topic);
      const auto before = seen_.find(key);
      Seen s{t.state.sequence, now_ms};
      if (before != seen_.end() && before->second.sequence == t.state.sequence) {
        s = before->second;
      } else {
        std::int64_t by_clock = since_by_station_clock(t.state, now, today);
        if (looked_at_ms_) by_clock = std::min(by_clock, (now_ms - *looked_at_ms_) / 1000);
        s.written_ms -= by_clock * 1000;
      }
      seen[key] = s;
      since.push_back(static_cast<std::uint32_t>((now_ms - s.written_ms) / 1000));
    }
    seen_ = std::move(seen);
    looked_at_ms_ = now_ms;
    return since;
  }

 private:
  struct Seen {
    std::uint32_t sequence;
    std::int64_t written_ms;
  };
  std::map<std::pair<int, int>, Seen> seen_;
  std::optional<std::int64_t> looked_at_ms_;
};

// A student by code: his surname and initials, or what says he is gone.
std::string student_name(Databases& d, int code) {
  const int p = list_position(d.PERS, static_cast<std::uint32_t>(code));
  if (p == 0 || !db::GET_CASH(d.PERS, p)) return std::string("(нет студента)"_cp);
  return support::words_joined({d.pers_vars.P3.get(d.PERS), d.pers_vars.P6.get(d.PERS)});
}

std::string topic_name(Databases& d, int code) {
  const int p = list_position(d.QLS, static_cast<std::uint32_t>(code));
  if (p == 0 || !db::GET_CASH(d.QLS, p)) return std::string("(нет темы)"_cp);
  return support::trimmed(d.qls_vars.SN.get(d.QLS));
}

class TestsMonitor {
 public:
  void run() {
    ui::PUSH_SCREEN();
    const ui::SettingScope key_bar(ui::toolkit().KEY_BAR_TEXT, std::string("Помощь///Разреш/Проток////Выход"_cp));
    // The key wait looks at the states every second: a change ends the menu with key 0.
    HookScope<std::function<bool()>> look(ui::toolkit().time_over, [this] { return changed(); });
    std::int16_t sel = 0, top = 0;
    for (;;) {
      read_tests();
      draw();
      support::StringTable lines = support::NEW_DSTR_TABLE(kMaxTests);
      for (std::size_t i = 0; i < lines_.size(); ++i) lines.set(static_cast<int>(i) + 1, lines_[i]);
      std::uint16_t key = 0;
      const ui::KeySet exits{ascii::kEnter, ascii::kEsc, scan::kF1, scan::kF4, scan::kF5, scan::kF9, 0};
      sel = static_cast<std::int16_t>(-std::max<int>(1, std::min<int>(std::abs(sel), static_cast<int>(tests_.size()))));
      ui::MENU(lines, exits,
               {.selected = session().colours.entry(kHighlightColour), .normal = session().colours.entry(kNormalColour)},
               {.max_rows = kRows, .y = kTopRow, .x = 1, .first = 1, .last = static_cast<std::int16_t>(lines_.size())},
               sel, top, key);
      support::FREE_TABLE(lines);
      std::optional<TestNow> chosen;
      if (sel >= 1 && sel <= static_cast<int>(tests_.size())) chosen = tests_[static_cast<std::size_t>(sel - 1)];
      if (key == ascii::kEsc || key == scan::kF9) break;
      // While the teacher works on one test the states are not looked at (the look reads
      // the students file, whose buffer then holds the student being stored).
      acting_ = true;
      if (key == scan::kF1) help::HELP("тесты сейчас"_cp);
      if (key == scan::kF4) switch_leave_setting();
      if (key == scan::kF5 && chosen) view(*chosen);
      if (key == ascii::kEnter && chosen) act(*chosen);
      acting_ = false;
    }
    ui::POP_SCREEN();
  }

 private:
  void read_tests() {
    tests_ = tests_now(session().data_dir);
    if (tests_.size() > kMaxTests) tests_.resize(kMaxTests);
    lines_ = current_lines();
    looked_at_ = platform::current().clock->monotonic_ms();
  }

  std::vector<std::string> current_lines() {
    const platform::DosDateTime t = platform::current().clock->now();
    const std::uint32_t now = clock_second(t);
    const std::vector<std::uint32_t> since =
        write_times_.since(tests_, now, support::TODAY(), platform::current().clock->monotonic_ms());
    std::vector<std::string> lines;
    // With no test the list still shows its full width, saying so, and no line is a test.
    if (tests_.empty())
      lines.push_back(support::fitted_right("  Начатых и не записанных тестов нет."_cp, static_cast<int>(ui::kMenuItemFits)));
    for (std::size_t i = 0; i < tests_.size(); ++i)
      lines.push_back(test_now_line(tests_[i], student_name(d_, tests_[i].state.student),
                                    topic_name(d_, tests_[i].state.topic), since[i]));
    return lines;
  }

  // From the key wait: true (ending the menu) when, looked at again, the tests are not as shown.
  bool changed() {
    if (acting_ || platform::current().clock->monotonic_ms() - looked_at_ < kLookEveryMs) return false;
    looked_at_ = platform::current().clock->monotonic_ms();
    const std::vector<TestNow> before = tests_;
    tests_ = tests_now(session().data_dir);
    if (tests_.size() > kMaxTests) tests_.resize(kMaxTests);
    const bool differ = current_lines() != lines_;
    tests_ = before;
    return differ;
  }

  void draw() {
    platform::TextScreen& s = platform::current().screen;
    ui::FULL_WINDOW();
    s.text_attr = kScreenColour;
    s.clrscr();
    s.gotoxy(1, 1);
    ui::WRITE_CENTERED(std::string("Тесты сейчас ("_cp) + support::LONG_STR(static_cast<std::int32_t>(tests_.size())) + ")");
    ui::PUT_STRING(2, 2, kHeads);
    ui::PUT_STRING(1, 23,
                   leave_needed_to_resume(session().data_dir)
                       ? std::string("Продолжить прерванный тест: только с разрешения преподавателя (F4 - без)."_cp)
                       : std::string("Продолжить прерванный тест: без разрешения преподавателя (F4 - с ним)."_cp));
    ui::PUT_STRING(1, 24, "Enter на прерванном тесте - разрешить продолжить, завершить или аннулировать."_cp);
  }

  void switch_leave_setting() {
    const std::string flag = session().data_dir + std::string(kLeaveFlagName);
    if (leave_needed_to_resume(session().data_dir))
      support::ERASE_QUIET(flag);
    else if (!support::CREATE_EMPTY_FILE(flag))
      ui::WARNING_BOX(std::string("Не записан файл "_cp) + flag);
  }

  void view(const TestNow& t) {
    VIEW_PROTOCOL(unfinished_protocol_name(session().data_dir, t.state),
                  t.running ? std::string("*** Тест идет"_cp) : unfinished_protocol_note(t.state));
  }

  void act(const TestNow& chosen) {
    if (chosen.running) return ui::WARNING_BOX(std::string("Этот тест идет на рабочем месте "_cp) + chosen.state.station);
    const int code = chosen.state.student;
    const std::string who = student_name(d_, code);
    const std::string topic = "\"" + topic_name(d_, chosen.state.topic) + "\"";
    const std::uint8_t what =
        ui::BUTTON_BOX(0, 0x70, 0x07, "",
                       std::string("Тест "_cp) + who + std::string(" по теме "_cp) + topic + std::string(" прерван./"_cp) +
                           std::string("Разрешить продолжить его, завершить как есть (оставшиеся вопросы/не зачтены) или аннулировать?"_cp),
                       "Разрешить/Завершить/Аннулировать/Отказ"_cp, 4);
    if (what < 1 || what > 3) return;
    if (what == 2 && !ui::ASK_YES_NO(std::string("Завершить тест "_cp) + who + std::string(" как есть? "_cp), false)) return;
    if (what == 3 && !ui::ASK_YES_NO(std::string("Аннулировать тест "_cp) + who + std::string("? Его ответы пропадут. "_cp), false))
      return;
    const std::string state_name = resume_file_name(session().data_dir, code, chosen.state.topic);
    // The leave needs no lock: while it is not given no station goes on with the test, so
    // nobody else writes its state (the student may well sit at his card, waiting for it).
    if (what == 1) {
      if (resume_state_running(state_name) || !give_leave_to_resume(session().data_dir, code, chosen.state.topic))
        ui::WARNING_BOX(std::string("Разрешение не записано: этот тест уже не прерван, или не записывается "_cp) +
                        state_name);
      return;
    }
    const int p = list_position(d_.PERS, static_cast<std::uint32_t>(code));
    if (p == 0) return ui::WARNING_BOX("Студента этого теста нет в списке студентов"_cp);
    // Under the student's lock: no station goes on with the test meanwhile. Read again under it.
    if (!GET_PERS(p, kLoadStudent)) return;
    const std::optional<ResumeState> state = read_resume_state(state_name);
    if (!state || resume_state_running(state_name)) {
      UNLOCK_STUDENT();
      return ui::WARNING_BOX("Этот тест уже не прерван"_cp);
    }
    // A test whose station died after its result was stored is only closed: stored again it
    // would take today's date, and annulled it would take the stored result's protocol.
    const bool has_topic = topic_of_student(state->topic);
    if (has_topic && result_already_stored(*state, d_.tmk_vars.MKR.get(d_.TMK), d_.tmk_vars.MKD.get(d_.TMK))) {
      close_stored_test(session().data_dir, *state);
      UNLOCK_STUDENT();
      if (what == 3)
        ui::WARNING_BOX("Результат этого теста уже записан; аннулировать его можно в карточке студента (F6)"_cp);
      return;
    }
    if (what == 2)
      end_as_it_stands(p, *state, has_topic);
    else
      annul_interrupted_test(session().data_dir, *state);
    UNLOCK_STUDENT();
  }

  // The student's topic `code` into the topics buffer; false when his subject has it not.
  bool topic_of_student(int code) {
    for (int i = 1; i <= d_.TMK.NUMRECL; ++i)
      if (db::GET_RECORD(d_.TMK, i) && d_.tmk_vars.MKC.get(d_.TMK) == code) return true;
    return false;
  }

  // The result stored on the student's topic (in the topics buffer) as the card stores a test's;
  // the test closed.
  void end_as_it_stands(int p, const ResumeState& state, bool has_topic) {
    if (!has_topic) return ui::WARNING_BOX("Тема теста не входит в предмет студента: результат не записан"_cp);
    const std::int16_t result = end_interrupted_test(session().data_dir, state);
    if (result < 0) return;
    if (store_topic_result(result) && put_pers(p, kRewriteStudent)) close_stored_test(session().data_dir, state);
  }

  Databases& d_ = databases();
  std::vector<TestNow> tests_;
  std::vector<std::string> lines_;
  std::int64_t looked_at_ = 0;
  WriteTimes write_times_;
  bool acting_ = false;
};

}  // namespace

std::vector<TestNow> tests_now(std::string_view data_dir) {
  std::vector<TestNow> tests;
  std::vector<platform::DirEntry> found;
  if (platform::find_files(std::string(data_dir) + "*.RUN", found) != platform::dos::kOk) return tests;
  for (const platform::DirEntry& e : found) {
    const std::optional<ProtocolCodes> codes = resume_codes(e.name);
    if (!codes) continue;
    const std::string name = std::string(data_dir) + e.name;
    std::optional<ResumeState> state = read_resume_state(name);
    if (!state || state->student != codes->student || state->topic != codes->topic) continue;
    tests.push_back({std::move(*state), resume_state_running(name)});
  }
  std::sort(tests.begin(), tests.end(), [](const TestNow& a, const TestNow& b) {
    return std::pair(a.state.student, a.state.topic) < std::pair(b.state.student, b.state.topic);
  });
  return tests;
}

std::string test_now_line(const TestNow& t, std::string_view student, std::string_view topic,
                          std::uint32_t since_written) {
  const ResumeState& s = t.state;
  const bool ended = s.phase == TestPhase::ended;
  const int at = t.running && !ended ? std::min(s.done + 1, s.n) : s.done;
  std::string line = field(student, 17) + field(topic, 16) +
                     field(support::LONG_STR(at) + std::string(" из "_cp) + support::LONG_STR(s.n), 8);
  if (ended)
    line += field("", 9);
  else if (s.total_seconds == 0)
    line += field("без огр."_cp, 9);
  else
    line += field(support::REAL_STR((!t.running ? s.seconds_left : since_written >= s.seconds_left ? 0 : s.seconds_left - since_written) / 60.0, 1) +
                      std::string(" мин"_cp),
                  9);
  // A station asking a timed test stores its time left every few seconds (as its time shown
  // changes): one silent far longer holds its mark frozen (a hung machine, a stopped program).
  const bool silent = t.running && !ended && s.total_seconds != 0 && since_written > kSilentSeconds;
  std::string what = silent          ? std::string("не отвечает"_cp)
                     : t.running     ? std::string("идет"_cp)
                     : ended         ? std::string("не записан"_cp)
                     : s.leave_given ? std::string("прерван,разр"_cp)
                                     : std::string("прерван"_cp);
  line += field(what, 12) + s.station;
  return support::fitted_right(line, static_cast<int>(ui::kMenuItemFits));
}

void TESTS_MONITOR() {
  TestsMonitor monitor;
  monitor.run();
}

}  // namespace app
