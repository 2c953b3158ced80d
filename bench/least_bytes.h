// The least bytes a VT terminal that erases in colour (xterm, tmux) needs to turn one 80x25
// frame into another: the yardstick of the renderer's frames. A model of the terminal's
// cheapest controls, simpler than the renderer (a yardstick, not a proof of the least:
// the renderer may find a trick it misses):
//   cells      each cell that looks different: its glyph (UTF-8); a cursor move (CUP) to a
//              row's first such cell and a forward move (CUF) over each gap after it, or the
//              gap's glyphs rewritten when fewer; one colour change (SGR) wherever the colour
//              of the cells sent changes: "ESC[" and only the numbers that change, "m";
//   row erase  a row erased in one colour (CUP, SGR of the background, ECH "ESC[80X") and its
//              other cells written;
//   clear      the display erased in one colour (SGR of the background, ED "ESC[2J", 9 or 10
//              bytes) and then whatever differs from that;
//   scroll     a band of rows moved by one (DECSTBM, SU or SD, DECSTBM reset: 14 bytes), the
//              row brought in blank in the colour most of its blanks show, then whatever
//              differs.
// A blank looks only like its background; colours are the 16-colour ones (blink off).
// `from` null: the terminal's contents are unknown, so the display is erased first.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/screen.h"
#include "platform/vt_renderer.h"

namespace leastbytes {

using platform::Frame;
constexpr int kCols = platform::TextScreen::kColumns, kRows = platform::TextScreen::kRows;

inline std::size_t number_bytes(int n) { return std::to_string(n).size(); }
inline std::size_t glyph_bytes(std::uint8_t ch) {
  std::string s;
  platform::append_utf8(s, platform::cp866_screen_glyph(ch));
  return s.size();
}

// A cell as it looks: a blank by its background only; -1 a blank in the default colours.
constexpr std::uint32_t kBlank = 1u << 31;
inline std::uint32_t look(std::uint8_t ch, std::uint8_t attr) {
  return platform::cp866_screen_glyph(ch) == U' ' ? kBlank | (attr >> 4) : std::uint32_t{ch} << 8 | attr;
}
inline std::uint32_t blank_in(int bg) { return kBlank | static_cast<std::uint32_t>(bg & 0xFF); }
constexpr int kDefault = 0xFF;  // the background of the default colours

using Looks = std::array<std::uint32_t, kCols * kRows>;
inline Looks looks_of(const Frame& f) {
  Looks l;
  for (int i = 0; i < kCols * kRows; ++i) l[i] = look(f.video[i * 2], f.video[i * 2 + 1]);
  return l;
}

// SGR bytes for DOS colours (-1: not set): a foreground takes two digits, a bright background
// three.
inline std::size_t sgr_bytes(int fg_from, int bg_from, int fg, int bg) {
  std::size_t n = 3, params = 0;
  if (fg >= 0 && fg != fg_from) n += 2, ++params;
  if (bg >= 0 && bg != bg_from) n += bg >= 8 ? 3 : 2, ++params;
  return params == 0 ? 0 : n + params - 1;
}

// Pen colours carried from row to row.
struct Pen {
  int fg = -1, bg = -1;
};

// Row y written cell by cell over `shown`; `cursor_x` is where the cursor stands on the row
// (0: elsewhere).
inline std::size_t row_cells(const Looks& shown, const Frame& to, int y, Pen& pen, int cursor_x = 0) {
  std::size_t bytes = 0;
  int last_x = cursor_x - 1;  // the last cell written; -1: the cursor is not on the row
  auto put = [&](int x) {
    const int i = (y - 1) * kCols + x - 1;
    const std::uint8_t ch = to.video[i * 2], attr = to.video[i * 2 + 1];
    const bool blank = platform::cp866_screen_glyph(ch) == U' ';
    const int fg = blank ? -1 : attr & 0x0F, bg = attr >> 4;
    bytes += sgr_bytes(pen.fg, pen.bg, fg, bg) + glyph_bytes(ch);
    if (fg >= 0) pen.fg = fg;
    pen.bg = bg;
  };
  for (int x = 1; x <= kCols; ++x) {
    const int i = (y - 1) * kCols + x - 1;
    if (shown[i] == look(to.video[i * 2], to.video[i * 2 + 1])) continue;
    if (last_x < 0) {
      bytes += 3 + number_bytes(y) + (x > 1 ? 1 + number_bytes(x) : 0);
    } else if (x > last_x + 1) {
      const int gap = x - last_x - 1;
      const std::size_t jump = 3 + (gap > 1 ? number_bytes(gap) : 0);
      Pen p = pen;
      std::size_t rewrite = 0;
      for (int gx = last_x + 1; gx < x; ++gx) {
        const int g = (y - 1) * kCols + gx - 1;
        const std::uint8_t ch = to.video[g * 2], attr = to.video[g * 2 + 1];
        const int fg = platform::cp866_screen_glyph(ch) == U' ' ? -1 : attr & 0x0F;
        rewrite += sgr_bytes(p.fg, p.bg, fg, attr >> 4) + glyph_bytes(ch);
        if (fg >= 0) p.fg = fg;
        p.bg = attr >> 4;
      }
      if (rewrite < jump) {
        for (int gx = last_x + 1; gx < x; ++gx) put(gx);
      } else {
        bytes += jump;
      }
    }
    put(x);
    last_x = x;
  }
  return bytes;
}

// The background most blank cells of rows y1..y2 show, and how many; kDefault and 0 when
// none is blank.
struct Fill {
  int bg = kDefault, cells = 0;
};
inline Fill most_blank(const Frame& to, int y1, int y2) {
  std::array<int, 16> blanks{};
  for (int i = (y1 - 1) * kCols; i < y2 * kCols; ++i)
    if (const std::uint32_t l = look(to.video[i * 2], to.video[i * 2 + 1]); l & kBlank) ++blanks[l & 0x0F];
  const auto most = std::max_element(blanks.begin(), blanks.end());
  return *most == 0 ? Fill{} : Fill{static_cast<int>(most - blanks.begin()), *most};
}

// Row y: written cell by cell, or erased in the colour most of its blanks show and its other
// cells written, whichever is fewer.
inline std::size_t least_row(const Looks& shown, const Frame& to, int y, Pen& pen) {
  Pen by_cells = pen;
  const std::size_t cells = row_cells(shown, to, y, by_cells);
  if (cells == 0) return 0;
  const int bg = most_blank(to, y, y).bg;
  if (bg == kDefault) {
    pen = by_cells;
    return cells;
  }
  Looks erased = shown;
  std::fill_n(erased.begin() + (y - 1) * kCols, kCols, blank_in(bg));
  Pen by_erase = pen;
  const std::size_t head = 3 + number_bytes(y) + sgr_bytes(pen.fg, pen.bg, -1, bg) + 5;
  by_erase.bg = bg;
  const std::size_t erase = head + row_cells(erased, to, y, by_erase, 1);  // ECH leaves the cursor
  pen = erase < cells ? by_erase : by_cells;
  return std::min(cells, erase);
}

inline std::size_t least_rows(const Looks& shown, const Frame& to, Pen pen = {}) {
  std::size_t bytes = 0;
  for (int y = 1; y <= kRows; ++y) bytes += least_row(shown, to, y, pen);
  return bytes;
}

// The display erased in the background most blanks of `to` show (or in the default colours
// when it has none), then what differs.
inline std::size_t least_after_clear(const Frame& to) {
  const int bg = most_blank(to, 1, kRows).bg;
  Looks shown;
  shown.fill(blank_in(bg));
  if (bg == kDefault) return 4 + least_rows(shown, to);
  return sgr_bytes(-1, -1, -1, bg) + 4 + least_rows(shown, to, Pen{-1, bg});
}

// A band of rows a frame may show scrolled by one.
struct Band {
  int top, bottom;
};

// The least of the encodings above; the scroll is tried for each band given, both ways, also
// one row shorter at its far end.
inline std::size_t least_bytes(const Frame* from, const Frame& to, const std::vector<Band>& bands = {}) {
  if (!from) return least_after_clear(to);
  const Looks shown = looks_of(*from);
  std::size_t best = std::min(least_rows(shown, to), least_after_clear(to));
  for (const Band& b : bands)
    for (const bool up : {true, false})
      for (const int shorter : {0, 1}) {
        const int top = b.top + (up ? 0 : shorter), bottom = b.bottom - (up ? shorter : 0);
        Looks s = shown;
        const auto row = [&](int y) { return s.begin() + (y - 1) * kCols; };
        if (up)
          std::copy(row(top + 1), row(bottom + 1), row(top));
        else
          std::copy_backward(row(top), row(bottom), row(bottom + 1));
        const int fresh = up ? bottom : top;
        std::fill(row(fresh), row(fresh + 1), blank_in(most_blank(to, fresh, fresh).bg));
        best = std::min(best, 14 + least_rows(s, to));
      }
  return best;
}

}  // namespace leastbytes
