#include "app/testing/exam.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/databases.h"
#include "app/hook_scope.h"
#include "app/session.h"
#include "app/testing/answer_keys.h"
#include "app/testing/exam_state.h"
#include "app/testing/judge.h"
#include "app/testing/protocol.h"
#include "app/testing/question_draw.h"
#include "app/testing/question_file.h"
#include "app/testing/question_reader.h"
#include "app/testing/question_screen.h"
#include "app/testing/resume_file.h"
#include "app/testing/resume_leave.h"
#include "app/testing/scoring.h"
#include "app/testing/time_limit.h"
#include "app/testing/topic_record.h"
#include "app/testing/trial_form.h"
#include "app/testing/variant_plan.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "support/dates.h"
#include "support/error_text.h"
#include "support/fatal.h"
#include "support/file_helpers.h"
#include "support/number_agreement.h"
#include "support/numbers.h"
#include "support/runtime.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/draw.h"
#include "ui/keyboard.h"
#include "ui/sound.h"
#include "ui/toolkit.h"
#include "ui/value_input.h"

namespace app {
namespace {

namespace ascii = platform::ascii;

constexpr std::uint8_t kTopicColour = 0x0A;
constexpr std::uint8_t kInfoColour = 0x0E;
constexpr std::uint8_t kAnswerColour = 0x70;
constexpr std::uint8_t kEndingColour = 0x4F;
constexpr std::uint8_t kResultColour = 0x70;
constexpr std::uint8_t kGreetingColour = 0x70;
constexpr std::uint8_t kGreetingButton = 0x07;

// What asking one question came to.
struct Asked {
  bool judged = false;           // the answer was judged: its protocol line is due
  std::optional<Ending> ending;  // the test ends here
};

class TestRun {
 public:
  TestRun(std::uint16_t student, std::uint16_t topic_position, std::uint16_t wanted, const ResultStore& store)
      : d_(databases()),
        reader_(question_reader()),
        topic_position_(topic_position),
        wanted_(wanted),
        store_(store) {
    st_.student = student;
  }
  // On every way out the question file closed and the proof-reading flag given back (the
  // toolkit's settings by their scopes, below).
  ~TestRun() {
    CLOSE_QUESTION_FILE();
    reader_.set_proof_reading(proof_reading_found_);
  }
  TestRun(const TestRun&) = delete;
  TestRun& operator=(const TestRun&) = delete;

  std::int16_t take() {
    if (!prepare()) return -1;
    ui::Toolkit& t = ui::toolkit();
    // The clock's key 0 also carries the student's interruption into the screen waiting.
    HookScope<std::function<bool()>> clock_hook(t.time_over, [this] {
      if (interrupt_unreported_) {
        interrupt_unreported_ = false;
        return true;
      }
      return TEST_TIME_OVER();
    });
    HookScope<std::function<bool()>> tick_hook(t.clock_tick, [this] { return show_time_left(); });
    std::optional<HookScope<std::function<void(platform::Interrupt)>>> break_hook;
    if (!st_.trial() && session().mode == Mode::testing)
      break_hook.emplace(t.on_interrupt, [this, previous = t.on_interrupt](platform::Interrupt what) {
        if (what == platform::Interrupt::ctrl_break) {
          interrupted_ = true;
          interrupt_unreported_ = true;
          return;
        }
        if (!previous) throw support::ProgramExit{};
        previous(what);
      });

    t.KEY_BAR_TEXT.clear();
    t.TOGGLE_KEY = platform::Key{' ', false};
    if (resumed_) {
      // The clock goes on with the time that was left when the last answer was stored.
      START_TEST_CLOCK(resumed_->seconds_left);
      state_file_.hold_running_mark();
      // The state says at once where the test goes on now, and from when its time runs.
      if (resumed_->phase == TestPhase::asking) store_state(resumed_->done, resumed_->last_line);
      if (resumed_->phase == TestPhase::ended) {
        finish(resumed_->ending, true);
      } else if (total_seconds_ != 0 && resumed_->seconds_left == 0) {
        finish(Ending::time_over, false);
      } else {
        finish(ask_all(resumed_->done + 1), false);
      }
      return st_.result;
    }
    st_.score = {};
    START_TEST_CLOCK(static_cast<std::uint32_t>(total_seconds_));
    if (!st_.trial()) {
      protocol_.line(protocol_variant_line(st_.variant, st_.n, time_text_));
      protocol_.line("");
      protocol_.line(kProtocolHeader);
      if (protocol_refused()) {
        START_TEST_CLOCK(0);
        return -1;
      }
      state_started();
    }
    finish(ask_all(1), false);
    return st_.result;
  }

 private:
  // Reads the topic, opens its questions and sets the test up; false when no test takes place.
  bool prepare() {
    st_.colours = test_colours(ui::toolkit().adapter.colour);
    if (!db::GET_RECORD(d_.QLS, topic_position_)) return false;
    topic_name_ = support::trimmed(d_.qls_vars.SN.get(d_.QLS));
    topic_code_ = static_cast<int>(d_.QLS.HREC);
    const TopicRecord topic(d_.QLS, d_.qls_vars);
    if (!OPEN_TOPIC_QUESTIONS(topic)) return false;
    const int sq = d_.qls_vars.SQ.get(d_.QLS);
    // A count above the file's (a file changed since its check) would ask for questions the
    // file does not have: the draw keeps to those it has.
    range_ = std::min(sq, reader_.question_count());
    const int wanted = wanted_ == 0 ? sq : wanted_;
    st_.n = std::min({sq, wanted, kMaxQuestions, reader_.question_count()});
    if (st_.n <= 0) {
      support::warning(std::string("Пустая тема "_cp) + topic_name_);
      return false;
    }
    set_limits(st_.n);
    if (st_.trial()) return prepare_trial(sq);
    // A test of this student on this topic whose station died goes on; no new variant is
    // drawn in its place.
    const std::string state_name = resume_file_name(session().data_dir, st_.student, topic_code_);
    // (A state of other codes under this name was not written for this test: it is passed over.)
    if (std::optional<ResumeState> state = read_resume_state(state_name);
        state && state->student == st_.student && state->topic == topic_code_)
      return prepare_resume(*state, state_name);
    return prepare_student();
  }

  void set_limits(int n) {
    total_seconds_ = static_cast<std::int32_t>(seconds_per_question(d_.qls_vars.SMQ.get(d_.QLS))) * n;
    time_text_ = time_text(total_seconds_);
    st_.minimum = minimum_right(d_.qls_vars.SMP.get(d_.QLS), n);
  }

  void take_student_names() {
    const PersVars& p = d_.pers_vars;
    st_.name = support::words_joined({p.P4.get(d_.PERS), p.P5.get(d_.PERS)});
    surname_ = support::trimmed(p.P3.get(d_.PERS));
    initials_ = support::trimmed(p.P6.get(d_.PERS));
  }

  void take_feedback_rule() {
    st_.weighted = d_.tmk_vars.MKH.get(d_.TMK) != 0;
    st_.feedback = !st_.weighted || !support::trimmed(d_.kat_vars.KFB.get(d_.KAT)).empty();
  }

  bool prepare_student() {
    take_student_names();
    ui::CLEAR_FROM_ROW(ui::kPlainColour, 1);
    const std::string greeting = std::string("Здравствуйте, "_cp) + st_.name + "!" +
                                 std::string("/Вам предстоит ответить на "_cp) +
                                 support::counted(st_.n, support::words::kQuestions) + std::string("/по теме "_cp) + "\"" +
                                 topic_name_ + "\"" + time_text_ + std::string("//Будете сдавать тест ?"_cp);
    if (ui::BUTTON_BOX(0, kGreetingColour, kGreetingButton, "", greeting, "Да/Нет"_cp, 1) != 1) return false;

    support::RandomGenerator& gen = support::runtime().random;
    gen.seed_from_clock(*platform::current().clock);
    st_.variant = draw_variant(gen);
    draw_ = variant_draw(st_.variant, st_.n, range_, gen);
    take_feedback_rule();

    // A retake leaves the protocol of the stored result in place until its own result is stored.
    // (A retake's protocol left by a station that died is no longer pending: it goes.)
    const std::string protocol = protocol_file_name(session().data_dir, st_.student, topic_code_);
    const std::string pending = pending_protocol_file_name(protocol);
    const bool retake = support::FILE_EXISTS(protocol);
    if (!retake) support::ERASE_QUIET(pending);
    if (retake) replaced_protocol_ = protocol;
    state_.retake = retake;
    if (protocol_.create(retake ? pending : protocol)) {
      protocol_.line(support::words_joined({surname_, st_.name}));
      protocol_.line(topic_name_ + " " + support::TODAY_TEXT());
    }
    return !protocol_refused();
  }

  // The test of `state` goes on: its variant and questions as drawn, the generator where the
  // last answer left it, its protocol cut after the last line stored and that line written
  // again (whole, whatever a kill left of it). False, leaving everything as it is, when the
  // student does not go on, may not yet, or the test cannot go on as it began.
  bool prepare_resume(const ResumeState& state, const std::string& state_name) {
    take_student_names();
    const std::string quoted = "\"" + topic_name_ + "\"";
    if (state.n > range_ || state.range != range_) {
      support::warning(std::string("Тест по теме "_cp) + quoted +
                       std::string(" нельзя продолжить: тема изменена после его начала. Обратитесь к преподавателю."_cp));
      return false;
    }
    if (session().mode == Mode::testing && leave_needed_to_resume(session().data_dir) && !state.leave_given) {
      support::warning(std::string("Тест по теме "_cp) + quoted +
                       std::string(" был прерван. Продолжить его можно только с разрешения преподавателя."_cp));
      return false;
    }
    st_.n = state.n;
    st_.minimum = state.minimum;
    total_seconds_ = state.total_seconds;
    time_text_ = time_text(total_seconds_);
    ui::CLEAR_FROM_ROW(ui::kPlainColour, 1);
    std::string where = state.phase == TestPhase::ended
                            ? std::string("/Все ответы даны, результат еще не записан."_cp)
                            : std::string("/Дано ответов: "_cp) + support::LONG_STR(state.done) +
                                  std::string(" из "_cp) + support::LONG_STR(state.n) + ".";
    if (state.phase != TestPhase::ended && total_seconds_ != 0)
      where += std::string(" Осталось "_cp) + support::REAL_STR(state.seconds_left / 60.0, 1) +
               std::string(" мин."_cp);
    const std::string offer = std::string("Здравствуйте, "_cp) + st_.name + "!" +
                              std::string("/Ваш тест по теме "_cp) + quoted + std::string(" был прерван."_cp) + where +
                              std::string("//Продолжить тест ?"_cp);
    if (ui::BUTTON_BOX(0, kGreetingColour, kGreetingButton, "", offer, "Да/Нет"_cp, 1) != 1) return false;

    st_.variant = state.variant;
    support::RandomGenerator& gen = support::runtime().random;
    draw_ = variant_draw(st_.variant, st_.n, range_, gen);
    gen.set_state(state.generator);
    take_feedback_rule();
    st_.k = state.done;
    st_.answered = state.answered;
    st_.score = Points::from_units(state.score_units);
    const std::string protocol = protocol_file_name(session().data_dir, st_.student, topic_code_);
    if (state.retake) replaced_protocol_ = protocol;
    const std::string written = state.retake ? pending_protocol_file_name(protocol) : protocol;
    if (protocol_.extend(written, state.protocol_before_last_line())) protocol_.line(state.last_line);
    if (protocol_.error() != 0 || protocol_.length() != state.protocol_length) {
      support::warning(std::string("Тест нельзя продолжить: протокол "_cp) + written +
                       std::string(" не тот, что был записан ("_cp) +
                       support::ERROR_TEXT(static_cast<std::uint16_t>(protocol_.error() != 0 ? protocol_.error()
                                                                                            : support::io::kDiskRead)) +
                       std::string("). Обратитесь к преподавателю."_cp));
      return false;
    }
    protocol_.commit();
    state_ = state;
    state_.leave_given = false;  // the leave is for one going on
    state_.station.clear();      // this station's now
    state_file_.open(state_name, state.sequence);
    resumed_ = state;
    return true;
  }

  // The resume state of a new test, written once its protocol's head is. One the system
  // refuses (a full disk) is no reason to refuse the test: it goes on as its protocol allows,
  // without a state, as a test whose station dies then cannot go on.
  void state_started() {
    state_.student = st_.student;
    state_.topic = topic_code_;
    state_.variant = st_.variant;
    state_.n = st_.n;
    state_.range = range_;
    state_.minimum = st_.minimum;
    state_.total_seconds = total_seconds_;
    state_file_.create(resume_file_name(session().data_dir, st_.student, topic_code_));
    store_state(0, std::string(kProtocolHeader));
    if (state_file_.error() == 0)
      state_file_.hold_running_mark();
    else
      state_file_.erase();
  }

  // Where the test stands after `done` questions, the protocol's last line `line`: the
  // protocol on the disk first, then the state that counts on it.
  void store_state(int done, const std::string& line) {
    if (st_.trial()) return;
    protocol_.commit();
    const platform::DosDateTime now = platform::current().clock->now();
    state_.done = done;
    state_.answered = st_.answered;
    state_.score_units = st_.score.units();
    state_.result = st_.result < 0 ? 0 : st_.result;
    state_.seconds_left = total_seconds_ == 0 ? 0 : TEST_TIME_LEFT();
    state_.generator = support::runtime().random.state();
    state_.protocol_length = static_cast<std::uint32_t>(protocol_.length());
    state_.last_line = line;
    state_.date = support::TODAY();
    state_.second = clock_second(now);
    if (state_.station.empty()) state_.station = platform::station_name();
    state_file_.write(state_);
  }

  // A protocol the system refused before the first question: the warning with the reason,
  // and no test (nor any protocol of it).
  bool protocol_refused() {
    if (protocol_.error() == 0) return false;
    support::warning(std::string("Тест невозможен: не записывается протокол "_cp) + protocol_.name() + " " +
                     support::ERROR_TEXT(static_cast<std::uint16_t>(protocol_.error())));
    protocol_.erase();
    return true;
  }

  bool prepare_trial(int sq) {
    st_.name = std::string("Неизвестный"_cp);
    const ServVars& v = d_.serv_vars;
    v.VVAR.put(d_.SERV, 0);
    v.VNQT.put(d_.SERV, sq & 0xFF);  // the field has 8 bits
    v.VFQ.put(d_.SERV, 1);
    if (!EDIT_TRIAL_FORM()) return false;
    const TrialPlan plan =
        trial_plan(v.VFQ.get(d_.SERV), v.VNQT.get(d_.SERV), static_cast<std::uint8_t>(v.VVAR.get(d_.SERV)),
                   range_, support::runtime().random);
    st_.n = plan.n;
    set_limits(plan.n);
    st_.variant = plan.variant;
    draw_ = {plan.variant, plan.order};
    reader_.set_proof_reading(!support::trimmed(v.VMRK.get(d_.SERV)).empty());
    st_.feedback = true;
    return true;
  }

  Ending stopped() const { return interrupted_ ? Ending::interrupted : Ending::time_over; }

  // The questions from the first-th on.
  Ending ask_all(int first) {
    for (int k = first; k <= st_.n; ++k) {
      st_.k = k;
      const int q = draw_.order[static_cast<std::size_t>(k - 1)];
      // A question with errors has been shown in a warning: skipped, without a line or points.
      if (!READ_DRAWN_QUESTION(draw_, k, ReportMode::warning)) {
        store_state(k, state_.last_line);
        if (interrupted_) return Ending::interrupted;
        continue;
      }
      draw_header(q);
      const Asked asked = reader_.layout().variants < 2 ? ask_typed() : ask_choice(q);
      // The clock's key 0 in a feedback box ends the test there and then: a clock that has
      // reported its time over is stopped, and the questions left would run without a
      // limit. After the last question nothing is left, and the test has ended normally.
      if (asked.ending) return asked.judged && k == st_.n ? Ending::normal : *asked.ending;
      if (MINIMUM_OUT_OF_REACH(st_)) return Ending::early;
    }
    return Ending::normal;
  }

  void draw_header(int q) {
    platform::TextScreen& s = platform::current().screen;
    ui::CLEAR_FROM_ROW(ui::kPlainColour, 1);
    const std::string topic = "\"" + topic_name_ + "\"";
    s.put_text(1, 1, topic, kTopicColour);
    s.put_text(1 + static_cast<int>(topic.size()), 1,
               std::string(" Вар-т "_cp) + support::LONG_STR(st_.variant) + std::string("; Вопрос #"_cp) +
                   support::LONG_STR(q) + " (" + support::LONG_STR(st_.k) + std::string(" из "_cp) +
                   support::LONG_STR(st_.n) + ")",
               kInfoColour);
    s.put_text(1, 2, second_row(), kInfoColour);
    question_shown_ = true;
  }

  // The header's second row: the student, and with a time limit the time left for the
  // questions left.
  std::string second_row() const {
    std::string second;
    if (!st_.trial()) second = std::string("Отвечает "_cp) + support::words_joined({surname_, initials_}) + ".";
    if (total_seconds_ != 0) {
      const std::string minutes = support::REAL_STR(TEST_TIME_LEFT() / 60.0, 1);
      second += std::string(" Осталось "_cp) + minutes + " " +
                std::string(support::number_form(minutes, support::words::kMinutes)) + std::string(" на "_cp) +
                support::counted(st_.n - st_.k + 1, support::words::kQuestions);
    }
    return second;
  }

  // The clock's tick while a question waits for the student: the time left follows the
  // clock (the row is compared with the screen, so a box that gave back an older row is
  // mended too). True when the row was drawn.
  bool show_time_left() {
    if (!question_shown_ || total_seconds_ == 0 || !test_clock().running()) return false;
    platform::TextScreen& s = platform::current().screen;
    const std::string row = second_row();
    if (s.text(2) == support::fitted_right(row, platform::TextScreen::kColumns)) return false;
    s.fill(1, 2, platform::TextScreen::kColumns, 2, ' ', ui::kPlainColour);
    s.put_text(1, 2, row, kInfoColour);
    keep_time_left();
    return true;
  }

  // The time left, kept in the state each time its row changes (every six seconds): a station
  // killed while a question waits goes on with the time it had then, not with the time of the
  // last answer, so that the student's own kill -9 gives him no time back.
  void keep_time_left() {
    if (st_.trial() || !state_file_.is_open() || state_file_.error() != 0) return;
    const platform::DosDateTime now = platform::current().clock->now();
    state_.seconds_left = TEST_TIME_LEFT();
    state_.date = support::TODAY();
    state_.second = clock_second(now);
    state_file_.write(state_);
  }

  // An answer judged: its protocol line and the state on the disk; then, with feedback on, the
  // question drawn again with its correct variants marked where they are shown, and the
  // feedback told. (Stored first: a station killed while the feedback waits goes on at the next
  // question, and no question is asked again once its outcome has been told.)
  Asked judged(const std::optional<Feedback>& told) {
    if (!st_.trial()) {
      const int q = draw_.order[static_cast<std::size_t>(st_.k - 1)];
      const std::string line = protocol_question_line(st_.k, q, st_.outcome_mark, answer_);
      protocol_.line(line);
      store_state(st_.k, line);
    }
    if (!told) return {true, std::nullopt};
    if (told->correct_marked) {
      reader_.mark_correct_variants();
      draw_question(reader_, st_.colours, question_marks(), 0);
    }
    return {true, TELL_FEEDBACK(*told) ? std::optional<Ending>(stopped()) : std::nullopt};
  }

  // The student's marks, one per variant of the question asked.
  std::span<bool> question_marks() {
    return {st_.marks.data(), static_cast<std::size_t>(reader_.layout().variants)};
  }

  // Esc: the question whether to stop; true when the test ends (the student said "Да", or
  // interrupted it meanwhile).
  bool stop_asked() const { return CONFIRM_STOP() || interrupted_; }

  Asked ask_typed() {
    platform::TextScreen& s = platform::current().screen;
    const ServVars& v = d_.serv_vars;
    st_.typed = true;
    const QuestionLayout& question = reader_.layout();
    st_.correct_answer = correct_typed_answer(question.line(question.variant_start[1]));
    v.VANS.put(d_.SERV, reader_.proof_reading() ? st_.correct_answer : "");
    reader_.show_answer_field(
        support::fitted_right(v.VANS.get(d_.SERV), static_cast<int>(kTypedAnswerChars)));
    s.gotoxy(1, platform::TextScreen::kRows);
    ui::WRITE_CENTERED("Введите ответ и нажмите Enter. Esc-Выход"_cp);
    draw_question(reader_, st_.colours, {}, 0);
    const ScreenCell at = first_variant_cell(reader_);
    const ui::KeySet exits{ascii::kEnter, ascii::kEsc, 0};
    std::uint16_t key = 0;
    for (;;) {
      s.gotoxy(at.x, at.y);
      ui::INPLITVAL(d_.SERV, v.VANS.number(), kAnswerColour, exits, key);
      if (key == 0) return {false, stopped()};
      if (key == ascii::kEsc) {
        if (stop_asked()) return {false, Ending::interrupted};
        continue;
      }
      answer_ = typed_answer_text(v.VANS.get(d_.SERV));
      v.VANS.put(d_.SERV, answer_);
      return judged(JUDGE_TYPED(st_, reader_, answer_));
    }
  }

  Asked ask_choice(int q) {
    const int count = reader_.layout().variants;
    const std::span<bool> marks = question_marks();
    st_.typed = false;
    st_.marks.fill(false);
    ui::toolkit().KEY_BAR_TEXT = std::string("Выберите правильный ответ и нажмите Enter"_cp);
    ui::KeySet exits{ascii::kEnter, ascii::kEsc, 0};
    add_variant_keys(exits, count);
    std::int16_t sel = 0;
    for (;;) {
      const platform::Key key = ask_question(reader_, st_.colours, exits, marks, sel);
      // Only the keys of the set answer: an extended key of the same code (F2 is "<", the
      // Latin key of "б") leaves the menu where it was.
      if (key.extended) continue;
      if (key.code == 0) return {false, stopped()};
      if (key.code == ascii::kEsc) {
        if (stop_asked()) return {false, Ending::interrupted};
        sel = static_cast<std::int16_t>(-sel);
        continue;
      }
      if (key.code == ascii::kEnter) {
        if (std::none_of(marks.begin(), marks.end(), [](bool m) { return m; }))
          marks[static_cast<std::size_t>(sel - 1)] = true;
        return judge_choice_answer();
      }
      const int variant = variant_of_key(static_cast<char>(key.code));
      if (variant < 1 || variant > count) {
        support::fatal_error(std::string("Неверный выход из вопроса: "_cp) + support::LONG_STR(q));
        return {false, Ending::interrupted};
      }
      marks[static_cast<std::size_t>(variant - 1)] = !marks[static_cast<std::size_t>(variant - 1)];
      sel = static_cast<std::int16_t>(-variant);
      if (reader_.layout().correct_count == 1) {
        draw_question(reader_, st_.colours, marks, sel);
        return judge_choice_answer();
      }
    }
  }

  Asked judge_choice_answer() {
    answer_ = marked_variants_text(question_marks());
    return judged(JUDGE_CHOICE(st_, reader_));
  }

  // The ending e. `line_written`: the test went on after its station died with the last line
  // in the protocol already (its result was known, not yet stored).
  void finish(Ending e, bool line_written) {
    question_shown_ = false;
    START_TEST_CLOCK(0);
    interrupt_unreported_ = false;
    ui::CLEAR_FROM_ROW(ui::kPlainColour, 1);
    std::string text;
    if (e == Ending::normal) {
      st_.answered = st_.n;
      text = RESULT_TEXT(st_);
    } else {
      ui::BEEP_ERROR();
      ui::BEEP_ERROR();
      st_.answered = e == Ending::early ? st_.k : st_.n;  // the questions not asked count as wrong
      text = RESULT_TEXT(st_);
      ui::MESSAGE_BOX(1, 0, kEndingColour, "", ending_message(e, st_.name));
    }
    if (!st_.trial() && !line_written) {
      const std::string line = std::string(ending_prefix(e)) + text;
      protocol_.line(line);
      state_.phase = TestPhase::ended;
      state_.ending = e;
      store_state(st_.k, line);
    }
    protocol_.finish();
    CLOSE_QUESTION_FILE();
    // Stored before it is shown: while the box waits for its key the result is on the disk.
    // The store puts a retake's protocol in place; without one it takes its place now. Then
    // nothing is left to go on with.
    if (!st_.trial() && store_) store_(st_.result);
    if (!store_ && !replaced_protocol_.empty()) platform::replace_file(protocol_.name(), replaced_protocol_);
    if (!st_.trial()) state_file_.erase();
    if (protocol_.error() != 0)
      support::warning(std::string("Протокол "_cp) + protocol_.name() + std::string(" записан не весь: "_cp) +
                       support::ERROR_TEXT(static_cast<std::uint16_t>(protocol_.error())));
    ui::MESSAGE_BOX(0, 0, kResultColour, "", std::string("//Конец опроса. //"_cp) + text);
    std::uint8_t ch = 0, key = 0;
    bool extended = false;
    ui::GET_KEY(ch, key, extended);
  }

  Databases& d_;
  QuestionReader& reader_;
  // What the test changes of the program's settings, given back on every way out as they were
  // found: the proof-reading flag, the answer menu's toggle key and the key bar text.
  const bool proof_reading_found_ = reader_.proof_reading();
  const SettingScope<platform::Key> toggle_key_kept_{ui::toolkit().TOGGLE_KEY};
  const SettingScope<std::string> key_bar_kept_{ui::toolkit().KEY_BAR_TEXT};
  TestState st_;
  int topic_position_, wanted_;
  std::string topic_name_, surname_, initials_, time_text_;
  int topic_code_ = 0;
  int range_ = 0;  // the questions drawn from: 1..range
  std::int32_t total_seconds_ = 0;
  QuestionDraw draw_;   // the questions in asking order, and whether their variants are shuffled
  std::string answer_;  // the answer of the question judged last, as the protocol gives it
  Protocol protocol_;
  std::string replaced_protocol_;  // a retake's: the protocol of the stored result it replaces
  ResumeFile state_file_;          // a student's test: what it needs to go on after its station died
  ResumeState state_;              // ... as last written
  std::optional<ResumeState> resumed_;  // the state this run went on from
  const ResultStore& store_;
  bool interrupted_ = false;           // the student pressed Ctrl-Break
  bool interrupt_unreported_ = false;  // ... and no key wait has ended with key 0 for it yet
  bool question_shown_ = false;        // a question's screen, with its header, is up
};

}  // namespace

void TAKE_TEST(std::uint16_t student, std::uint16_t topic_position, std::uint16_t questions_wanted,
               std::int16_t& result, const ResultStore& store) {
  TestRun run(student, topic_position, questions_wanted, store);
  result = run.take();
}

}  // namespace app
