#include "app/records/subjects/subject_choice.h"

#include "app/colours.h"
#include "app/databases.h"
#include "app/records/subjects/subjects_list.h"
#include "app/session.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "ui/list_editor.h"
#include "ui/loaded_table.h"
#include "ui/setting_scope.h"

namespace app {

std::optional<int> CHOOSE_SUBJECT() {
  namespace ascii = platform::ascii;
  Databases& d = databases();
  ui::LoadedTable line;
  if (!line.load_list(kSubjectsTemplate)) return std::nullopt;
  std::int16_t current = 0, top = 0;
  std::uint16_t key = 0;
  const ui::ListSettingsScope settings({.number_column = true, .search_mode = true});
  const ColourSet& c = session().colours;
  ui::CHOOSE_LIST(d.KAT, line.table(), ui::KeySet{ascii::kEnter, ascii::kEsc},
                  {.selected = c.entry(kHighlightColour), .normal = c.entry(kNormalColour)},
                  {.max_rows = 10, .header = "Предмет/Тем/Зачетов"_cp}, current, top, key);
  if (key == ascii::kEnter && current > 0) return static_cast<int>(d.KAT.HREC);
  return std::nullopt;
}

}  // namespace app
