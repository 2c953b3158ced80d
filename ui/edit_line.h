// EDIT_LINE, the one-line editor under every value the user types; a key it refuses sounds
// CLICK (ui/sound.h). The editing rules are LineEditor's (ui/line_editor.h); this draws them.
#pragma once

#include <cstdint>
#include <string>

#include "ui/key_set.h"

namespace ui {

// Edits text in `width` columns at (x, y) (absolute) in colour, accepting the characters of
// the variable type (ui/char_sets.h), until a key ends it (see LineEditor). text comes and
// goes padded with spaces to the width and is changed only when the result is true (the text
// was changed); position is the cursor (from 1) in and out; key and extended tell what ended
// the editing. The keys are read with GET_KEY; Ins and Alt-F toggle INSERT_MODE and
// STAY_IN_FIELD, and the cursor is the start-up shape while inserting, a full block while
// overwriting. upcase: typed letters are upper-cased. The current colour is kept.
bool EDIT_LINE(std::uint8_t x, std::uint8_t y, std::uint8_t width, std::uint8_t colour, std::uint8_t type,
               const KeySet& exit_keys, std::string& text, std::uint16_t& key, std::uint8_t& position,
               bool& extended, bool upcase = false);

}  // namespace ui
