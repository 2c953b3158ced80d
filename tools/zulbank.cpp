// zulbank: question banks in and out on a teacher's own machine, with the program's own
// import and export (app/testing/bank_format.h, bank_export.h).
//
//   zulbank import BANK QUESTION_FILE        a GIFT or Aiken file (UTF-8 or Windows-1251) into
//                                            a question file of ours (CP866); it must not exist
//   zulbank export QUESTION_FILE BANK [gift|aiken]
//                                            a question file written out, UTF-8 (gift if not said)
//
// What is left out is printed with its line. Exit code 0: everything taken; 1: something
// left out; 2: nothing done (wrong call, a file not read or not written, nothing to take).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "app/testing/bank_export.h"
#include "app/testing/bank_format.h"
#include "app/testing/bank_install.h"
#include "app/testing/question_file_text.h"
#include "platform/cp866.h"
#include "support/error_text.h"
#include "support/file_helpers.h"

namespace {

std::string utf8(const std::string& cp866) { return platform::cp866_to_utf8(cp866); }

int usage() {
  std::cerr << "Вызов: zulbank import БАНК ФАЙЛ_ВОПРОСОВ\n"
               "       zulbank export ФАЙЛ_ВОПРОСОВ БАНК [gift|aiken]\n";
  return 2;
}

bool read_file(const std::string& name, std::string& bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec) || std::filesystem::file_size(name, ec) > app::kMaxBankBytes) {
    std::cerr << "zulbank: " << name << " - не файл или больше " << (app::kMaxBankBytes >> 20) << " Мбайт\n";
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (!in.good() && !in.eof()) {
    std::cerr << "zulbank: не прочитать " << name << "\n";
    return false;
  }
  return true;
}

// Replaced whole: a write failing part way (a full disk) leaves the file that was under the
// name, or none, never one cut short.
bool write_file(const std::string& name, const std::string& bytes) {
  const int code = support::write_file_whole(name, bytes);
  if (code != 0)
    std::cerr << "zulbank: не записать " << name << ": " << utf8(support::ERROR_TEXT(static_cast<std::uint16_t>(code)))
              << "\n";
  return code == 0;
}

void print(const std::vector<app::BankFinding>& findings) {
  for (const app::BankFinding& f : findings) std::cout << "  " << utf8(app::finding_text(f)) << "\n";
}

int import(const std::string& bank_name, const std::string& que_name) {
  std::string bytes;
  if (!read_file(bank_name, bytes)) return 2;
  if (std::filesystem::exists(que_name)) {
    std::cerr << "zulbank: " << que_name << " уже есть; удалите его или назовите другой файл\n";
    return 2;
  }
  const std::string title = platform::utf8_to_cp866(std::filesystem::path(bank_name).stem().string());
  const app::BankFile bank = app::import_bank(bytes, title);
  if (bank.format == app::BankFormat::ours) {
    std::cerr << "zulbank: " << bank_name << " - не банк GIFT или Aiken\n";
    return 2;
  }
  std::cout << bank_name << ": " << app::bank_format_name(bank.format) << ", " << app::encoding_name(bank.encoding)
            << "; взято вопросов: " << bank.import.questions.size() << "\n";
  if (!bank.import.findings.empty()) {
    std::cout << "Не взято (" << bank.import.findings.size() << "):\n";
    print(bank.import.findings);
  }
  if (bank.import.questions.empty()) return 2;
  if (!write_file(que_name, bank.question_file)) return 2;
  return bank.import.findings.empty() ? 0 : 1;
}

int export_bank(const std::string& que_name, const std::string& bank_name, const std::string& format) {
  if (format != "gift" && format != "aiken") return usage();
  std::string bytes;
  if (!read_file(que_name, bytes)) return 2;
  const app::QuestionFileRead read = app::read_question_file(app::question_file_lines(bytes));
  const app::ExportedBank bank = format == "gift" ? app::gift_text(read) : app::aiken_text(read);
  std::vector<app::BankFinding> left_out = read.errors;
  left_out.insert(left_out.end(), bank.unfit.begin(), bank.unfit.end());
  const std::size_t written = read.questions.size() - bank.unfit.size();
  std::cout << que_name << " -> " << bank_name << ": записано вопросов: " << written << "\n";
  if (!left_out.empty()) {
    std::cout << "Не записано (" << left_out.size() << "):\n";
    print(left_out);
  }
  if (written == 0) return 2;
  if (!write_file(bank_name, bank.text)) return 2;
  return left_out.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "import") return import(args[1], args[2]);
  if ((args.size() == 3 || args.size() == 4) && args[0] == "export")
    return export_bank(args[1], args[2], args.size() == 4 ? args[3] : "gift");
  return usage();
}
