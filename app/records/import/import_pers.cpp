#include "app/records/import/import_pers.h"

#include <string>
#include <vector>

#include "app/colours.h"
#include "app/databases.h"
#include "app/hook_scope.h"
#include "app/records/import/import_summary.h"
#include "app/records/import/list_file.h"
#include "app/records/import/list_store.h"
#include "app/records/records_state.h"
#include "app/records/students/student_limit.h"
#include "app/records/students/students.h"
#include "app/records/subjects/subject_load.h"
#include "app/session.h"
#include "db/index.h"
#include "db/search.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "support/error_text.h"
#include "support/file_access.h"
#include "support/numbers.h"
#include "support/runtime.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/form_editor.h"
#include "ui/keyboard.h"
#include "ui/loaded_table.h"
#include "ui/screen_state.h"
#include "ui/sound.h"
#include "ui/toolkit.h"

namespace app {
namespace {

constexpr std::uint8_t kFormRow = 10, kFormColumn = 1;
constexpr std::uint8_t kSummaryColour = 0x2F;

// The list file's lines; false, after a warning, when the file gives none to read.
bool read_list(std::string_view name, ListFile& list) {
  // A FIFO or a device would hold the program at the open or in reading, past any key.
  if (platform::special_file(name)) {
    ui::WARNING_BOX(std::string("Файл списка - устройство или канал, а не файл: "_cp) + std::string(name));
    return false;
  }
  support::DosFile file;
  file.set_named_by(platform::NamedBy::user);  // typed by the user: reached wherever it leads
  if (!support::TRY_RESET_TEXT(file, name)) {
    ui::WARNING_BOX(std::string("Нет файла списка: "_cp) + std::string(name));
    return false;
  }
  std::vector<RawListLine> lines;
  int error = 0;
  switch (read_list_lines(file, lines, error)) {
    case ListRead::too_big:
      ui::WARNING_BOX(std::string("Файл списка слишком велик (больше "_cp) +
                      support::LONG_STR(kMaxListMegabytes) + std::string(" Мбайт или "_cp) +
                      support::LONG_STR(static_cast<int>(kMaxListLines)) +
                      std::string(" строк), не прочитан: "_cp) + std::string(name));
      return false;
    case ListRead::failed:
      ui::WARNING_BOX(support::ERROR_TEXT(static_cast<std::uint16_t>(error)) + " " + std::string(name));
      return false;
    case ListRead::ok: break;
  }
  list = decode_list(lines);
  if (list.control_line != 0) {
    ui::WARNING_BOX(std::string("Файл списка не текстовый (в строке "_cp) +
                    support::LONG_STR(list.control_line) + std::string(" знак с кодом "_cp) +
                    support::LONG_STR(list.control_byte) + "): " + std::string(name));
    return false;
  }
  return true;
}

// Asks for the list file until one can be read (true) or the user leaves (false).
bool ask_list(std::string_view subject_name, std::string& name, ListFile& list) {
  Databases& d = databases();
  const ColourSet& colours = session().colours;
  ui::LoadedTable form;
  // A blank before the prompt keeps it off the box's left border.
  if (!form.load_line_form(" Введите имя файла со списком: #vans"_cp, colours.entry(kActiveColour),
                           colours.entry(kFieldColour), colours.entry(kFrameColour)))
    return false;
  form.table().title =
      std::string("Вводим студентов по предмету "_cp) + "\"" + std::string(subject_name) + "\"";
  for (;;) {
    std::uint16_t key = 0;
    bool changed = false;
    ui::EDIT_TBL(form.table(), {platform::ascii::kEnter, platform::ascii::kEsc}, kFormRow, kFormColumn, key,
                 changed);
    if (key != platform::ascii::kEnter) return false;
    name = support::trimmed(d.serv_vars.VANS.get(d.SERV));
    d.serv_vars.VANS.put(d.SERV, name);
    if (read_list(name, list)) return true;
  }
}

void show_summary(const ImportTally& tally, std::string_view file, std::string_view subject) {
  if (!tally.anything_to_say()) return;
  ui::BEEP_DONE();
  ui::PUSH_SCREEN();
  ui::MESSAGE_BOX(0, 0, kSummaryColour, "", import_summary_text(tally, file, subject));
  ui::WAIT_ANY_KEY();
  ui::POP_SCREEN();
}

}  // namespace

void IMPORT_PERS() {
  Databases& d = databases();
  const int subject = records_state().student_view.subject;
  if (subject == 0) {
    ui::WARNING_BOX("Для ввода из файла нужно установить предмет"_cp);
    return;
  }
  if (d.PERS.NUMRECL >= STUDENT_LIMIT()) {
    ui::WARNING_BOX(std::string("Студентов уже "_cp) + support::LONG_STR(STUDENT_LIMIT()) +
                    std::string(", больше записать нельзя"_cp));
    return;
  }
  load_subject_by_code(static_cast<std::uint32_t>(subject));
  const std::string subject_name = support::trimmed(d.kat_vars.KN.get(d.KAT));

  std::string file;
  ListFile list;
  {
    const SettingScope<std::string> key_bar(ui::toolkit().KEY_BAR_TEXT,
                                            std::string("Enter - ввод; Esc - отказ"_cp));
    if (!ask_list(subject_name, file, list)) return;
  }

  db::DBFILE& pers = d.PERS;
  const SettingScope<bool> split_trim(support::runtime().split_trim, true);
  GET_PERS(0, kBlankStudent);
  db::SET_ACCESS(pers, db::kWithinFilter);
  db::INDEX& order = *pers.indexes[pers.CURINDEX];
  db::USE_MAIN_INDEX(pers);
  ImportTally tally;
  store_list_students(list, tally);
  show_summary(tally, file, subject_name);
  db::USE_INDEX(pers, order);
}

}  // namespace app
