// Which format a text of questions is written in, known by its content (never by a file's
// extension), and its import into our question file.
//
// Ours when any line starts with "#" (as every question of ours does; in GIFT a "#" begins a
// line only inside an answer block, and comment lines are passed over). Otherwise GIFT or
// Aiken by their evidence (gift_evidence, aiken_evidence), the more of the two when a text
// shows both; a text with neither is ours (its check says what is wrong with it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/testing/bank_import.h"
#include "app/testing/bank_text.h"

namespace app {

enum class BankFormat : std::uint8_t { ours, gift, aiken };

BankFormat recognise_bank(const std::vector<std::u32string>& lines);

// "GIFT", "Aiken"; empty for ours.
std::string_view bank_format_name(BankFormat f);
// "UTF-8", "Windows-1251", "CP866".
std::string_view encoding_name(TextEncoding e);

struct BankFile {
  BankFormat format = BankFormat::ours;
  TextEncoding encoding = TextEncoding::cp866;
  BankImport import;  // for GIFT and Aiken
  std::string question_file;  // what the import makes: our file's bytes (question_file_bytes)
};

// The bytes of a file, recognised and, when GIFT or Aiken, imported: `title` is the question
// file's title when the bank gives none.
BankFile import_bank(std::string_view bytes, std::string_view title);

}  // namespace app
