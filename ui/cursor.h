// The cursor's shape and visibility, and the blink switch. Shapes are BIOS words: start line in
// the high byte, end line in the low byte; 2000h is invisible, 0010h the full block of the
// editors' overwrite mode.
#pragma once

#include <cstdint>

namespace ui {

// Remembers the current shape unless one is remembered already, then hides the cursor.
void HIDE_CURSOR();
// Sets the remembered shape (the start-up shape when none is remembered) and forgets it, so
// one SHOW_CURSOR undoes any number of HIDE_CURSOR calls.
void SHOW_CURSOR();
void SET_CURSOR_SHAPE(std::uint16_t shape);

// Bit 7 of a colour means a bright background / blinking. Start-up switches blinking off, the
// exit routine back on.
void BLINK_OFF();
void BLINK_ON();

}  // namespace ui
