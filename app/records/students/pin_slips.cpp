#include "app/records/students/pin_slips.h"

#include <optional>

#include "app/colours.h"
#include "app/databases.h"
#include "app/records/students/pin_file.h"
#include "app/records/students/sign_in.h"
#include "app/records/students/student_filter.h"
#include "app/session.h"
#include "db/current_record.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/random_bytes.h"
#include "support/error_text.h"
#include "support/numbers.h"
#include "support/print.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/draw.h"
#include "ui/edit_line.h"
#include "ui/keyboard.h"
#include "ui/menu.h"
#include "ui/print_output.h"
#include "ui/screen_state.h"
#include "ui/setting_scope.h"

namespace app {
namespace {

namespace ascii = platform::ascii;

constexpr std::uint8_t kPrintTimeOut = 3;
constexpr std::uint8_t kMessageColour = 0x2F;  // as the box that tells where a report went
constexpr std::uint8_t kOutputRow = 23, kOutputColumn = 3, kOutputWidth = 76;
constexpr std::uint8_t kTextType = 2;  // a string's characters (ui/char_sets.h)
constexpr std::string_view kCutLine =
    "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -";

std::string error_text(int code) { return support::ERROR_TEXT(static_cast<std::uint16_t>(code)); }

// The student at a position of the view, read from the file.
std::optional<PinSlip> slip_at(int position) {
  Databases& d = databases();
  if (!db::GET_RECORD(d.PERS, position)) return std::nullopt;
  const PersVars& v = d.pers_vars;
  return PinSlip{static_cast<int>(d.PERS.HREC), v.P3.get(d.PERS), v.P4.get(d.PERS), v.P5.get(d.PERS),
                 subject_name(v.PCK.get(d.PERS)), {}};
}

std::vector<PinSlip> view_slips() {
  db::DBFILE& pers = databases().PERS;
  const db::CurrentRecordScope keep(pers);
  std::vector<PinSlip> slips;
  for (int p = 1; p <= pers.filtered_count(); ++p)
    if (std::optional<PinSlip> s = slip_at(p)) slips.push_back(std::move(*s));
  return slips;
}

// New PINs and their entries; false (said) when the random source fails.
bool make_pins(std::vector<PinSlip>& slips, std::vector<PinEntry>& entries) {
  int failed = 0;
  const auto draw = [&](std::span<std::uint8_t> out) {
    if (const int code = platform::random_bytes(out)) failed = code;
  };
  ui::PUSH_SCREEN();
  ui::MESSAGE_BOX(0, 0, session().colours.entry(kTitleColour), "", "ПОДОЖДИТЕ./Готовлю PIN-коды..."_cp);
  for (PinSlip& s : slips) {
    s.pin = make_pin(draw);
    PinSalt salt{};
    draw(salt);
    entries.push_back(pin_entry(s.pin, salt));
  }
  ui::POP_SCREEN();
  if (failed != 0) ui::WARNING_BOX(std::string("PIN-коды не выданы: "_cp) + error_text(failed));
  return failed == 0;
}

// Where the slips go: the file named on the bottom line (the last report's file to begin
// with), or the printer when the line is left empty; false on Esc.
bool choose_output() {
  support::PrintOutput& out = support::print_output();
  const std::uint8_t colour = session().colours.entry(kActiveColour);
  ui::PUSH_SCREEN();
  ui::CLEAR_FROM_ROW(0x07, kOutputRow);
  ui::PUT_STRING(kOutputColumn, kOutputRow, "Файл для PIN-кодов (пусто - на принтер), Enter - печать, Esc - отказ:"_cp);
  std::string text = out.to_file ? out.file_name : std::string();
  text.resize(kOutputWidth, ' ');
  std::uint16_t key = 0;
  std::uint8_t position = 1;
  bool extended = false;
  do {
    ui::EDIT_LINE(kOutputColumn, kOutputRow + 1, kOutputWidth, colour, kTextType,
                  ui::KeySet{ascii::kEnter, ascii::kEsc}, text, key, position, extended);
  } while (key != ascii::kEnter && key != ascii::kEsc);
  ui::POP_SCREEN();
  if (key != ascii::kEnter) return false;
  const std::string file = support::trimmed(text);
  out.to_file = !file.empty();
  if (out.to_file) out.file_name = file;
  out.file_named_by = platform::NamedBy::user_private;  // the PINs: for the teacher's eyes alone
  return true;
}

// The slips printed; true when the printout is whole.
bool print_slips(const std::vector<PinSlip>& slips) {
  // The slips' file is a secret one; the reports after them name their files as before.
  const ui::SettingScope<platform::NamedBy> named_by(support::print_output().file_named_by);
  if (!choose_output() || !ui::OPEN_PRINT(kPrintTimeOut, "")) return false;
  Databases& d = databases();
  const std::string institution = d.serv_vars.VNAZV.get(d.SERV);
  ui::PUSH_SCREEN();
  ui::MESSAGE_BOX(0, 0, session().colours.entry(kTitleColour), "",
                  "Идет печать PIN-кодов./Для остановки печати нажмите/Esc"_cp);
  bool whole = true;
  for (const PinSlip& s : slips)
    for (const std::string& line : pin_slip_lines(institution, s))
      if (whole) whole = ui::PRINT_LINE(line);
  if (whole) whole = ui::PRINT_LINE(kCutLine);
  ui::POP_SCREEN();
  if (!whole) {
    ui::ABORT_PRINT();
    return false;
  }
  return ui::END_PRINT();
}

void give_pins(std::vector<PinSlip> slips) {
  if (slips.empty()) return;
  const PinRead read = read_pins(session().data_dir);
  // Known before anything is printed: slips whose PINs cannot be stored would be worthless.
  if (read.error != 0)
    return ui::WARNING_BOX(std::string("PIN-коды не выданы: файл PIN-кодов не читается: "_cp) +
                           error_text(read.error));
  if (read.table.damaged_lines > 0)
    ui::WARNING_BOX(std::string("В файле PIN-кодов испорченных строк: "_cp) +
                    support::LONG_STR(read.table.damaged_lines) +
                    std::string(". У этих студентов нет PIN-кода: выдайте им новые."_cp));
  int had = 0;
  for (const PinSlip& s : slips) had += read.table.entries.count(s.code) != 0 ? 1 : 0;
  if (had > 0) {
    const std::string question =
        slips.size() == 1
            ? std::string("У студента "_cp) + slips.front().surname + std::string(" уже есть PIN-код: новый заменит прежний. Выдать новый"_cp)
            : std::string("PIN-код уже есть у студентов: "_cp) + support::LONG_STR(had) +
                  std::string(". Новые заменят прежние. Выдать новые"_cp);
    if (!ui::ASK_YES_NO(question, false)) return;
  }
  std::vector<PinEntry> entries;
  if (!make_pins(slips, entries)) return;
  if (!print_slips(slips)) {
    ui::WARNING_BOX("PIN-коды не выданы: печать не закончена. Прежние PIN-коды действуют."_cp);
    return;
  }
  const int code = update_pins(session().data_dir, [&](PinTable& table) {
    for (std::size_t i = 0; i < slips.size(); ++i) table.entries[slips[i].code] = entries[i];
    return true;
  });
  if (code != 0)
    ui::WARNING_BOX(std::string("PIN-коды не записаны: "_cp) + error_text(code) +
                    std::string(". Напечатанные PIN-коды не действуют: выдайте их заново."_cp));
}

void switch_sign_in() {
  const bool on = !sign_in_on();
  if (const int code = set_sign_in(on))
    return ui::WARNING_BOX(std::string("Вход по PIN-коду не переключен: "_cp) + error_text(code));
  ui::PUSH_SCREEN();
  ui::MESSAGE_BOX(0, 0, kMessageColour, "Сообщение"_cp,
                  on ? "/Вход по PIN-коду включен:/на рабочем месте тестирования карточку/студента открывает только его PIN-код/"_cp
                     : "/Вход по PIN-коду выключен:/на рабочем месте тестирования карточку/открывает выбор студента в списке/"_cp);
  ui::WAIT_ANY_KEY();
  ui::POP_SCREEN();
}

}  // namespace

std::vector<std::string> pin_slip_lines(const std::string& institution, const PinSlip& slip) {
  std::vector<std::string> lines{std::string(kCutLine), ""};
  if (!support::trimmed(institution).empty()) lines.push_back("  " + support::trimmed(institution));
  lines.push_back(std::string("  Студент: "_cp) +
                  support::words_joined({slip.surname, slip.first_name, slip.patronymic}));
  if (!slip.subject.empty()) lines.push_back(std::string("  Предмет: "_cp) + support::trimmed(slip.subject));
  lines.push_back(std::string("  Код студента: "_cp) + support::ZERO_PAD(slip.code, 4));
  lines.push_back(std::string("  PIN-код: "_cp) + slip.pin);
  lines.push_back("");
  return lines;
}

void PIN_MENU(int position) {
  Databases& d = databases();
  std::optional<PinSlip> current;
  if (position > 0) {
    const db::CurrentRecordScope keep(d.PERS);
    current = slip_at(position);
  }
  const int in_view = d.PERS.filtered_count();
  std::string items = current ? std::string("Новый PIN-код: "_cp) +
                                    support::words_joined({current->surname, current->first_name})
                              : std::string("Новый PIN-код: нет студента"_cp);
  items += std::string("/Новые PIN-коды всем студентам списка ("_cp) + support::LONG_STR(in_view) + ")";
  items += sign_in_on() ? "/Вход по PIN-коду: выключить"_cp : "/Вход по PIN-коду: включить"_cp;
  const ColourSet& colours = session().colours;
  std::int16_t item = 0, top = 0;
  std::uint16_t key = 0;
  ui::PUSH_SCREEN();
  ui::MENU(items, ui::KeySet{ascii::kEnter, ascii::kEsc},
           {.selected = colours.entry(kHighlightColour), .normal = colours.entry(kNormalColour)},
           {.max_rows = 3, .title = "PIN-коды"_cp}, item, top, key);
  ui::POP_SCREEN();
  if (key != ascii::kEnter) return;
  switch (item) {
    case 1:
      if (current) give_pins({*current});
      break;
    case 2: give_pins(view_slips()); break;
    case 3: switch_sign_in(); break;
    default: break;
  }
}

}  // namespace app
