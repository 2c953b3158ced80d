#include "app/testing/topic_bank_export.h"

#include <string>
#include <vector>

#include "app/databases.h"
#include "app/forms.h"
#include "app/testing/bank_export.h"
#include "app/testing/bank_install.h"
#include "app/testing/form_dialogue.h"
#include "app/testing/question_file.h"
#include "app/testing/question_file_text.h"
#include "app/testing/topic_file_name.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "support/error_text.h"
#include "support/file_helpers.h"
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

constexpr std::uint8_t kFormRow = 5, kFormColumn = 5;
constexpr std::uint8_t kWhiteOnGreen = 0x2F;
constexpr int kGift = 1, kAiken = 2;

// "строка 5 ..., строка 9 ..." of the first few findings, for a box.
std::string first_named(const std::vector<BankFinding>& findings) {
  constexpr std::size_t kNamed = 3;
  std::string out;
  for (std::size_t i = 0; i < findings.size() && i < kNamed; ++i)
    out += finding_text(findings[i]).substr(0, 70) + "/";
  if (findings.size() > kNamed) out += std::string("и еще "_cp) + support::LONG_STR(static_cast<int>(findings.size() - kNamed)) + "/";
  return out;
}

// The file typed by the teacher, replaced whole: a failure part way (a full disk) leaves the
// file that was under the name, never a bank cut short. False after a warning.
bool write_user_file(const std::string& name, const std::string& bytes) {
  if (platform::special_file(name)) {
    ui::WARNING_BOX(std::string("Файл - устройство или канал, а не файл: "_cp) + name);
    return false;
  }
  const int code = platform::directory_exists(name) ? platform::dos::kAccessDenied : support::write_file_whole(name, bytes);
  if (code != 0) {
    ui::WARNING_BOX(support::ERROR_TEXT(static_cast<std::uint16_t>(code)) + " " + name);
    return false;
  }
  return true;
}

}  // namespace

bool EXPORT_TOPIC_BANK(const TopicFields& topic) {
  if (!plain_topic_file_name(topic.file_name())) {
    ui::WARNING_BOX(not_plain_topic_file_name(topic.file_name()));
    return false;
  }
  const std::string que = TOPIC_FILE_NAME(topic) + ".que";
  std::string bytes;
  if (const int code = support::READ_WHOLE_FILE(que, kMaxBankBytes, bytes); code != 0) {
    ui::WARNING_BOX(support::ERROR_TEXT(static_cast<std::uint16_t>(code)) + " " + que);
    return false;
  }
  const QuestionFileRead read = read_question_file(question_file_lines(bytes));

  Databases& d = databases();
  ui::LoadedTable form;
  if (!form.load_form(kBankForm)) return false;
  if (d.serv_vars.VBK.get(d.SERV) != kAiken) d.serv_vars.VBK.put(d.SERV, kGift);
  std::string file;
  int format = kGift;
  for (;;) {
    if (!confirm_form(form.table(), kFormRow, kFormColumn, "список тем"_cp)) return false;
    file = support::trimmed(d.serv_vars.VBF.get(d.SERV));
    d.serv_vars.VBF.put(d.SERV, file);
    format = d.serv_vars.VBK.get(d.SERV);
    if (file.empty()) ui::WARNING_BOX("Укажите имя файла"_cp);
    else if (format != kGift && format != kAiken) ui::WARNING_BOX("Формат: 1 - GIFT, 2 - Aiken"_cp);
    else break;
  }

  const ExportedBank bank = format == kGift ? gift_text(read) : aiken_text(read);
  if (!bank.unfit.empty() &&
      !ui::ASK_YES_NO(std::string("В "_cp) + (format == kGift ? "GIFT" : "Aiken") + std::string(" не уместить "_cp) +
                          support::counted(static_cast<int>(bank.unfit.size()), support::words::kQuestions) + ":/" +
                          first_named(bank.unfit) + std::string("Записать остальные?"_cp),
                      true))
    return false;
  std::vector<BankFinding> left_out = read.errors;
  left_out.insert(left_out.end(), bank.unfit.begin(), bank.unfit.end());
  const int written = static_cast<int>(read.questions.size() - bank.unfit.size());
  if (!write_user_file(file, bank.text)) return false;
  ui::BEEP_DONE();
  ui::PUSH_SCREEN();
  std::string message = std::string("В файл "_cp) + ui::path_in_box(file) + std::string(" записано "_cp) +
                        support::counted(written, support::words::kQuestions) + "/";
  if (!left_out.empty()) message += std::string("Не записаны:/"_cp) + first_named(left_out);
  ui::MESSAGE_BOX(0, 0, kWhiteOnGreen, "", message.substr(0, message.size() - 1));
  ui::WAIT_ANY_KEY();
  ui::POP_SCREEN();
  return true;
}

}  // namespace app
