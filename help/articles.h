// Fetching an article from a registered help file: its index record by name, then its bytes
// from the text file split into the window's lines (help/help_index.h gives the format).
//
// A damaged help file never ends the program: each fault comes back as the text of a warning
// (below), for the viewer to show, and the article as far as it can be shown, or not at all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_index.h"
#include "support/memory.h"

namespace help {

// The index record of the article (names compared in capitals), or nullptr with `fault` set
// to "HELP_UT.GETPARAM :статьи <" + name + "> нет в HLP-файле <" + base + "> ".
const IndexRecord* GETPARAM(std::string_view name, int slot, std::string& fault);

// An article read from the text file: lines[0] is its window title, then its text.
struct ArticleText {
  std::vector<std::string> lines;
  int count = 0;            // lines of text (the title not counted)
  std::size_t longest = 0;  // the greatest length among all lines
  // The memory the article holds while it is shown: its bytes and its screen image.
  support::Charge bytes_memory, image_memory;
};
// What fetching an article gave: the article when it can be shown (in part when `fault` is
// not empty), and the warning for a damaged or unfetchable one (empty for a whole article).
// The caller shows the warning; when nothing came, after letting go of the memory it holds.
struct FetchedArticle {
  std::optional<ArticleText> article;
  std::string fault;
};
// Reads and splits the article. An article whose byte range leaves the text file gives
// "HELP_UT.POISKHELP: фрагмент <" + name + "> вне файла " + base + ".txt" and is shown as far
// as the file holds it; one longer than 160 lines "В  " + base + ".txt  фрагмент <" + name +
// "> длинее 160 строк." and its first 160 lines are shown. Nothing comes, only the warning,
// for an article not in the index, nothing of it in the file, one without a
// title line ("HELP_UT.POISKHELP: фрагмент <" + name + "> без заголовка в " + base + ".txt"),
// too little memory for its bytes ("HELP_UT.POISKHELP: Мало памяти для фрагмента  <" + name +
// "> HLP-файла <" + base + "> ") or for its screen image of 81 bytes a line
// ("HELP_UT.POISKHELP : мало дин. памяти для образа экрана HELP ").
FetchedArticle POISKHELP(std::string_view name, int slot);

}  // namespace help
