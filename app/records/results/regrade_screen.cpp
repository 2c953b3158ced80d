#include "app/records/results/regrade_screen.h"

#include <functional>
#include <string>
#include <vector>

#include "app/databases.h"
#include "app/records/results/question_shapes.h"
#include "app/records/results/topic_regrade.h"
#include "app/records/students/student_filter.h"
#include "app/session.h"
#include "app/testing/grades.h"
#include "app/testing/protocol.h"
#include "app/testing/topic_record.h"
#include "db/records.h"
#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/file_helpers.h"
#include "support/heap_strings.h"
#include "support/number_agreement.h"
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

namespace ascii = platform::ascii;
namespace scan = platform::scan;

constexpr std::uint8_t kSelectedColour = 0x30, kLineColour = 0x70, kHintColour = 0x1F;
constexpr std::int16_t kRows = 19, kTopRow = 1;
constexpr std::size_t kNameWidth = 48, kOutcomeNameWidth = 30;

// "75% 4" (the grade by the scale, none below its lowest minimum).
std::string percent_and_grade(int percent) {
  std::string s = support::LONG_STR(percent) + "%";
  s.insert(0, s.size() < 4 ? 4 - s.size() : 0, ' ');
  return s + " " + support::trimmed(grade_text(databases().grades, static_cast<std::uint8_t>(percent)));
}

std::string fitted(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// A student's line: his name, then his per cent and grade on the topic, old -> new.
std::string change_line(const RegradeCase& c) {
  std::string s = fitted(c.name, kNameWidth) + fitted(percent_and_grade(c.regrade.old_result), 10) + "-> " +
                  percent_and_grade(c.regrade.new_result);
  return s;
}

// What became of a student: his line, and a second one for a record left new beside its old
// protocol.
std::vector<std::string> outcome_lines(const RegradeOutcome& o, const RegradeCase& c) {
  const std::string name = fitted(c.name, kOutcomeNameWidth);
  switch (o.stored) {
    case RegradeStored::stored: return {name + std::string("записан"_cp)};
    case RegradeStored::held: return {name + std::string("занят на другом рабочем месте - не изменен"_cp)};
    case RegradeStored::not_listed: return {name + std::string("нет в списке студентов - не изменен"_cp)};
    case RegradeStored::record_differs:
      return {name + std::string("в карточке другой результат - не изменен"_cp)};
    case RegradeStored::protocol_changed:
      return {name + std::string("протокол изменился (пересдача?) - не изменен"_cp)};
    case RegradeStored::retake_waiting:
      return {name + std::string("идет или прервана пересдача - не изменен"_cp)};
    case RegradeStored::refused: return {name + std::string("не записан - не изменен: "_cp) + o.why};
    case RegradeStored::torn:
      return {name + std::string("РЕЗУЛЬТАТ ЗАПИСАН, ПРОТОКОЛ - НЕТ: "_cp) + o.why,
              std::string(kOutcomeNameWidth, ' ') + std::string("новый протокол - в файле "_cp) +
                  support::file_name_of(pending_protocol_file_name(c.file))};
  }
  return {name};
}

// The report's lines in a menu over the screen, with a hint on row 24. With `confirm`, Enter
// asks it over the report: true when it said "Да".
bool show_report(std::string_view title, const std::vector<std::string>& lines,
                 const std::function<bool()>& confirm = {}) {
  const bool confirmable = static_cast<bool>(confirm);
  support::StringTable table =
      support::NEW_DSTR_TABLE(static_cast<int>(std::max<std::size_t>(lines.size(), 1)));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (line.size() > ui::kMenuItemFits) line.resize(ui::kMenuItemFits);
    table.set(static_cast<int>(i) + 1, line);
  }
  ui::PUSH_SCREEN();
  ui::FULL_WINDOW();
  platform::TextScreen& s = platform::current().screen;
  s.clrscr();
  s.text_attr = kHintColour;
  s.gotoxy(1, 24);
  ui::WRITE_CENTERED(confirmable ? "Enter - записать новые результаты; Esc - ничего не менять"_cp
                                 : "Esc - выход"_cp);
  const ui::SettingScope key_bar(ui::toolkit().KEY_BAR_TEXT, std::string("Помощь////////Выход"_cp));
  ui::KeySet exits{ascii::kEsc, scan::kF1, scan::kF9};
  if (confirmable) exits = {ascii::kEsc, ascii::kEnter, scan::kF1, scan::kF9};
  std::int16_t sel = 0, top = 0;
  std::uint16_t key = 0;
  for (;;) {
    ui::MENU(table, exits, {.selected = kSelectedColour, .normal = kLineColour},
             {.max_rows = kRows,
              .y = kTopRow,
              .title = title,
              .first = 1,
              .last = static_cast<std::int16_t>(std::max<std::size_t>(lines.size(), 1))},
             sel, top, key);
    if (key != scan::kF1) break;
    help::HELP("перепроверка"_cp);
    sel = static_cast<std::int16_t>(-std::abs(sel));
  }
  const bool confirmed = confirmable && key == ascii::kEnter && confirm();
  ui::POP_SCREEN();
  support::FREE_TABLE(table);
  return confirmed;
}

std::vector<std::string> plan_lines(const RegradePlan& plan) {
  std::vector<std::string> lines;
  const std::string count = std::string("Протоколов: "_cp) + support::LONG_STR(plan.protocols) + ". ";
  lines.push_back(plan.cases.empty() ? count + std::string("Результаты не меняются."_cp)
                                     : count + std::string("Результат меняется у "_cp) +
                                           support::LONG_STR(static_cast<int>(plan.cases.size())) + ":");
  for (const RegradeCase& c : plan.cases) lines.push_back(change_line(c));
  if (!plan.notes.empty()) {
    lines.push_back("");
    lines.push_back(std::string("Оставлено как было оценено:"_cp));
    for (const std::string& note : plan.notes) lines.push_back(note);
  }
  return lines;
}

bool confirmed(const RegradePlan& plan) {
  const std::string question =
      std::string("Записать новые результаты "_cp) +
      support::counted(static_cast<int>(plan.cases.size()), support::words::kStudentsToDelete) + "?";
  return ui::ASK_YES_NO(question, false);
}

}  // namespace

void REGRADE_TOPIC(int position) {
  Databases& d = databases();
  if (!db::GET_RECORD(d.QLS, position)) return;
  const int code = static_cast<int>(d.QLS.HREC);
  const std::string name = support::trimmed(d.qls_vars.SN.get(d.QLS));
  const TopicShape shape = topic_shape(TopicRecord(d.QLS, d.qls_vars), d.qls_vars.SQ.get(d.QLS));
  if (shape.questions.empty()) return;  // the file cannot be opened: said by its warning
  if (shape.range == 0)
    return ui::WARNING_BOX("Тема не установлена (0 вопросов): перепроверять не по чему"_cp);
  const RegradePlan plan = plan_regrade(session().data_dir, code, shape);
  const std::string title = std::string("Перепроверка по теме "_cp) + "\"" + name + "\"";
  if (plan.protocols == 0) return ui::WARNING_BOX("По теме нет протоколов"_cp);
  const bool changes = !plan.cases.empty();
  if (!show_report(
          title, plan_lines(plan),
          changes ? std::function<bool()>([&] { return confirmed(plan); }) : std::function<bool()>()))
    return;

  std::vector<std::string> lines;
  int stored = 0;
  {
    const AllStudentsScope all;
    for (const RegradeCase& c : plan.cases) {
      const RegradeOutcome o = store_regrade(c, code, shape);
      if (o.stored == RegradeStored::stored) ++stored;
      for (std::string& line : outcome_lines(o, c)) lines.push_back(std::move(line));
    }
  }
  lines.insert(lines.begin(), std::string("Записано "_cp) + support::LONG_STR(stored) +
                                  std::string(" из "_cp) +
                                  support::LONG_STR(static_cast<int>(plan.cases.size())) + ":");
  show_report("Перепроверка: итог"_cp, lines);
}

}  // namespace app
