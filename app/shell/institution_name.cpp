#include "app/shell/institution_name.h"

#include "app/colours.h"
#include "app/databases.h"
#include "app/session.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "support/error_text.h"
#include "support/file_helpers.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/draw.h"
#include "ui/form_editor.h"
#include "ui/loaded_table.h"
#include "ui/toolkit.h"

namespace app {
namespace {

constexpr std::string_view kNameFile = "nazv";
constexpr std::uint8_t kRow = 23, kColumn = 3;

}  // namespace

// The file name is appended directly, so program_dir has to end in a separator.
std::string institution_name_file() { return session().program_dir + std::string(kNameFile); }

std::string load_institution_name() {
  return support::without_controls(support::READ_FIRST_LINE(institution_name_file()));
}

bool save_institution_name(std::string_view name) {
  const std::string file = institution_name_file();
  const int code = support::WRITE_ONE_LINE(name, file);
  if (code == 0) return true;
  ui::WARNING_BOX(std::string("Название не записано в файл "_cp) + file + ": " +
                  support::ERROR_TEXT(static_cast<std::uint16_t>(code)) +
                  std::string(". До выхода из программы действует новое название."_cp));
  return false;
}

void EDIT_INSTITUTION_NAME() {
  Databases& d = databases();
  const db::TextVar& name = d.serv_vars.VNAZV;
  const ColourSet& colours = session().colours;
  ui::CLEAR_FROM_ROW(ui::kPlainColour, kRow);
  ui::toolkit().KEY_BAR_TEXT.clear();

  ui::LoadedTable form;
  form.load_line_form("#VNAZV", colours.entry(kActiveColour), colours.entry(kFieldColour),
                      colours.entry(kFrameColour));
  form.table().title = "Введите название учебного заведения"_cp;
  const std::string before = name.get(d.SERV);
  std::uint16_t key = 0;
  bool changed = false;
  ui::EDIT_TBL(form.table(), {platform::ascii::kEnter, platform::ascii::kEsc}, kRow, kColumn, key, changed);
  if (key != platform::ascii::kEnter) {
    name.put(d.SERV, before);  // Esc: the name stays as it was, here as in the file
  } else if (changed) {
    const std::string typed = support::trimmed(name.get(d.SERV));
    name.put(d.SERV, typed);
    save_institution_name(typed);
  }
}

}  // namespace app
