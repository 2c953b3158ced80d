#include "help/help_files.h"

#include <cstdint>
#include <string>

#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/runtime.h"
#include "ui/boxes.h"

namespace help {

HelpSystem& help_system() {
  return platform::Installed<HelpSystem>::get("help::HelpSystem is not installed");
}

bool has_help_system() { return platform::Installed<HelpSystem>::has(); }

void ADD_HLP_FILE(std::string_view base_name) {
  HelpSystem& h = help_system();
  if (static_cast<int>(h.files.size()) >= kMaxHelpFiles) {
    const std::string msg = std::string("Число HLP-файлов больше "_cp) + std::to_string(kMaxHelpFiles);
    ui::WARNING_BOX(msg);
    // Thrown even when the warning box returns, so a sixth slot is never created.
    throw support::ProgramExit{msg};
  }
  h.files.emplace_back();
  INIHELP(base_name, static_cast<int>(h.files.size()));
}

bool INIHELP(std::string_view base_name, int slot) {
  HelpSystem& h = help_system();
  if (slot < 1 || slot > kMaxHelpFiles) {
    ui::ERROR_BOX("HELP_UT.INIHELP: slot " + std::to_string(slot));
    return false;
  }
  if (static_cast<int>(h.files.size()) < slot) h.files.resize(static_cast<std::size_t>(slot));
  HelpFile& f = h.files[static_cast<std::size_t>(slot - 1)];
  f.base_name = std::string(base_name);
  f.index = {};
  f.text.close();

  const std::string index_name = f.base_name + ".frt";
  support::DosFile index_file;
  if (!support::TRY_RESET_FILE_READ_ONLY(index_file, index_name, kRecordSize)) {
    ui::ERROR_BOX(std::string("HELP_UT.INIHELP: Ошибка #"_cp) +
                  std::to_string(support::runtime().last_io_error) + std::string(" открытия "_cp) +
                  index_name);
    return false;
  }
  std::uint64_t records = 0;
  std::string bytes;
  if (index_file.file_size(records) == 0 && records > 0) {
    bytes.resize(static_cast<std::size_t>(records) * kRecordSize);
    std::size_t done = 0;
    index_file.read_records(bytes.data(), static_cast<std::size_t>(records), done);
    bytes.resize(done * kRecordSize);
  }
  index_file.close();
  f.index = parse_index(bytes);
  return support::RESET_FILE_READ_ONLY_OR_FAIL(f.text, f.base_name + ".txt", 1);
}

HelpFile* registered_file(int slot, std::string_view operation) {
  HelpSystem& h = help_system();
  if (slot < 1 || slot > static_cast<int>(h.files.size())) {
    ui::ERROR_BOX("HELP_UT." + std::string(operation) + std::string(" : HLP-файл #"_cp) +
                  std::to_string(slot) + std::string(" не открыт"_cp));
    return nullptr;
  }
  return &h.files[static_cast<std::size_t>(slot - 1)];
}

}  // namespace help
