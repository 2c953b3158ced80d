#include "app/records/results/analysis_screen.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/colours.h"
#include "app/databases.h"
#include "app/forms.h"
#include "app/records/results/analysis_table.h"
#include "app/records/results/analysis_text.h"
#include "app/records/results/topic_analysis.h"
#include "app/records/subjects/subject_choice.h"
#include "app/session.h"
#include "app/testing/form_dialogue.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/numbers.h"
#include "support/print.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/csv_output.h"
#include "ui/draw.h"
#include "ui/key_bar.h"
#include "ui/keyboard.h"
#include "ui/loaded_table.h"
#include "ui/print_output.h"
#include "ui/screen_state.h"
#include "ui/setting_scope.h"
#include "ui/toolkit.h"

namespace app {
namespace {

namespace scan = platform::scan;
namespace ascii = platform::ascii;

constexpr int kTitleRow = 1, kStudentsRow = 2, kSummaryRow = 3;
constexpr int kHistogramTop = 4, kHistogramX = 6;
constexpr int kHeaderRow = kHistogramTop + kHistogramRows + 2;  // under the bins' labels
constexpr int kTableTop = kHeaderRow + 1, kTableRows = 10;  // two rows under it for the variants
constexpr int kVariantsRow = kTableTop + kTableRows, kHintRow = 24;
constexpr std::uint8_t kFormRow = 5, kFormColumn = 5;
constexpr std::uint8_t kPrintTimeOut = 3;

// The pictures' colours on a colour display and on a monochrome one.
struct PictureColours {
  std::uint8_t right, incomplete, wrong, histogram, look, text;
};
PictureColours picture_colours() {
  if (display_of(ui::toolkit().adapter) == Display::monochrome) return {0x0F, 0x07, 0x07, 0x0F, 0x0F, 0x07};
  return {0x0A, 0x0E, 0x0C, 0x0B, 0x0C, 0x07};
}

class AnalysisScreen {
 public:
  explicit AnalysisScreen(int position) : position_(position), s_(session()) {}

  void run() {
    analyse();
    for (;;) {
      draw();
      std::uint8_t ch = 0, key = 0;
      bool extended = false;
      ui::GET_KEY(ch, key, extended);
      if (!key_done(key, extended)) return;
    }
  }

 private:
  inline static const ui::KeySet kBarKeys{scan::kF1, scan::kF4, scan::kF5, scan::kF6, scan::kF7, scan::kF9};

  platform::TextScreen& screen() { return platform::current().screen; }
  const std::vector<QuestionFigures>& questions() const { return analysis_.figures.questions; }
  int count() const { return static_cast<int>(questions().size()); }

  void analyse() {
    analysis_ = ANALYSE_TOPIC(position_, subject_);
    current_ = 0;
    top_ = 0;
  }

  void put(int row, int x, std::string_view text, std::uint8_t colour) {
    screen().put_text(x, row, support::fitted_right(text, platform::TextScreen::kColumns - x + 1), colour);
  }

  void draw() {
    platform::TextScreen& s = screen();
    const PictureColours c = picture_colours();
    ui::FULL_WINDOW();
    s.text_attr = kScreenColour;
    s.clrscr();
    s.gotoxy(1, kTitleRow);
    ui::WRITE_CENTERED(analysis_title(analysis_));
    std::string whose = analysis_students(analysis_);
    if (const std::string u = analysis_unchecked(analysis_); !u.empty()) whose += ". " + u;
    put(kStudentsRow, 1, whose, c.text);
    put(kSummaryRow, 1, analysis_summary(analysis_.figures), kScreenColour);

    const std::vector<std::string> picture = histogram_picture(analysis_.figures);
    for (std::size_t r = 0; r < picture.size(); ++r)
      put(kHistogramTop + static_cast<int>(r), kHistogramX, picture[r], r < kHistogramRows ? c.histogram : c.text);

    put(kHeaderRow, 1, question_table_header(), session().colours.entry(kTitleColour));
    draw_table(c);
    s.gotoxy(1, kHintRow);
    s.text_attr = kScreenColour;
    ui::WRITE_CENTERED("Вверх,вниз,PgUp,PgDn - вопросы. Отметки Л,Т,Р,В и [верные] - в помощи F1."_cp);
    const std::string_view bar = "Помощь/2/3/Предмет/Все/Печать/CSV/8/Выход"_cp;
    ui::KEY_BAR(session().colours.entry(kNormalColour), bar, kBarKeys);
  }

  void draw_table(const PictureColours& c) {
    if (count() == 0) {
      put(kTableTop, 1, "Нет вопросов: файл вопросов темы не прочитан"_cp, c.text);
      return;
    }
    for (int i = 0; i < kTableRows && top_ + i < count(); ++i) {
      const QuestionFigures& q = questions()[static_cast<std::size_t>(top_ + i)];
      const int row = kTableTop + i;
      const bool on = top_ + i == current_;
      const std::uint8_t text = on ? session().colours.entry(kHighlightColour) : c.text;
      const std::string line = question_row(q);
      put(row, 1, line.substr(0, kShareBarAt), text);
      const std::string bar = share_bar(q);
      for (std::size_t k = 0; k < bar.size(); ++k) {
        const char b = bar[k];
        const std::uint8_t colour = b == kRightBlock ? c.right : b == kIncompleteBlock ? c.incomplete : c.wrong;
        screen().put_text(static_cast<int>(kShareBarAt + k) + 1, row, std::string(1, b), colour);
      }
      if (line.size() > kShareBarAt + bar.size())
        put(row, static_cast<int>(kShareBarAt + bar.size()) + 1, line.substr(kShareBarAt + bar.size()), c.look);
    }
    const QuestionFigures& q = questions()[static_cast<std::size_t>(current_)];
    const std::string head = std::string("Вопрос "_cp) + support::LONG_STR(q.question) + ": ";
    if (q.asked == 0) return put(kVariantsRow, 1, head + std::string("не задавался"_cp), kScreenColour);
    const int width = platform::TextScreen::kColumns - static_cast<int>(head.size());
    const std::vector<std::string> lines = variant_count_lines(q, width);
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i)
      put(kVariantsRow + static_cast<int>(i), 1, (i == 0 ? head : std::string(head.size(), ' ')) + lines[i],
          kScreenColour);
  }

  void move_to(int i) {
    if (count() == 0) return;
    current_ = std::clamp(i, 0, count() - 1);
    if (current_ < top_) top_ = current_;
    if (current_ >= top_ + kTableRows) top_ = current_ - kTableRows + 1;
  }

  // Acts on a key; false when the screen is left.
  bool key_done(std::uint8_t key, bool extended) {
    if (!extended) return key != ascii::kEsc;
    switch (key) {
      case scan::kUp: move_to(current_ - 1); break;
      case scan::kDown: move_to(current_ + 1); break;
      case scan::kPgUp: move_to(current_ - kTableRows); break;
      case scan::kPgDn: move_to(current_ + kTableRows); break;
      case scan::kHome: move_to(0); break;
      case scan::kEnd: move_to(count() - 1); break;
      case scan::kF1: help::HELP("анализ темы"_cp); break;
      case scan::kF4:
        if (const std::optional<int> code = CHOOSE_SUBJECT()) {
          subject_ = *code;
          analyse();
        }
        break;
      case scan::kF5:
        if (subject_ != 0) {
          subject_ = 0;
          analyse();
        }
        break;
      case scan::kF6: print(); break;
      case scan::kF7: write_table(); break;
      case scan::kF9: return false;
      default: break;
    }
    return true;
  }

  // The form's file name (trimmed back into it) once Enter confirmed it; nothing after Esc.
  std::optional<std::string> file_from_form(std::string_view form_name, const db::TextVar& var) {
    Databases& d = databases();
    ui::LoadedTable form;
    if (!form.load_form(form_name)) return std::nullopt;
    if (!confirm_form(form.table(), kFormRow, kFormColumn, "анализ темы"_cp)) return std::nullopt;
    const std::string file = support::trimmed(var.get(d.SERV));
    var.put(d.SERV, file);
    return file;
  }

  void print() {
    Databases& d = databases();
    for (;;) {
      const std::optional<std::string> file = file_from_form(kAnalysisPrintForm, d.serv_vars.VAF);
      if (!file) return;
      support::PrintOutput& out = support::print_output();
      out.to_file = !file->empty();
      if (out.to_file) out.file_name = *file;
      if (ui::OPEN_PRINT(kPrintTimeOut, "")) break;
    }
    ui::PUSH_SCREEN();
    ui::MESSAGE_BOX(0, 0, s_.colours.entry(kTitleColour), "",
                    "Идет печать анализа./Для остановки печати нажмите/Esc"_cp);
    bool done = true;
    for (const std::string& line : analysis_printout(analysis_))
      if (!(done = ui::PRINT_LINE(line))) break;
    ui::POP_SCREEN();
    if (done)
      ui::END_PRINT();
    else
      ui::ABORT_PRINT();
  }

  // F7: the table into the file the form names; an empty name asks for one again.
  void write_table() {
    Databases& d = databases();
    for (;;) {
      const std::optional<std::string> file = file_from_form(kAnalysisCsvForm, d.serv_vars.VACF);
      if (!file) return;
      if (!file->empty()) {
        ui::WRITE_CSV(*file, analysis_table(analysis_));
        return;
      }
      ui::WARNING_BOX("Укажите файл таблицы"_cp);
    }
  }

  int position_;
  Session& s_;
  const ui::SettingScope<std::string> key_bar_kept_{ui::toolkit().KEY_BAR_TEXT};
  int subject_ = 0;
  TopicAnalysis analysis_;
  int current_ = 0, top_ = 0;
};

}  // namespace

void ANALYSIS_SCREEN(int position) {
  ui::PUSH_SCREEN();
  AnalysisScreen(position).run();
  ui::POP_SCREEN();
}

}  // namespace app
