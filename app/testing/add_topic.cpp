#include "app/testing/add_topic.h"

#include <string>

#include "app/databases.h"
#include "app/forms.h"
#include "app/testing/bank_install.h"
#include "app/testing/form_dialogue.h"
#include "app/testing/question_file.h"
#include "app/testing/topic_check.h"
#include "app/testing/topic_record.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "support/case.h"
#include "support/number_agreement.h"
#include "support/numbers.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/loaded_table.h"
#include "ui/screen_state.h"
#include "ui/sound.h"

namespace app {
namespace {

constexpr std::uint8_t kFormRow = 5, kFormColumn = 12;
constexpr std::uint8_t kInstalledColour = 0x2F;

}  // namespace

bool ADD_TOPIC() {
  Databases& d = databases();
  ui::LoadedTable form;
  if (!form.load_form(kTopicForm)) return false;
  db::CLEAR_RECORD(d.QLS);
  TopicRecord topic(d.QLS, d.qls_vars);
  for (;;) {
    if (!confirm_form(form.table(), kFormRow, kFormColumn, "")) return false;
    d.qls_vars.SFN.put(d.QLS, file_name_as_kept(d.qls_vars.SFN.get(d.QLS)));
    if (BRING_BANK_IN(topic) && CHECK_TOPIC_FILE(topic)) break;
  }
  ui::BEEP_DONE();
  const int questions = d.qls_vars.SQ.get(d.QLS);
  ui::PUSH_SCREEN();
  ui::MESSAGE_BOX(0, 0, kInstalledColour, "",
                  std::string("Тема \""_cp) + support::trimmed(d.qls_vars.SN.get(d.QLS)) +
                      std::string("\" установлена./"_cp) + std::string("В файле "_cp) +
                      ui::path_in_box(TOPIC_FILE_NAME(topic)) + ".que " +
                      std::string(support::number_form(questions, support::words::kFoundMasculine)) + " " +
                      support::counted(questions, support::words::kQuestions) + ".");
  ui::WAIT_ANY_KEY();
  ui::POP_SCREEN();
  return db::APPEND_RECORD(d.QLS);
}

}  // namespace app
