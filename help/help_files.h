// The registry of help files (HELP_UT): up to 5 help files, each slot with its open text file,
// its base name and its index read whole into memory. The system registers one at start-up;
// the articles are fetched from a slot (help/articles.h).
//
// Errors are fatal (ui::ERROR_BOX): an index that cannot be opened, a text file that cannot be
// opened (RESET_FILE_OR_FAIL), a slot that holds no file. In a returning error mode the call
// gives up and says so in its result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "help/help_index.h"
#include "platform/installed.h"
#include "support/file_access.h"

namespace help {

inline constexpr int kMaxHelpFiles = 5;

// One registered help file: its open text, its base name and its index.
struct HelpFile {
  support::DosFile text;
  // CP866, whole as registered: a path built from the program directory at run time, which
  // a cut would turn into another file's name.
  std::string base_name;
  Index index;
};

// The help unit's state: created at start-up (and by each test), installed with HelpScope.
struct HelpSystem {
  std::vector<HelpFile> files;  // slot n is files[n - 1]
};

HelpSystem& help_system();
bool has_help_system();

using HelpScope = platform::Installed<HelpSystem>::Scope;

// Registers the help file base_name (".frt" + ".txt") in the next slot and loads it. A sixth
// file: the warning "Число HLP-файлов больше 5", then the program ends (support::ProgramExit).
void ADD_HLP_FILE(std::string_view base_name);

// Loads the index of slot `slot` (1-based) and opens its text file. An index that cannot be
// opened: "HELP_UT.INIHELP: Ошибка #" + code + " открытия " + base + ".frt". The text file
// through RESET_FILE_OR_FAIL. Whole 140-byte records are read; an index of fewer than two
// records is read as it is (an empty one has no articles). False after an error in a
// returning error mode.
bool INIHELP(std::string_view base_name, int slot);

// The file registered in `slot`, or nullptr after the error "HELP_UT." + operation +
// " : HLP-файл #" + slot + " не открыт" (operation names the caller in the message).
HelpFile* registered_file(int slot, std::string_view operation);

}  // namespace help
