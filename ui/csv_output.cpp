#include "ui/csv_output.h"

#include <string>

#include "platform/cp866.h"
#include "support/error_text.h"
#include "ui/box_text.h"
#include "ui/print_output.h"
#include "ui/sound.h"

namespace ui {

bool WRITE_CSV(std::string_view name, const std::vector<support::CsvRow>& rows) {
  for (;;) {
    const int code = support::write_csv_file(name, rows);
    if (code == 0) break;
    BEEP_ERROR();
    if (!ASK_CONTINUE(std::string("/Не записать файл/"_cp) + "\"" + path_in_box(name) + "\"/" +
                      support::ERROR_TEXT(static_cast<std::uint16_t>(code))))
      return false;
  }
  SHOW_WRITTEN(name);
  return true;
}

}  // namespace ui
