// Saving and restoring the screen and the text window on the video stack, and the screen's
// geometry. Everything that draws over the screen pushes first and pops the same group before
// it returns, on every path. The groups (entries in push order, with their sizes):
//   screen: cursor row, cursor column (window-relative, as WhereY/WhereX), current colour
//           (1 byte each), then the screen image (SCREEN_BYTES);
//   window: upper-left and lower-right corner words (2 bytes each: column - 1 in the low byte,
//           row - 1 in the high byte).
// Failures are fatal: "Нет памяти для экрана!", "Нет памяти для ОКНА!", "Видеостек исчерпан!",
// "В видеостек клали что-то не то!".
#pragma once

#include <cstdint>

namespace ui {

void PUSH_SCREEN();
// Restores the image, the colour and the cursor (in the window current at the pop); the text
// window is not part of the screen group.
void POP_SCREEN();
void PUSH_WINDOW();
// Restores the window; the cursor goes to its top-left corner.
void POP_WINDOW();

// The text window becomes the whole screen (columns 1..80, rows 1..25), cursor at its top-left.
void FULL_WINDOW();

// Bytes of the screen image: 2 x columns x rows.
std::uint16_t SCREEN_BYTES();

// The terminal is always a text screen: false.
bool IS_GRAPHICS_MODE();

}  // namespace ui
