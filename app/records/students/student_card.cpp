#include "app/records/students/student_card.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/colours.h"
#include "app/databases.h"
#include "app/forms.h"
#include "app/records/results/given_zeros.h"
#include "app/records/results/protocol_view.h"
#include "app/records/results/protocols_owed.h"
#include "app/records/results/student_results.h"
#include "app/records/results/topic_results.h"
#include "app/records/students/student_limit.h"
#include "app/records/students/student_rules.h"
#include "app/records/students/students.h"
#include "app/session.h"
#include "app/testing/exam.h"
#include "app/testing/protocol.h"
#include "app/testing/resume_end.h"
#include "app/testing/resume_file.h"
#include "app/testing/resume_leave.h"
#include "db/codifier.h"
#include "db/record_image.h"
#include "db/records.h"
#include "db/reread.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/file_helpers.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/draw.h"
#include "ui/keyboard.h"
#include "ui/form.h"
#include "ui/form_editor.h"
#include "ui/list_editor.h"
#include "ui/loaded_table.h"
#include "ui/screen_state.h"
#include "ui/setting_scope.h"
#include "ui/sound.h"
#include "ui/toolkit.h"

namespace app {
namespace {

namespace scan = platform::scan;
namespace ascii = platform::ascii;

enum Table { kHeader = 1, kCredits = 2, kTopics = 3 };
constexpr int kTables = 3;
constexpr std::string_view kTopicsTemplate = ". 24~SN                    #MKH #mkr #mkd";
// The number, a point and a blank before the subject's name.
constexpr std::string_view kSubjectTemplate = ".  #KN";
// The card's lists show their position numbers, and typing finds a row.
constexpr ui::ListSettings kCardListSettings{.number_column = true, .search_mode = true};
constexpr std::uint8_t kFormsRow = 3, kHeaderColumn = 1, kCreditsColumn = 41;
constexpr std::int16_t kTopicsRows = 10, kTopicsRow = 11, kTopicsColumn = 31;
constexpr std::int16_t kSubjectsRows = 10, kSubjectsRow = 9, kSubjectsColumn = 10;
constexpr ui::ListLayout kTopicsList{
    .max_rows = kTopicsRows, .y = kTopicsRow, .x = kTopicsColumn, .header = "Тема/Вес/Рез/Дата"_cp};
constexpr ui::ListLayout kSubjectsList{
    .max_rows = kSubjectsRows, .y = kSubjectsRow, .x = kSubjectsColumn, .header = "Выберите предмет"_cp};

// The end-of-list chirp: ten falling tones of 1 ms, then silence.
void chirp() {
  static constexpr std::array<platform::Tone, 11> kTones = {{{10000, 1},
                                                             {8000, 1},
                                                             {6000, 1},
                                                             {4000, 1},
                                                             {3500, 1},
                                                             {3000, 1},
                                                             {2500, 1},
                                                             {2000, 1},
                                                             {1500, 1},
                                                             {1000, 1},
                                                             {0, 0}}};
  platform::current().speaker->play(kTones, true);
}

class StudentCard {
 public:
  StudentCard(int& position, bool existing, bool testing)
      : p_(position),
        existing_(existing),
        testing_(testing),
        table_(testing ? kTopics : kHeader),
        ready_(topics_.load_list(kTopicsTemplate)) {}
  StudentCard(const StudentCard&) = delete;
  StudentCard& operator=(const StudentCard&) = delete;

  void run() {
    if (!ready_ || !load()) return;
    for (;;) {
      ui::toolkit().KEY_BAR_TEXT =
          testing_ ? "" : "Помощь/Запись/ЗапНов/Предмет/Проток/Аннулир/Восстан/Очистка/Выход"_cp;
      bool changed = false;
      const std::uint16_t key = run_table(changed);
      if (changed) changed_ = true;
      if (!act(key)) return;
    }
  }

 private:
  static std::uint8_t colour(int entry) { return session().colours.entry(entry); }
  static platform::TextScreen& screen() { return platform::current().screen; }

  // Step 1: the student (again), then everything drawn. False when the card cannot open.
  bool load() {
    owed_.clear();
    if (!GET_PERS(p_, existing_ ? kLoadStudent : kBlankStudent, read_)) return false;
    changed_ = false;
    topics_current_ = topics_top_ = 0;
    draw();
    return true;
  }

  void draw() {
    platform::TextScreen& s = screen();
    ui::FULL_WINDOW();
    s.text_attr = kScreenColour;
    s.clrscr();
    s.gotoxy(kTopicsColumn, kTopicsRow - 1);
    ui::PUT_STRING(kTopicsColumn, kTopicsRow - 1, support::CENTER_TEXT("Темы экзамена"_cp, 50));
    ui::PUT_STRING(51, 2, "Зачеты"_cp);
    if (testing_) {
      ui::PUT_STRING(1, 1, " Т Е С Т И Р О В А Н И Е"_cp);
      ui::PUT_STRING(1, 25, "Выберите несданную тему и нажмите ENTER. Для выхода нажмите ESC."_cp);
      show_interrupted_test();
    } else if (existing_) {
      ui::PUT_STRING(1, 1, "Р Е Д А К Т И Р О В А Н И Е"_cp);
      ui::PUT_STRING(1, 22, "   Tab - переключение таблиц"_cp);
      ui::PUT_STRING(1, 23, "   PgUp, PgDn - листание"_cp);
      ui::PUT_STRING(1, 24, "   Enter на теме - опрос   "_cp);
    } else {
      ui::PUT_STRING(1, 1, "      В В О Д "_cp);
      ui::PUT_STRING(1, 22, "   Tab - переключение таблиц"_cp);
      ui::PUT_STRING(1, 23, "   Enter на теме - опрос   "_cp);
    }
    for (int t = 1; t <= kTables; ++t)
      if (t != table_) draw_inactive(t);
    redraw_topics();
  }

  // At a testing station: the student's test that his station broke off, offered to go on.
  void show_interrupted_test() {
    const std::string name = interrupted_topic_name();
    if (name.empty()) return;
    ui::PUT_STRING(1, 23, std::string("Тест по теме "_cp) + "\"" + name + "\"" + std::string(" прерван."_cp));
    ui::PUT_STRING(1, 24, std::string("Enter на этой теме - Продолжить тест"_cp) +
                              (leave_needed_to_resume(session().data_dir)
                                   ? std::string(" (с разрешения преподавателя)."_cp)
                                   : std::string("."_cp)));
  }

  // The name of the first topic of the card with a test to go on with; "" when there is none.
  std::string interrupted_topic_name() {
    const std::int16_t at = d_.TMK.NOWrecL;
    std::string name;
    for (int i = 1; name.empty() && i <= d_.TMK.NUMRECL; ++i)
      if (db::GET_RECORD(d_.TMK, i) && topic_interrupted()) name = support::trimmed(d_.qls_vars.SN.get(d_.QLS));
    if (at > 0) db::GET_RECORD(d_.TMK, at);
    return name;
  }

  std::string topic_state_file() const {
    return resume_file_name(session().data_dir, static_cast<int>(d_.PERS.HREC), d_.tmk_vars.MKC.get(d_.TMK));
  }
  // The topic under the cursor has a test its station broke off (it goes on, not anew). A test
  // whose station died once its result was stored is not one: it is only closed (below).
  std::optional<ResumeState> topic_state() const {
    std::optional<ResumeState> state = read_resume_state(topic_state_file());
    if (state && stored_already(*state)) return std::nullopt;
    return state;
  }
  bool stored_already(const ResumeState& state) const {
    return result_already_stored(state, d_.tmk_vars.MKR.get(d_.TMK), d_.tmk_vars.MKD.get(d_.TMK));
  }
  // The state of the topic's test that was stored and not closed, closed now: the student is
  // held, so no station goes on with it meanwhile.
  void close_test_stored_already() {
    const std::optional<ResumeState> state = read_resume_state(topic_state_file());
    if (state && stored_already(*state)) close_stored_test(session().data_dir, *state);
  }
  bool topic_interrupted() const { return topic_state().has_value(); }

  void draw_inactive(int t) {
    switch (t) {
      case kHeader: ui::SHOW_TBL_AT(forms().student_header, kFormsRow, kHeaderColumn); break;
      case kCredits: ui::SHOW_TBL_AT(forms().student_credits, kFormsRow, kCreditsColumn); break;
      default: show_topics(); break;
    }
  }

  void show_topics() {
    const ui::ListSettingsScope settings(kCardListSettings);
    ui::SHOW_LIST(d_.TMK, topics_.table(),
                  {.selected = colour(kHighlightColour), .normal = colour(kNormalColour)}, kTopicsList,
                  topics_current_, topics_top_);
  }

  // CALC_RESULTS, and the header shown again when it changed anything.
  void compute_and_show() {
    if (CALC_RESULTS() && table_ != kHeader)
      ui::SHOW_TBL_AT(forms().student_header, kFormsRow, kHeaderColumn);
  }

  ui::KeySet exit_keys() const {
    ui::KeySet keys{ascii::kEsc};
    if (!testing_) {
      for (std::uint8_t k : {ascii::kTab, scan::kShiftTab, scan::kF1, scan::kF2, scan::kF3, scan::kF4,
                             scan::kF7, scan::kF8, scan::kF9})
        keys.add(k);
      if (existing_) keys.add(scan::kPgUp).add(scan::kPgDn);
    }
    if (table_ == kTopics) {
      keys.add(ascii::kEnter);
      if (!testing_ && existing_) keys.add(scan::kF5).add(scan::kF6).add(scan::kAltF6).add(scan::kAltF5);
    }
    return keys;
  }

  std::uint16_t run_table(bool& changed) {
    ui::KeySet keys = exit_keys();
    std::uint16_t key = 0;
    switch (table_) {
      case kHeader: ui::EDIT_TBL(forms().student_header, keys, kFormsRow, kHeaderColumn, key, changed); break;
      case kCredits:
        // Each changed score recomputes the grades at once.
        keys.add(ascii::kEnter);
        for (;;) {
          bool entry_changed = false;
          ui::EDIT_TBL(forms().student_credits, keys, kFormsRow, kCreditsColumn, key, entry_changed);
          if (entry_changed) {
            changed = true;
            compute_and_show();
          }
          if (key != ascii::kEnter) break;
        }
        break;
      default: {
        const ui::ListSettingsScope settings(kCardListSettings);
        ui::CHOOSE_LIST(d_.TMK, topics_.table(), keys,
                        {.selected = colour(kHighlightColour), .normal = colour(kNormalColour)}, kTopicsList,
                        topics_current_, topics_top_, key);
        break;
      }
    }
    return key;
  }

  // The key's action; false when the card is left.
  bool act(std::uint16_t key) {
    switch (key) {
      case ascii::kTab: return switch_table(table_ % kTables + 1);
      case scan::kShiftTab: return switch_table((table_ + kTables - 2) % kTables + 1);
      case scan::kF1: help::HELP("карточка студента"_cp); return true;
      case scan::kF2: return !store();
      case scan::kF3: store_and_start_new(); return true;
      case scan::kF4: choose_subject(); return true;
      case scan::kF7: return load();
      case scan::kF8: blank(); return true;
      case ascii::kEsc:
      case scan::kF9: return !may_leave();
      case scan::kPgUp:
      case scan::kPgDn: return turn_page(key);
      case ascii::kEnter: test_topic(); return true;
      case scan::kF5: view_protocol(); return true;
      case scan::kF6: annul(); return true;
      case scan::kAltF6: enter_result(); return true;
      case scan::kAltF5: give_leave(); return true;
      default: return true;
    }
  }

  // The topics' rows drawn afresh at the next run of their table (their values changed, or
  // the screen under them was given back).
  void redraw_topics() { topics_current_ = static_cast<std::int16_t>(-std::abs(topics_current_)); }

  bool switch_table(int next) {
    table_ = next;
    draw();
    return true;
  }

  // The card's record as a value: its header and credit forms are bound to the "PERS" buffer
  // (the form toolkit edits a file's buffer, and the grades are computed there), so while the
  // card is open its edited values are there, and they leave it as an image for the store.
  db::RecordImage record() const { return db::RecordImage(d_.PERS); }

  // put_pers, and on success the protocols its changes made obsolete erased.
  bool store() {
    if (!put_pers(p_, existing_ ? kRewriteStudent : kAppendStudent, read_, record())) return false;
    owed_.erase_all();
    return true;
  }

  bool topic_chosen() const { return d_.TMK.NUMRECL > 0 && topics_current_ > 0; }
  bool topic_has_date() const { return topic_chosen() && d_.tmk_vars.MKD.get(d_.TMK) != 0; }

  void store_and_start_new() {
    if (d_.PERS.NUMRECL >= STUDENT_LIMIT()) return ui::WARNING_BOX("НЕЛЬЗЯ БОЛЬШЕ ПЕРСОНАЛА"_cp);
    if (!store()) return;
    existing_ = false;
    load();
  }

  void choose_subject() {
    ui::LoadedTable line;
    if (!line.load_list(kSubjectTemplate)) return;
    const int before = d_.pers_vars.PCK.get(d_.PERS);
    std::int16_t current = 0, top = 0;
    std::uint16_t key = 0;
    const ui::ListSettingsScope settings(kCardListSettings);
    ui::CHOOSE_LIST(d_.KAT, line.table(), ui::KeySet{ascii::kEnter, ascii::kEsc},
                    {.selected = colour(kHighlightColour), .normal = colour(kNormalColour)}, kSubjectsList,
                    current, top, key);
    if (key == ascii::kEnter && d_.KAT.NUMRECL > 0) {
      db::SET_CC(d_.PERS);
      // The topics' results are read again from the record: changes to them are given up.
      owed_.clear();
      GET_PERS(p_, kKeptStudent, read_);
      if (d_.pers_vars.PCK.get(d_.PERS) != before) changed_ = true;
    } else {
      db::GET_LINKED(d_.PERS);
    }
    topics_current_ = topics_top_ = 0;
    draw();
  }

  void blank() {
    owed_.clear();
    GET_PERS(p_, kBlankStudent, read_);
    changed_ = true;
    topics_current_ = topics_top_ = 0;
    draw();
  }

  // Esc, F9: an unchanged card is left; a changed one is stored at once at a testing station,
  // after the question in manager mode.
  bool may_leave() {
    if (!changed_) return true;
    if (testing_) return store();
    switch (ui::CONFIRM_SAVE()) {
      case 1: return store();
      case -1:
        owed_.clear();
        return true;
      default: return false;
    }
  }

  // PgUp, PgDn: false only when the card cannot open on the next student.
  bool turn_page(std::uint16_t key) {
    if (changed_) {
      const int answer = ui::CONFIRM_SAVE();
      if (answer == 0 || (answer == 1 && !store())) return true;
    }
    const int next = key == scan::kPgUp ? p_ - 1 : p_ + 1;
    if (next < 1 || next > d_.PERS.filtered_count()) {
      chirp();
      return true;
    }
    p_ = next;
    return load();
  }

  // Enter on a topic: its test, the result stored with today's date before the test shows it.
  void test_topic() {
    if (!topic_chosen()) return ui::BEEP_ERROR();
    if (testing_ && !topic_still_offered()) return;
    close_test_stored_already();
    // A test its station broke off goes on whatever the retakes: it was allowed when it began.
    if (!topic_interrupted() &&
        retake_refused(testing_, d_.kat_vars.KPER.get(d_.KAT), d_.tmk_vars.MKD.get(d_.TMK),
                       d_.tmk_vars.MKH.get(d_.TMK)))
      return ui::WARNING_BOX("Эта тема уже сдана. Пересдача - с разрешения администратора"_cp);
    std::int16_t result = -1;
    bool grades_changed = false;
    {
      ui::PUSH_SCREEN();
      const ui::SettingScope key_bar(ui::toolkit().KEY_BAR_TEXT);
      TAKE_TEST(static_cast<std::uint16_t>(d_.PERS.HREC), d_.QLS.NOWrecL,
                static_cast<std::uint16_t>(d_.tmk_vars.MKQ.get(d_.TMK)), result,
                [&](std::int16_t r) { grades_changed = store_test_result(r); });
      ui::POP_SCREEN();
    }
    redraw_topics();
    if (testing_) draw();  // the line of a test broken off, gone or still there
    if (grades_changed && table_ != kHeader) ui::SHOW_TBL_AT(forms().student_header, kFormsRow, kHeaderColumn);
  }

  // A test's result into the card, its grades computed; at a testing station the card is
  // stored at once (on the disk when the store returns; a refused store is said, and the card
  // keeps the result for the next). Whether the grades changed.
  bool store_test_result(std::int16_t result) {
    if (!store_topic_result(result)) return false;
    // A retake's protocol takes the place of the stored result's with the store; a first
    // test wrote its own, over one an earlier change of this card made obsolete.
    const std::string protocol = topic_protocol_file();
    const std::string pending = pending_protocol_file_name(protocol);
    if (support::FILE_EXISTS(pending))
      owed_.replace(pending, protocol);
    else
      owed_.keep(protocol);
    changed_ = true;
    const bool grades_changed = CALC_RESULTS();
    if (testing_ && store()) changed_ = false;
    return grades_changed;
  }

  // A testing station keeps its card open while the manager works: before a test the subject
  // and its topics are read afresh from the files, and the topic under the cursor is tested
  // only while the subject still has it and it is still the same topic (a deleted topic's
  // code passes to the next one installed). Otherwise the student is told, and the card shows
  // the subject as it is now.
  bool topic_still_offered() {
    const int code = d_.tmk_vars.MKC.get(d_.TMK);
    const std::string name = support::trimmed(d_.qls_vars.SN.get(d_.QLS));
    const std::string file = d_.qls_vars.SFN.get(d_.QLS);
    db::reread_list(d_.QLS);
    db::reread_list(d_.KAT);
    const bool loaded = GET_PERS(p_, kKeptStudent, read_);
    for (int i = 1; loaded && i <= d_.TMK.NUMRECL; ++i) {
      if (!db::GET_RECORD(d_.TMK, i) || d_.tmk_vars.MKC.get(d_.TMK) != code) continue;
      if (support::trimmed(d_.qls_vars.SN.get(d_.QLS)) != name || d_.qls_vars.SFN.get(d_.QLS) != file) break;
      topics_current_ = static_cast<std::int16_t>(-i);  // drawn afresh: the list may have changed
      return true;
    }
    ui::WARNING_BOX(std::string("Тема "_cp) + "\"" + name + "\"" +
                    std::string(" удалена из предмета. Список тем обновлен."_cp));
    topics_current_ = topics_top_ = 0;
    compute_and_show();
    draw();
    return false;
  }

  // Alt-F5: the teacher's leave for the student to go on with the test his station broke off.
  void give_leave() {
    if (!topic_chosen() || !topic_interrupted()) return ui::BEEP_ERROR();
    const std::string name = "\"" + support::trimmed(d_.qls_vars.SN.get(d_.QLS)) + "\"";
    if (!give_leave_to_resume(session().data_dir, static_cast<int>(d_.PERS.HREC), d_.tmk_vars.MKC.get(d_.TMK)))
      return ui::WARNING_BOX(std::string("Разрешение не записано: тест по теме "_cp) + name +
                             std::string(" уже не прерван, или файл его состояния не записывается."_cp));
    ui::PUSH_SCREEN();
    ui::MESSAGE_BOX(0, 0, colour(kTitleColour), "",
                    std::string("Студенту разрешено продолжить тест по теме "_cp) + name +
                        std::string("./Нажмите любую клавишу."_cp));
    ui::WAIT_ANY_KEY();
    ui::POP_SCREEN();
  }

  void view_protocol() {
    if (topic_chosen() && d_.QLS.NOWrecL != 0) {
      if (const std::optional<ResumeState> state = topic_state()) return view_unfinished(*state);
    }
    if (!topic_has_date() || d_.QLS.NOWrecL == 0) return ui::BEEP_ERROR();
    const std::string file = topic_protocol_file();
    // A result entered by hand over the test: its protocol no longer stands for it.
    if (owed_.owed(file)) return ui::BEEP_ERROR();
    VIEW_PROTOCOL(owed_.shown(file));
  }

  // The protocol of a test its station broke off, as far as it goes, marked as unfinished.
  void view_unfinished(const ResumeState& state) {
    VIEW_PROTOCOL(unfinished_protocol_name(session().data_dir, state), unfinished_protocol_note(state));
  }

  // A result annulled or entered by hand over a test broken off: that test goes too, with the
  // card's store (its state and the protocol it was writing), so that it never goes on over
  // the teacher's result.
  void drop_interrupted_test() {
    const std::optional<ResumeState> state = topic_state();
    if (!state) return;
    owed_.add(topic_state_file());
    owed_.add(unfinished_protocol_name(session().data_dir, *state));
  }

  void annul() {
    if (!topic_has_date()) return ui::BEEP_ERROR();
    const std::string file = topic_protocol_file();
    if (!annul_result(support::trimmed(d_.qls_vars.SN.get(d_.QLS)))) return;
    owed_.add(file);
    drop_interrupted_test();
    redraw_topics();
    compute_and_show();
    changed_ = true;
  }

  void enter_result() {
    if (!topic_chosen()) return ui::BEEP_ERROR();
    const bool tested = topic_has_date();
    const std::string file = topic_protocol_file();
    if (!manual_result()) return;
    if (tested) owed_.add(file);
    drop_interrupted_test();
    redraw_topics();
    compute_and_show();
    changed_ = true;
  }

  Databases& d_ = databases();
  int& p_;
  // The student's record as the card read it, or last stored it: from its opening to its store.
  CardRead read_;
  bool existing_;
  bool testing_;
  int table_;
  bool changed_ = false;
  ProtocolsOwed owed_;
  std::int16_t topics_current_ = 0, topics_top_ = 0;
  ui::LoadedTable topics_;
  bool ready_;
  GivenZerosShown zeros_{topics_.table(), forms().student_header};
};

}  // namespace

void student_card(int& position, bool existing, bool testing) {
  StudentCard card(position, existing, testing);
  card.run();
}

}  // namespace app
