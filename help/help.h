// HELP: the help that every screen calls with its topic on F1. The reader follows links with
// Enter and goes back with Esc through a history of the articles read, each shown again with
// its view and selected link; F1 inside help shows "управление экраном", F9 leaves help.
//
// The unit's parts: the registry of help files (help/help_files.h), fetching articles
// (help/articles.h), the window's drawing (help/help_window.h) and one article's keys
// (help/menu_help.h). A damaged help file is theirs to tell of: an article that cannot be shown
// takes the reader back to the one he came from, or out of help when it was the first.
#pragma once

#include <string_view>

#include "help/help_files.h"

namespace help {

// The help on `topic` from slot 1 with its links and history; returns when the reader leaves.
// The cursor is hidden meanwhile; the screen is given back as it was.
void HELP(std::string_view topic);

}  // namespace help
