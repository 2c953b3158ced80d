#include "app/testing/bank_install.h"

#include <string>

#include "app/testing/bank_format.h"
#include "app/testing/question_file.h"
#include "app/testing/topic_file_name.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "support/error_text.h"
#include "support/file_helpers.h"
#include "support/number_agreement.h"
#include "support/numbers.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/screen_state.h"
#include "ui/sound.h"

namespace app {
namespace {

// Findings named in the box; the rest are counted there and all are in the listing.
constexpr std::size_t kFindingsShown = 8;
constexpr std::size_t kFindingChars = 70;
constexpr std::uint8_t kWhiteOnRed = 0x4F, kWhiteOnGreen = 0x2F;

std::string in_encoding(const std::string& cp866, TextEncoding e) {
  if (e == TextEncoding::utf8) return platform::cp866_to_utf8(cp866);
  if (e == TextEncoding::cp1251) return cp866_to_cp1251(cp866);
  return cp866;
}

std::string listing_text(const BankFile& bank) {
  std::string out;
  for (const BankFinding& f : bank.import.findings) out += finding_text(f) + "\r\n";
  return in_encoding(out, bank.encoding);
}

std::string summary(const BankFile& bank, const std::string& path, const std::string& listing) {
  const int taken = static_cast<int>(bank.import.questions.size());
  const int left = static_cast<int>(bank.import.findings.size());
  std::string text = std::string("Файл "_cp) + ui::path_in_box(path) + ".que:/" + std::string("вопросы в формате "_cp) +
                     std::string(bank_format_name(bank.format)) + " (" + std::string(encoding_name(bank.encoding)) + ")/";
  text += taken == 0 ? std::string("Не взято ни одного вопроса"_cp)
                     : std::string("Взято "_cp) + support::counted(taken, support::words::kQuestions);
  if (left > 0) text += std::string(", замечаний: "_cp) + support::LONG_STR(left);
  text += left > 0 ? ":/" : "./";
  for (std::size_t i = 0; i < bank.import.findings.size() && i < kFindingsShown; ++i)
    text += finding_text(bank.import.findings[i]).substr(0, kFindingChars) + "/";
  if (bank.import.findings.size() > kFindingsShown)
    text += std::string("и еще "_cp) + support::LONG_STR(static_cast<int>(bank.import.findings.size() - kFindingsShown)) + "/";
  if (left > 0) text += std::string("Все замечания - в файле "_cp) + ui::path_in_box(listing) + "/";
  text += taken == 0 ? std::string("Нажмите любую клавишу"_cp)
                     : std::string("Enter - записать файл вопросов и проверить, Esc - отказ"_cp);
  return text;
}

bool written(int code, const std::string& name) {
  if (code == 0) return true;
  ui::WARNING_BOX(support::ERROR_TEXT(static_cast<std::uint16_t>(code)) + " " + name + " (Rewrite)");
  return false;
}

}  // namespace

bool BRING_BANK_IN(TopicFields& topic) {
  if (!plain_topic_file_name(topic.file_name())) return true;  // the check refuses it
  const std::string path = TOPIC_FILE_NAME(topic);
  std::string bytes;
  if (support::READ_WHOLE_FILE(path + ".que", kMaxBankBytes, bytes) != 0) return true;  // the check says why
  std::string title = support::trimmed(topic.name());
  if (title.empty()) title = support::trimmed(topic.file_name());
  const BankFile bank = import_bank(bytes, title);
  if (bank.format == BankFormat::ours) return true;

  const std::string listing = path + ".ERB";
  // The findings of this import, never those of an earlier one.
  if (bank.import.findings.empty()) support::ERASE_QUIET(listing);
  else written(support::write_file_whole(listing, listing_text(bank)), listing);
  const bool none = bank.import.questions.empty();
  ui::PUSH_SCREEN();
  ui::MESSAGE_BOX(0, 0, bank.import.findings.empty() ? kWhiteOnGreen : kWhiteOnRed, "", summary(bank, path, listing));
  std::uint8_t key = 0;
  if (none) {
    ui::BEEP_LOW();
    ui::WAIT_ANY_KEY();
  } else {
    do key = ui::READ_COMMAND_KEY();
    while (key != platform::ascii::kEnter && key != platform::ascii::kEsc);
  }
  ui::POP_SCREEN();
  if (none || key != platform::ascii::kEnter) return false;
  // The bank first, so that it is never lost: then our file takes its place in one step.
  const std::string kept = path + (bank.format == BankFormat::gift ? ".gft" : ".aik");
  return written(support::write_file_whole(kept, bytes), kept) &&
         written(support::write_file_whole(path + ".que", bank.question_file), path + ".que");
}

}  // namespace app
