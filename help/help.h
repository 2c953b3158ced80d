// The help unit (HELP_UT): registered help files and the help window. Every screen answers
// F1 with HELP(its topic); the reader follows links with Enter and goes back with Esc
// through a history of the articles read, each with its view and selected link.
//
// Errors are fatal (ui::ERROR_BOX): an index that cannot be opened, an article not in the
// index, an article outside its text file or longer than 160 lines, too little memory. In a
// returning error mode the call gives up: POISKHELP returns nothing, MENUHELP returns F9 and
// HELP leaves help.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_index.h"
#include "platform/cp866.h"
#include "support/file_access.h"
#include "support/memory.h"
#include "platform/installed.h"

namespace help {

inline constexpr int kMaxHelpFiles = 5;
inline constexpr std::size_t kBaseNameCapacity = 79;
inline constexpr int kPageLines = 20;
inline constexpr int kMaxLinks = 100;
inline constexpr std::size_t kLinkTableBytes = 5700;  // 100 links of 57 bytes
// The article F1 shows inside help.
inline constexpr std::string_view kScreenControlArticle = "управление экраном"_cp;

// One registered help file: its open text, its base name and its index.
struct HelpFile {
  support::DosFile text;
  std::string base_name;  // CP866, as registered (up to kBaseNameCapacity characters)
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

// The index record of the article (names compared in capitals), or nullptr after the error
// "HELP_UT.GETPARAM :статьи <" + name + "> нет в HLP-файле <" + base + "> ".
const IndexRecord* GETPARAM(std::string_view name, int slot);

// An article read from the text file: lines[0] is its window title, then its text.
struct ArticleText {
  std::vector<std::string> lines;
  int count = 0;            // lines of text (the title not counted)
  std::size_t longest = 0;  // the greatest length among all lines
  // The memory the article holds while it is shown: its bytes and its screen image.
  support::Charge bytes_memory, image_memory;
};
// Reads and splits the article. An article whose byte range leaves the text file gives
// "HELP_UT.POISKHELP: фрагмент <" + name + "> вне файла " + base + ".txt"; one longer than
// 160 lines "В  " + base + ".txt  фрагмент <" + name + "> длинее 160 строк."; one without a
// title line "HELP_UT.POISKHELP: фрагмент <" + name + "> без заголовка в " + base + ".txt".
std::optional<ArticleText> POISKHELP(std::string_view name, int slot);

// Colours of a help window; the hint line has its own.
struct HelpColours {
  std::uint8_t text;      // frame and text
  std::uint8_t link;      // the links of the view
  std::uint8_t selected;  // the selected link
};
// The colours of the articles and of "управление экраном" for the display in use.
HelpColours article_colours();
HelpColours screen_control_colours();

// The keys that end MENUHELP, and the key it is entered with: Enter (opened by a link or
// from a screen), Esc (come back through the history: the view is restored) or F1 (opened
// as the help on help: the hint line has no F1).
enum class HelpKey { enter, esc, f1, f9 };

// What MENUHELP remembers of a visit, and is given back on a return: the selected link
// (its target's name and its number in the view's table, 0 = none), the first visible line,
// and whether the view was last moved by Down.
struct ArticleView {
  std::string link_name;
  int link_number = 0;
  int first_line = 1;
  bool moved_down = false;
};

// Shows the article `name` of slot `slot` with its window's first text row at top_row and
// handles its keys until Enter on a link, Esc, F1 or F9; returns that key and fills `view`.
// With `key_in` Esc, `view` is the earlier visit to restore.
HelpKey MENUHELP(std::string_view name, int top_row, int slot, const HelpColours& colours,
                 ArticleView& view, HelpKey key_in);

// The help on `topic` from slot 1 with its links and history; returns when the reader leaves.
void HELP(std::string_view topic);

}  // namespace help
