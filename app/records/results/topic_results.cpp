#include "app/records/results/topic_results.h"

#include <string>

#include "app/databases.h"
#include "app/session.h"
#include "app/testing/protocol.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "support/dates.h"
#include "support/numbers.h"
#include "ui/boxes.h"
#include "ui/form_editor.h"
#include "ui/loaded_table.h"

namespace app {

namespace {

// The prompt covers the top row of the card's topics list, all of it, so that no heading of
// the list stands beside the typed result.
constexpr std::uint8_t kFormRow = 11, kFormColumn = 31;
constexpr std::size_t kFormWidth = 48;
constexpr int kDefaultResult = 100;

}  // namespace

std::string topic_protocol_file() {
  Databases& d = databases();
  return protocol_file_name(session().data_dir, static_cast<int>(d.PERS.HREC), d.tmk_vars.MKC.get(d.TMK));
}

bool store_topic_result(int result) {
  if (result < 0) return false;
  Databases& d = databases();
  d.tmk_vars.MKR.put(d.TMK, result);
  d.tmk_vars.MKD.put(d.TMK, support::TODAY());
  return db::PUTC_RECORD(d.TMK);
}

bool annul_result(std::string_view topic_name) {
  const std::string question =
      std::string("Аннулировать результаты /по теме "_cp) + "\"" + std::string(topic_name) + "\"?";
  if (!ui::ASK_YES_NO(question, false)) return false;
  Databases& d = databases();
  d.tmk_vars.MKR.put(d.TMK, 0);
  d.tmk_vars.MKD.put(d.TMK, 0);
  return db::PUTC_RECORD(d.TMK);
}

bool manual_result() {
  Databases& d = databases();
  ui::LoadedTable form;
  std::string prompt("? Введите результат(0-100 %):  #vnq"_cp);
  prompt.resize(kFormWidth, ' ');
  if (!form.load_list(prompt)) return false;
  d.serv_vars.VNQ.put(d.SERV, kDefaultResult);
  std::uint16_t key = 0;
  bool changed = false;
  ui::EDIT_TBL(form.table(), {platform::ascii::kEnter, platform::ascii::kEsc}, kFormRow, kFormColumn, key,
               changed);
  if (key != platform::ascii::kEnter) return false;
  return store_topic_result(support::CLAMP(d.serv_vars.VNQ.get(d.SERV), 0, 100));
}

}  // namespace app
