#include "app/records/subjects/subject_card.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/colours.h"
#include "app/databases.h"
#include "app/forms.h"
#include "app/records/records_state.h"
#include "app/records/subjects/subject_load.h"
#include "app/records/subjects/subject_topics.h"
#include "app/records/subjects/subject_weights.h"
#include "app/session.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/numbers.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/draw.h"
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

enum Table { kHeader = 1, kAvailable = 2, kAssigned = 3, kCredits = 4 };
constexpr int kTables = 4;

constexpr std::string_view kAvailableTemplate = " 25_SN                     #SQ";
// The weight is all a user edits in the row; the question count is shown.
constexpr std::string_view kAssignedTemplate = " 25~SN                     #MKH $MKQ";

// The topic lists show no position numbers; typing finds an available topic.
constexpr ui::ListSettings kListSettings{.number_column = false, .search_mode = true};
constexpr std::int16_t kListRows = 8, kListRow = 13;
constexpr std::uint8_t kListWindowBottom = 23;
constexpr std::int16_t kAvailableColumn = 1, kAssignedColumn = 36;
constexpr ui::ListLayout kAvailableList{
    .max_rows = kListRows, .y = kListRow, .x = kAvailableColumn, .header = "Название/Вопр"_cp};
constexpr ui::ListLayout kAssignedList{
    .max_rows = kListRows, .y = kListRow, .x = kAssignedColumn, .header = "Название/Вес/Вопр"_cp};
constexpr std::uint8_t kTitleRow = 12, kAvailableTitleColumn = 5, kAssignedTitleColumn = 41;
constexpr std::uint8_t kCreditsRow = 3, kCreditsColumn = 52, kCreditsCaptionRow = 2;
constexpr int kCreditsCaptionWidth = 28;

class SubjectCard {
 public:
  SubjectCard(int& position, SubjectCardMode mode)
      : p_(position),
        m_(mode),
        templates_(available_.load_list(kAvailableTemplate) && assigned_.load_list(kAssignedTemplate)),
        checks_(forms().subject_credits, assigned_.table()) {}
  SubjectCard(const SubjectCard&) = delete;
  SubjectCard& operator=(const SubjectCard&) = delete;

  void run() {
    if (!templates_) return;
    load();
    for (;;) {
      set_key_bar();
      bool changed = false;
      const std::uint16_t key = run_table(changed);
      if (changed) mark_changed();
      draw_credits_caption();
      if (!act(key)) return;
    }
  }

 private:
  static std::uint8_t colour(int entry) { return session().colours.entry(entry); }
  static platform::TextScreen& screen() { return platform::current().screen; }

  // Step 1: the subject (again), the lists from their start, then everything drawn.
  void load() {
    GET_KAT(p_, m_ == kExistingSubjectCard ? kLoadSubject : kBlankSubject);
    changed_ = false;
    available_current_ = available_top_ = assigned_current_ = assigned_top_ = 0;
    draw();
    if (!records_state().subject_load.lost_topics.empty()) ui::WARNING_BOX(lost_topics_warning());
  }

  void mark_changed() {
    changed_ = true;
    records_state().subject_load.changed = true;
  }

  void draw() {
    platform::TextScreen& s = screen();
    ui::FULL_WINDOW();
    s.text_attr = kScreenColour;
    s.clrscr();
    ui::PUT_STRING(1, 24, "Tab - переключение таблиц; PgUp,PgDn - листание."_cp);
    for (int t = 1; t <= kTables; ++t)
      if (t != table_) draw_inactive(t);
    draw_titles();
    draw_credits_caption();
  }

  void draw_inactive(int t) {
    switch (t) {
      case kHeader: ui::SHOW_TBL_AT(forms().subject_header, 1, 1); break;
      case kAvailable: show_available(); break;
      case kAssigned: show_assigned(); break;
      case kCredits: ui::SHOW_TBL_AT(forms().subject_credits, kCreditsRow, kCreditsColumn); break;
      default: break;
    }
  }

  void show_available() {
    const ui::ListSettingsScope settings(kListSettings);
    clear_list_window(kAvailableColumn, kAssignedColumn - 1);
    ui::SHOW_LIST(d_.QLS, available_.table(),
                  {.selected = colour(kHighlightColour), .normal = colour(kNormalColour)}, kAvailableList,
                  available_current_, available_top_);
  }

  void show_assigned() {
    const ui::ListSettingsScope settings(kListSettings);
    clear_list_window(kAssignedColumn, platform::TextScreen::kColumns);
    ui::SHOW_LIST(d_.TMK, assigned_.table(),
                  {.selected = colour(kHighlightColour), .normal = colour(kNormalColour)}, kAssignedList,
                  assigned_current_, assigned_top_);
    draw_titles();
  }

  // A list's window under its title: a list that has lost rows leaves no border behind.
  static void clear_list_window(int from_column, int to_column) {
    ui::CLEAR_RECT(kScreenColour, kListRow, static_cast<std::uint8_t>(from_column), kListWindowBottom,
                   static_cast<std::uint8_t>(to_column));
  }

  void draw_titles() {
    write_title(kAvailableTitleColumn, "Возможные темы :"_cp, d_.QLS.NUMRECL);
    write_title(kAssignedTitleColumn, "Назначенные темы :"_cp, d_.TMK.NUMRECL);
  }

  static void write_title(std::uint8_t column, std::string_view title, int count) {
    const ui::SettingScope<std::uint8_t> screen_colour(screen().text_attr, kScreenColour);
    // The blank after the count covers a digit a longer count left.
    ui::PUT_STRING(column, kTitleRow, std::string(title) + support::LONG_STR(count) + " ");
  }

  static void draw_credits_caption() {
    const ui::SettingScope<std::uint8_t> screen_colour(screen().text_attr, kScreenColour);
    std::string caption = support::CENTER_TEXT(
        std::string("Зачеты :"_cp) + support::LONG_STR(credits_in_use()), kCreditsCaptionWidth);
    support::FIT_RIGHT(caption, kCreditsCaptionWidth);  // over what the last count left
    ui::PUT_STRING(kCreditsColumn, kCreditsCaptionRow, caption);
  }

  void set_key_bar() const {
    ui::toolkit().KEY_BAR_TEXT = table_ == kAssigned
                                     ? "Помощь/Запись/ЗапНов/4/5/Удалить/Восстан/Очистка/Выход"_cp
                                     : "Помощь/Запись/ЗапНов/4/5/6/Восстан/Очистка/Выход"_cp;
  }

  ui::KeySet exit_keys() const {
    ui::KeySet keys{ascii::kTab, scan::kShiftTab, ascii::kEsc, scan::kF1, scan::kF2,
                    scan::kF3,   scan::kF7,       scan::kF8,   scan::kF9};
    if (m_ == kExistingSubjectCard) {
      if (p_ > 1) keys.add(scan::kPgUp);
      if (p_ < subject_count()) keys.add(scan::kPgDn);
    }
    if (table_ == kAvailable) keys.add(ascii::kEnter);
    if (table_ == kAssigned) keys.add(scan::kF6);
    return keys;
  }

  std::uint16_t run_table(bool& changed) {
    const ui::KeySet keys = exit_keys();
    std::uint16_t key = 0;
    switch (table_) {
      case kHeader: ui::EDIT_TBL(forms().subject_header, keys, 1, 1, key, changed); break;
      case kAvailable: {
        const ui::ListSettingsScope settings(kListSettings);
        ui::CHOOSE_LIST(d_.QLS, available_.table(), keys,
                        {.selected = colour(kHighlightColour), .normal = colour(kNormalColour)},
                        kAvailableList, available_current_, available_top_, key);
        break;
      }
      case kAssigned: {
        const ui::ListSettingsScope settings(kListSettings);
        ui::EDIT_LIST(
            d_.TMK, assigned_.table(), keys,
            {.active = colour(kActiveColour), .field = colour(kFrameColour), .normal = colour(kNormalColour)},
            kAssignedList, assigned_current_, assigned_top_, key, changed);
        break;
      }
      default: ui::EDIT_TBL(forms().subject_credits, keys, kCreditsRow, kCreditsColumn, key, changed); break;
    }
    return key;
  }

  // The key's action; false when the card is left.
  bool act(std::uint16_t key) {
    switch (key) {
      case ascii::kTab: table_ = table_ % kTables + 1; return true;
      case scan::kShiftTab: table_ = (table_ + kTables - 2) % kTables + 1; return true;
      case scan::kF1: help::HELP("предметов"_cp); return true;
      case scan::kF2: return !save();
      case scan::kF3: save_and_start_new(); return true;
      case scan::kF7: load(); return true;
      case scan::kF8: blank(); return true;
      case ascii::kEsc:
      case scan::kF9: return !may_leave();
      case scan::kPgUp:
      case scan::kPgDn: turn_page(key); return true;
      case ascii::kEnter: assign(); return true;
      case scan::kF6: remove(); return true;
      default: return true;
    }
  }

  // PUT_KAT: a new card's subject appended, an existing one's rewritten.
  bool save() { return PUT_KAT(p_, m_ == kExistingSubjectCard ? kRewriteSubject : kAppendSubject); }

  void save_and_start_new() {
    if (subject_count() >= kMaxSubjects) {
      ui::WARNING_BOX("НЕЛЬЗЯ БОЛЬШЕ КАТЕГОРИЙ"_cp);
      return;
    }
    if (!save()) return;
    m_ = kNewSubjectCard;
    load();
  }

  void blank() {
    CLEAR_KAT();
    mark_changed();
    available_current_ = available_top_ = assigned_current_ = assigned_top_ = 0;
    draw();
  }

  // Esc, F9: an unchanged card is left; a changed one after the question.
  bool may_leave() {
    if (!changed_) return true;
    switch (ui::CONFIRM_SAVE()) {
      case 1: return save();
      case -1: return true;
      default: return false;
    }
  }

  void turn_page(std::uint16_t key) {
    if (changed_) {
      const int answer = ui::CONFIRM_SAVE();
      if (answer == 0 || (answer == 1 && !save())) return;
    }
    p_ = key == scan::kPgUp ? std::max(1, p_ - 1) : std::min(subject_count(), p_ + 1);
    m_ = kExistingSubjectCard;
    load();
  }

  void assign() {
    const TopicAssignment a = assign_topic(available_current_);
    if (a.refusal == TopicRefusal::no_topics) return ui::BEEP_ERROR();
    if (a.refusal != TopicRefusal::none) return ui::WARNING_BOX(refusal_text(a));
    show_assigned();
    available_current_ = static_cast<std::int16_t>(std::min<int>(available_current_ + 1, d_.QLS.NUMRECL));
    mark_changed();
  }

  void remove() {
    if (!remove_topic(assigned_current_)) return ui::BEEP_ERROR();
    assigned_current_ = static_cast<std::int16_t>(std::min<int>(assigned_current_, d_.TMK.NUMRECL));
    show_assigned();
    mark_changed();
  }

  Databases& d_ = databases();
  int& p_;
  SubjectCardMode m_;
  int table_ = kHeader;
  bool changed_ = false;  // the card's own mark: a save is offered on leaving
  std::int16_t available_current_ = 0, available_top_ = 0;
  std::int16_t assigned_current_ = 0, assigned_top_ = 0;
  ui::LoadedTable available_, assigned_;
  bool templates_;
  WeightChecks checks_;
};

}  // namespace

void subject_card(int& position, SubjectCardMode mode) {
  SubjectCard card(position, mode);
  card.run();
}

}  // namespace app
