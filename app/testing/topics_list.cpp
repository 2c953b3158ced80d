#include "app/testing/topics_list.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/colours.h"
#include "app/databases.h"
#include "app/recalculation_hook.h"
#include "app/session.h"
#include "app/testing/add_topic.h"
#include "app/testing/bank_install.h"
#include "app/testing/exam.h"
#include "app/testing/printed_materials.h"
#include "app/testing/topic_bank_export.h"
#include "app/testing/topic_check.h"
#include "app/testing/topic_record.h"
#include "app/topic_hooks.h"
#include "app/topic_references.h"
#include "db/index.h"
#include "db/records.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/numbers.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/draw.h"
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

// The number, a point and a blank before the topic's name.
constexpr std::string_view kTemplate = ".  #SN                           ║ #sfn    ║ $SQ      #SMQ   #SMP"_cp;
constexpr std::uint8_t kBarColour = 0x01;
constexpr std::int16_t kListRow = 3, kListRows = 18;
constexpr int kOrders = 3;

class TopicsList {
 public:
  TopicsList() : d_(databases()), s_(session()), header_("Тема/Файл/Впр/Вр.1впр/min %"_cp) {}

  void run() {
    if (!template_.load_list(kTemplate)) return;
    // Position numbers, no typed search, the highlight gone when the list ends.
    const ui::ListSettingsScope settings({});
    draw_screen();
    for (;;) {
      std::uint16_t key = 0;
      const ColourSet& c = s_.colours;
      ui::CHOOSE_LIST(d_.QLS, list(), kExitKeys,
                      {.selected = c.entry(kHighlightColour), .normal = c.entry(kNormalColour)}, layout(),
                      current_, top_, key);
      if (key_done(key)) return;
    }
  }

 private:
  inline static const ui::KeySet kExitKeys{ascii::kEnter, ascii::kEsc, scan::kF1,   scan::kF2,   scan::kF3,
                                           scan::kF4,     scan::kF5,   scan::kF6,   scan::kF7,
                                           scan::kF8,     scan::kF9,   scan::kLeft, scan::kRight,
                                           scan::kAltF6,  scan::kAltF7};

  db::TBL& list() { return template_.table(); }
  ui::ListLayout layout() const { return {.max_rows = kListRows, .y = kListRow, .header = header_}; }
  platform::TextScreen& screen() { return platform::current().screen; }
  bool has_current() const { return d_.QLS.NUMRECL > 0 && current_ >= 1 && current_ <= d_.QLS.NUMRECL; }

  // The whole screen anew; the list draws itself at the next call.
  void draw_screen() {
    platform::TextScreen& s = screen();
    ui::FULL_WINDOW();
    s.text_attr = kScreenColour;
    s.clrscr();
    s.gotoxy(1, 1);
    ui::WRITE_CENTERED(support::SPACED_TEXT("Список установленных тем:"_cp) +
                       support::LONG_STR(d_.QLS.NUMRECL));
    s.gotoxy(1, 24);
    ui::WRITE_CENTERED("Влево,вправо- сменить порядок. Enter- редактирование записи."_cp);
    ui::toolkit().KEY_BAR_TEXT = std::string("Помощь/Анализ/Добав./Опрос/Установ/Печать/ПровВсе/Удалить/Выход"_cp);
    redraw_list();
  }
  void redraw_list() { current_ = static_cast<std::int16_t>(-std::abs(current_)); }
  void go_to(int position) {
    current_ = static_cast<std::int16_t>(-std::clamp(position, 0, int{d_.QLS.NUMRECL}));
  }

  // A view of the QLS buffer, not a copy: load the record before using it, and write it afterwards
  // to keep what the check sets.
  TopicRecord topic() { return TopicRecord(d_.QLS, d_.qls_vars); }

  // The list position of the topic of this code (its record number), 0 when it is not listed.
  int position_of(std::uint32_t code) const {
    const std::uint16_t* list = d_.QLS.LISTMAP;
    const std::uint16_t* end = list + d_.QLS.NUMRECL;
    const std::uint16_t* at = std::find(list, end, code);
    return at == end ? 0 : static_cast<int>(at - list) + 1;
  }

  // Acts on the key that ended the list; true when the list is left.
  bool key_done(std::uint16_t key) {
    switch (key) {
      case ascii::kEnter:
        if (has_current()) edit_row();
        break;
      case scan::kF1: help::HELP("список тем"_cp); break;
      case scan::kF2:
        if (has_current()) {
          show_topic_analysis(current_);
          draw_screen();
        }
        break;
      case scan::kF3: add_topic(); break;
      case scan::kF4:
        if (has_current()) trial_run();
        break;
      case scan::kF5:
        if (has_current()) install();
        break;
      case scan::kF6:
        if (has_current()) {
          PRINT_TEST_MATERIALS(current_);
          draw_screen();
        }
        break;
      case scan::kAltF6:  // beside the printing: the topic written out as a bank
        if (has_current()) export_bank();
        break;
      case scan::kF7: check_all(); break;
      case scan::kAltF7:
        if (has_current()) {
          regrade_topic(current_);
          draw_screen();
        }
        break;
      case scan::kF8:
        if (has_current()) delete_topic();
        break;
      case scan::kLeft:
      case scan::kRight: switch_order(key == scan::kRight ? 1 : kOrders - 1); break;
      case ascii::kEsc:
      case scan::kF9: leave(); return true;
      default: break;
    }
    return false;
  }

  // Enter: the row's fields edited where they stand. A new file name is checked first, and a
  // file with errors keeps the teacher in the row until it is mended or Esc drops the edit.
  void edit_row() {
    platform::TextScreen& s = screen();
    ui::CLEAR_FROM_ROW(kBarColour, 24);
    s.text_attr = kScreenColour;
    s.gotoxy(1, 25);
    ui::WRITE_CENTERED("Enter - подтверждение; Esc - отказ"_cp);
    const ColourSet& c = s_.colours;
    const ui::ListWindow w = ui::LIST_WINDOW(d_.QLS, list(), layout());
    const int row = w.y1 + current_ - top_ - 1;
    for (int x = 1; x <= platform::TextScreen::kColumns; ++x)
      if (s.attr_at(x, row) == c.entry(kHighlightColour)) s.put_attr(x, row, c.entry(kNormalColour));

    db::GET_RECORD(d_.QLS, current_);
    const std::string file_before = file_name_as_kept(d_.qls_vars.SFN.get(d_.QLS));
    const ui::KeySet keys{ascii::kEnter, ascii::kEsc, scan::kUp, scan::kDown};
    bool changed = false;
    std::uint16_t key = 0;
    for (;;) {
      bool now_changed = false;
      s.set_window(w.x1, w.y1, w.x2, w.y2);
      ui::EDIT_TBL(list(), keys, static_cast<std::uint8_t>(current_ - top_),
                   static_cast<std::uint8_t>(w.number_width + 1), key, now_changed);
      ui::FULL_WINDOW();
      changed = changed || now_changed;
      const std::string file = file_name_as_kept(d_.qls_vars.SFN.get(d_.QLS));
      d_.qls_vars.SFN.put(d_.QLS, file);
      if (key == ascii::kEsc) {
        db::GET_RECORD(d_.QLS, current_);  // the record as it is on disk
        break;
      }
      if (!changed && file == file_before) break;
      if (file != file_before) {
        TopicRecord t = topic();
        if (!BRING_BANK_IN(t) || !CHECK_TOPIC_FILE(t)) continue;
        s_.recalculation = true;
      }
      if (db::PUTC_RECORD(d_.QLS)) current_ = static_cast<std::int16_t>(d_.QLS.NOWrecL);
      break;
    }
    if (key == scan::kDown) current_ = static_cast<std::int16_t>(std::min<int>(current_ + 1, d_.QLS.NUMRECL));
    if (key == scan::kUp) current_ = static_cast<std::int16_t>(std::max(current_ - 1, 1));
    draw_screen();
  }

  void add_topic() {
    if (d_.QLS.NUMRECL >= kMaxTopics) {
      ui::WARNING_BOX("БОЛЬШЕ ТЕМ НЕЛЬЗЯ"_cp);
      return;
    }
    if (ADD_TOPIC()) go_to(d_.QLS.NOWrecL);
    ui::CLEAR_FROM_ROW(kScreenColour, 20);
    draw_screen();
  }

  void trial_run() {
    db::GET_RECORD(d_.QLS, current_);
    // A negative count is raised to 0 before the cast, which would otherwise turn -1 into 65535.
    const auto questions = static_cast<std::uint16_t>(std::max(0, d_.qls_vars.SQ.get(d_.QLS)));
    std::int16_t result = 0;
    TAKE_TEST(0, static_cast<std::uint16_t>(current_), questions, result);
    draw_screen();
  }

  // Alt-F6: the current topic written out as a bank.
  void export_bank() {
    db::GET_RECORD(d_.QLS, current_);
    EXPORT_TOPIC_BANK(topic());
    draw_screen();
  }

  // F5: the current topic's file checked again and its count written; a bank put in its
  // place is brought in first, and nothing is written when the teacher declines it.
  void install() {
    db::GET_RECORD(d_.QLS, current_);
    TopicRecord t = topic();
    if (!BRING_BANK_IN(t)) return;
    if (CHECK_TOPIC_FILE(t)) ui::BEEP_DONE();
    if (db::PUTC_RECORD(d_.QLS)) go_to(d_.QLS.NOWrecL);
  }

  // F7: every topic in list order; the check stops after a topic whose error box was closed
  // with Esc. Writing a count may move a topic in the order by counts, so the topics are
  // taken by their record codes, as the list held them at the start.
  void check_all() {
    ui::MESSAGE_BOX(
        1, 0, s_.colours.entry(kTitleColour), "",
        std::string("Проверка файла "_cp) + ui::path_in_box(s_.data_dir) + std::string(kShownFileChars, ' '));
    const std::vector<std::uint16_t> codes(d_.QLS.LISTMAP, d_.QLS.LISTMAP + d_.QLS.NUMRECL);
    for (const std::uint16_t code : codes) {
      const int at = position_of(code);
      if (at == 0 || !db::GET_RECORD(d_.QLS, at)) continue;
      TopicRecord t = topic();
      const TopicCheck result = check_topic_file(t);
      db::PUTC_RECORD(d_.QLS);
      if (!result.clean && result.closing_key == ascii::kEsc) break;
    }
    draw_screen();
  }

  // F8: the topic's code is freed for the next topic installed, so what names the code goes
  // first (release_topic_references); the question file stays.
  void delete_topic() {
    db::GET_RECORD(d_.QLS, current_);
    if (!ui::CONFIRM_DELETE(std::string("тему "_cp) + support::trimmed(d_.qls_vars.SN.get(d_.QLS)))) return;
    const std::uint32_t code = d_.QLS.HREC;
    const bool released = release_topic_references(static_cast<int>(code));
    // The work on subjects and students read other topics: the topic is found again by its code.
    const int position = position_of(code);
    if (!released || position == 0 || !db::GET_RECORD(d_.QLS, position) || !db::DELETEC_RECORD(d_.QLS)) {
      s_.recalculation = true;  // subjects may have lost the topic
      draw_screen();
      return;
    }
    current_ = static_cast<std::int16_t>(position);
    go_to(std::min<int>(current_, d_.QLS.NUMRECL));
    ui::CLEAR_FROM_ROW(kScreenColour, 3);
    s_.recalculation = true;
    draw_screen();
  }

  // step 1: the next order, kOrders - 1: the previous one.
  void switch_order(int step) {
    order_ = (order_ + step) % kOrders;
    if (order_ == 0) db::USE_MAIN_INDEX(d_.QLS);
    if (order_ == 1) db::USE_INDEX(d_.QLS, d_.qls_by_file);
    if (order_ == 2) db::USE_INDEX(d_.QLS, d_.qls_by_questions);
    // Read after the index switch, since the same topic has another position in each order.
    go_to(d_.QLS.NOWrecL);
  }

  void leave() {
    platform::TextScreen& s = screen();
    s.text_attr = ui::kPlainColour;
    s.clrscr();
    template_.release();
    db::USE_MAIN_INDEX(d_.QLS);
    run_recalculation();
  }

  Databases& d_;
  Session& s_;
  std::string header_;
  ui::LoadedTable template_;
  // current_ is a position counted from 1; negative asks CHOOSE_LIST to redraw with that topic
  // selected, 0 means none.
  std::int16_t current_ = 0, top_ = 0;
  int order_ = 0;  // 0 by name, 1 by file name, 2 by question count
};

}  // namespace

void TOPICS_LIST() {
  TopicsList list;
  list.run();
}

}  // namespace app
