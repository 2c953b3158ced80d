#include "app/testing/bank_format.h"

#include "app/testing/aiken_import.h"
#include "app/testing/gift_import.h"
#include "app/testing/question_file_text.h"

namespace app {
namespace {

// The lines outside GIFT's answer blocks that start with "#"; comment lines are passed over.
bool has_question_mark_line(const std::vector<std::u32string>& lines) {
  int depth = 0;
  for (const std::u32string& line : lines) {
    if (depth == 0 && line.starts_with(U'#')) return true;
    if (depth == 0 && line.find_first_not_of(U' ') != std::u32string::npos &&
        std::u32string_view(line).substr(line.find_first_not_of(U' ')).starts_with(U"//"))
      continue;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == U'\\') ++i;
      else if (line[i] == U'{') ++depth;
      else if (line[i] == U'}' && depth > 0) --depth;
    }
    if (line.find_first_not_of(U' ') == std::u32string::npos) depth = 0;  // a blank line ends a GIFT question
  }
  return false;
}

}  // namespace

BankFormat recognise_bank(const std::vector<std::u32string>& lines) {
  if (has_question_mark_line(lines)) return BankFormat::ours;
  const int gift = gift_evidence(lines), aiken = aiken_evidence(lines);
  if (gift == 0 && aiken == 0) return BankFormat::ours;
  return gift >= aiken ? BankFormat::gift : BankFormat::aiken;
}

std::string_view bank_format_name(BankFormat f) {
  switch (f) {
    case BankFormat::gift: return "GIFT";
    case BankFormat::aiken: return "Aiken";
    case BankFormat::ours: break;
  }
  return "";
}

std::string_view encoding_name(TextEncoding e) {
  switch (e) {
    case TextEncoding::utf8: return "UTF-8";
    case TextEncoding::cp1251: return "Windows-1251";
    case TextEncoding::cp866: break;
  }
  return "CP866";
}

BankFile import_bank(std::string_view bytes, std::string_view title) {
  const BankText text = decode_bank_text(bytes);
  BankFile file;
  file.encoding = text.encoding;
  file.format = recognise_bank(text.lines);
  if (file.format == BankFormat::ours) return file;
  file.import = file.format == BankFormat::gift ? import_gift(text.lines) : import_aiken(text.lines);
  if (file.import.title.empty()) file.import.title = std::string(title);
  file.question_file = question_file_bytes(question_file_text(file.import.title, file.import.questions));
  return file;
}

}  // namespace app
