// TEXT_WINDOW: a scrolling multi-line editor (or viewer) over the lines of a text, with
// word wrap. The editing rules are TextEditor's (ui/text_editor.h); this draws them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/key_set.h"

namespace ui {

enum TextWindowMode : std::uint8_t { kTextWindowShow = 0, kTextWindowEdit = 3 };

// The window, its colours and how it edits, as TEXT_WINDOW describes them.
struct TextWindowSettings {
  TextWindowMode mode = kTextWindowShow;
  std::uint8_t y = 0, x = 0, height = 0, width = 0;
  std::uint8_t edit_colour = 0, window_colour = 0;
  std::uint16_t max_lines = 0;
  bool upcase = false;
};

// Where the editing stands: current and top on entry and on return, column on return.
struct TextWindowPlace {
  std::int16_t current = 0, top = 0, column = 0;
};

// The window is columns x..x + width - 1, rows y..y + height - 1; each row shows one line
// of at most width - 1 characters in window_colour (the last column is for the cursor after
// a full line). x + width > 80 is the fatal "ТЕКСТ ВЫТАРЧИВАЕТ ПО ГОРИЗОНТАЛИ", y + height >
// 25 "ТЕКСТ ВЫТАРЧИВАЕТ ПО ВЕРТИКАЛИ" (in a returning error mode: false with key 27).
//   Shown (kTextWindowShow): lines top + 1 on are drawn; nothing else changes.
//   Edited (kTextWindowEdit): the current line is edited in edit_colour with the keys read by
//     GET_KEY until a control character or extended key of exit_keys (or Tab, Shift-Tab:
//     key 77, 75) ends it; it starts at line `current` (see TextEditor), column 1. max_lines
//     0 means 20. On return current, top and column tell where the editing stood, key what
//     ended it, and the result whether the text changed; a changed text is normalised (its
//     line count is lines.size()). The cursor is shown.
// upcase: typed letters are upper-cased. The current colour and the window are as before
// (the full screen).
bool TEXT_WINDOW(std::vector<std::string>& lines, const KeySet& exit_keys, const TextWindowSettings& window,
                 TextWindowPlace& place, std::uint16_t& key);

}  // namespace ui
