// Fetching an article from a registered help file: its index record by name, then its bytes
// from the text file split into the window's lines (help/help_index.h gives the format).
//
// Errors are fatal (ui::ERROR_BOX): an article not in the index, an article outside its text
// file, without a title line or longer than 160 lines, too little memory for its bytes or its
// screen image. In a returning error mode the call returns nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_index.h"
#include "support/memory.h"

namespace help {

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
// Reads and splits the article. Too little memory for its bytes: "HELP_UT.POISKHELP: Мало
// памяти для фрагмента  <" + name + "> HLP-файла <" + base + "> "; for its screen image of
// 81 bytes a line: "HELP_UT.POISKHELP : мало дин. памяти для образа экрана HELP ". An article
// whose byte range leaves the text file gives "HELP_UT.POISKHELP: фрагмент <" + name + ">
// вне файла " + base + ".txt"; one longer than 160 lines "В  " + base + ".txt  фрагмент <" +
// name + "> длинее 160 строк."; one without a title line "HELP_UT.POISKHELP: фрагмент <" +
// name + "> без заголовка в " + base + ".txt".
std::optional<ArticleText> POISKHELP(std::string_view name, int slot);

}  // namespace help
