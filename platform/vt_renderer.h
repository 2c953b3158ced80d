// The VT/xterm renderer: turns the 80x25 text screen into the bytes that make a UTF-8
// terminal show it. A pure function of the previous frame and the new one, so every byte it
// sends can be checked in a test.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace platform {

enum class ColorMode {
  c16,   // 16 foreground and 16 background colours (SGR 30-37/90-97, 40-47/100-107)
  c8,    // 8 colours: a bright foreground is shown bold, a bright background is lost
  mono,  // no colours: a coloured background is reverse video, a bright foreground bold
};

struct RenderOptions {
  ColorMode colors = ColorMode::c16;
  // Terminal cell (0-based) where the screen's top-left cell goes; centres the 80x25 screen
  // in a larger terminal.
  int left = 0;
  int top = 0;
  // The terminal takes DECSCUSR: the cursor's shape is sent with it.
  bool cursor_shapes = true;
  // The terminal erases in the current background colour (back-colour erase): a row mostly
  // blank in one colour is erased in that colour (ECH), and only the other cells are sent.
  bool erase_in_colour = false;
  // The terminal is the screen's size: with erase_in_colour, erasing the display or a row
  // brought in by a scroll in the screen's colours colours nothing beside the screen.
  bool fills_terminal = true;
};

// What the terminal shows after a frame: the cells, the cursor and the blink switch.
struct Frame {
  std::array<std::uint8_t, TextScreen::kBytes> video{};
  int cursor_x = 1, cursor_y = 1;  // 1-based screen coordinates
  std::uint16_t cursor_shape = TextScreen::kDefaultCursorShape;
  bool blink = true;

  static Frame of(const TextScreen& screen);
  bool cursor_visible() const;
};

// Bytes that turn a terminal showing `previous` into one showing `next`: only the cells that
// look different (blanks by the colour they show), each colour change as one SGR, short gaps
// on a row rewritten rather than jumped, then the cursor. The frame may begin another way
// when that makes it shorter, decided by its bytes: where the terminal erases in colour and
// is the screen, the display erased in the colour most blanks show (ED 2) and the rest drawn
// over it; where a band of rows shows the rows above or below it in the previous frame (a
// list scrolled by one row), the rows moved in a scrolling region (DECSTBM, then IND or RI).
// With erase_in_colour a row goes out erased in one colour (ECH) with the cells that differ
// from that, when that is shorter. `previous` null means the terminal's contents are
// unknown: it is cleared and everything drawn. Returns an empty string when nothing changed.
// The terminal is assumed to have autowrap off.
std::string render_frame(const Frame* previous, const Frame& next, const RenderOptions& options);

// DECSCUSR for a BIOS cursor shape: block (ESC[2 q) when the cursor fills at least the lower
// half of the cell from its end line (start*2 <= end: 0010h, 0007h, 0307h), underline
// (ESC[4 q) for thinner shapes (0607h, 0D0Eh, 0407h).
const char* cursor_shape_sequence(std::uint16_t shape);

}  // namespace platform
