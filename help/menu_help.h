// MENUHELP: one article in the help window and the keys inside it. Links are chosen with the
// arrows, Home and End; a paged article moves with Up, Down, PgUp and PgDn; the window ends
// with Enter on a link, Esc, F1 or F9 and says what it showed, so that a return through the
// history (help/help.h) finds the same view and link again.
//
// An article that cannot be shown (too little memory for the link table: "HELP_UT.MENUHELP :
// Мало памяти для расстан табл HELP "; the faults of help/articles.h) is told in a warning box
// and MENUHELP returns Esc at once, as if the reader had gone back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "help/help_window.h"
#include "platform/cp866.h"

namespace help {

inline constexpr int kMaxLinks = 100;                 // links collected from the view
inline constexpr std::size_t kLinkTableBytes = 5700;  // 100 links of 57 bytes
// The article F1 shows inside help.
inline constexpr std::string_view kScreenControlArticle = "управление экраном"_cp;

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
// With `key_in` Esc, `view` is the earlier visit to restore. The screen is left as drawn
// (Esc clears the text window); the text window is the whole screen on return.
HelpKey MENUHELP(std::string_view name, int top_row, int slot, const HelpColours& colours, ArticleView& view,
                 HelpKey key_in);

}  // namespace help
