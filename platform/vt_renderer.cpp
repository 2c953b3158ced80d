#include "platform/vt_renderer.h"

#include <algorithm>

#include "platform/cp866.h"

namespace platform {
namespace {

constexpr int kCols = TextScreen::kColumns;
constexpr int kRows = TextScreen::kRows;
// Unchanged cells on a row up to this many are rewritten instead of jumped over.
constexpr int kMaxRewrittenGap = 4;

// DOS colour n is ANSI colour kAnsiOfDos[n].
constexpr int kAnsiOfDos[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// How a cell's attribute looks on the terminal; fg/bg are SGR numbers, -1 the default.
struct Style {
  int fg = -1, bg = -1;
  bool bold = false, blink = false, reverse = false;
  friend bool operator==(const Style&, const Style&) = default;
};

constexpr Style style_of(std::uint8_t attr, bool blink, ColorMode mode) {
  Style s;
  const int fg = attr & 0x0F;
  const int bg = blink ? (attr >> 4) & 0x07 : attr >> 4;
  s.blink = blink && (attr & 0x80);
  switch (mode) {
    case ColorMode::c16: {
      const int f = kAnsiOfDos[fg], b = kAnsiOfDos[bg];
      s.fg = f < 8 ? 30 + f : 90 + f - 8;
      s.bg = b < 8 ? 40 + b : 100 + b - 8;
      break;
    }
    case ColorMode::c8: {
      const int f = kAnsiOfDos[fg];
      s.fg = 30 + (f & 7);
      s.bold = f >= 8;
      s.bg = 40 + (kAnsiOfDos[bg] & 7);
      break;
    }
    case ColorMode::mono:
      s.reverse = (bg & 7) != 0;
      s.bold = (fg & 8) != 0;
      break;
  }
  return s;
}

// Every attribute's style and its look as one comparable number, per colour mode and blink
// switch, computed at compile time.
struct StyleTable {
  Style style[3][2][256];
  std::uint32_t look[3][2][256];
};
constexpr StyleTable make_style_table() {
  StyleTable t{};
  for (int m = 0; m < 3; ++m)
    for (int b = 0; b < 2; ++b)
      for (int a = 0; a < 256; ++a) {
        const Style s = style_of(static_cast<std::uint8_t>(a), b != 0, static_cast<ColorMode>(m));
        t.style[m][b][a] = s;
        t.look[m][b][a] = static_cast<std::uint32_t>(s.fg + 1) | static_cast<std::uint32_t>(s.bg + 1) << 8 |
                          std::uint32_t{s.bold} << 16 | std::uint32_t{s.blink} << 17 |
                          std::uint32_t{s.reverse} << 18;
      }
  return t;
}
constexpr StyleTable kStyleTable = make_style_table();

enum class CursorStyle { block, underline };
CursorStyle cursor_style(std::uint16_t shape) {
  const int start = (shape >> 8) & 0x1F, end = shape & 0x1F;
  return start * 2 <= end ? CursorStyle::block : CursorStyle::underline;
}

void append_number(std::string& out, int n) { out += std::to_string(n); }

class Writer {
 public:
  Writer(std::string& out, const RenderOptions& o) : out_(out), o_(o) {}

  void move_to(int x, int y) {
    if (x == x_ && y == y_) return;
    if (y == y_ && x_ > 0 && x > x_) {  // forward on the same row: CUF is shortest
      out_ += "\x1b[";
      if (x - x_ > 1) append_number(out_, x - x_);
      out_ += 'C';
    } else {
      out_ += "\x1b[";
      append_number(out_, o_.top + y);
      if (o_.left + x != 1) {
        out_ += ';';
        append_number(out_, o_.left + x);
      }
      out_ += 'H';
    }
    x_ = x;
    y_ = y;
  }

  void put(std::uint8_t ch, const Style& s) {
    set_style(s);
    append_utf8(out_, cp866_screen_glyph(ch));
    // Past the last column the cursor's place depends on the terminal's size: forget it.
    x_ = x_ == kCols ? -1 : x_ + 1;
  }

  void set_style(const Style& s) {
    if (known_ && s == style_) return;
    out_ += "\x1b[";
    bool first = true;
    auto param = [&](int n) {
      if (!first) out_ += ';';
      append_number(out_, n);
      first = false;
    };
    if (!known_) {
      param(0);
      if (s.bold) param(1);
      if (s.blink) param(5);
      if (s.reverse) param(7);
      if (s.fg >= 0) param(s.fg);
      if (s.bg >= 0) param(s.bg);
    } else {
      if (s.bold != style_.bold) param(s.bold ? 1 : 22);
      if (s.blink != style_.blink) param(s.blink ? 5 : 25);
      if (s.reverse != style_.reverse) param(s.reverse ? 7 : 27);
      if (s.fg != style_.fg) param(s.fg >= 0 ? s.fg : 39);
      if (s.bg != style_.bg) param(s.bg >= 0 ? s.bg : 49);
    }
    out_ += 'm';
    style_ = s;
    known_ = true;
  }

  int x() const { return x_; }
  int y() const { return y_; }

 private:
  std::string& out_;
  const RenderOptions& o_;
  int x_ = -1, y_ = -1;  // terminal cursor in screen coordinates; -1: unknown
  Style style_;
  bool known_ = false;   // the terminal's current SGR is style_
};

}  // namespace

Frame Frame::of(const TextScreen& screen) {
  Frame f;
  const auto v = screen.video();
  std::copy(v.begin(), v.end(), f.video.begin());
  f.cursor_x = screen.cursor_x();
  f.cursor_y = screen.cursor_y();
  f.cursor_shape = screen.cursor_shape;
  f.blink = screen.blink;
  return f;
}

bool Frame::cursor_visible() const {
  return (cursor_shape & 0x2000) == 0 && (cursor_shape >> 8) <= (cursor_shape & 0xFF);
}

const char* cursor_shape_sequence(std::uint16_t shape) {
  return cursor_style(shape) == CursorStyle::block ? "\x1b[2 q" : "\x1b[4 q";
}

std::string render_frame(const Frame* previous, const Frame& next, const RenderOptions& options) {
  const int mode = static_cast<int>(options.colors);
  const Style* next_style = kStyleTable.style[mode][next.blink];
  const std::uint32_t* next_look = kStyleTable.look[mode][next.blink];
  const std::uint32_t* prev_look = kStyleTable.look[mode][previous ? previous->blink : next.blink];
  // Rows whose bytes are the same look the same when the blink switch stayed.
  std::array<bool, kRows + 1> row_dirty{};
  bool any_change = false;
  for (int y = 1; y <= kRows; ++y) {
    const std::size_t at = static_cast<std::size_t>((y - 1) * kCols * 2);
    row_dirty[y] = !previous || previous->blink != next.blink ||
                   !std::equal(next.video.begin() + at, next.video.begin() + at + kCols * 2, previous->video.begin() + at);
  }
  auto changed = [&](int x, int y) {
    if (!previous) return true;
    if (!row_dirty[y]) return false;
    const int i = ((y - 1) * kCols + (x - 1)) * 2;
    return previous->video[i] != next.video[i] || prev_look[previous->video[i + 1]] != next_look[next.video[i + 1]];
  };
  for (int y = 1; y <= kRows && !any_change; ++y)
    for (int x = 1; x <= kCols && !any_change && row_dirty[y]; ++x) any_change = changed(x, y);

  std::string out;
  Writer w(out, options);
  const bool was_visible = !previous || previous->cursor_visible();
  bool visible_now = was_visible;
  if (any_change && was_visible) {
    out += "\x1b[?25l";  // no cursor running across the screen while drawing
    visible_now = false;
  }
  if (!previous) out += "\x1b[0m\x1b[2J";

  for (int y = 1; y <= kRows; ++y) {
    if (!row_dirty[y]) continue;
    for (int x = 1; x <= kCols; ++x) {
      if (!changed(x, y)) continue;
      if (w.y() == y && w.x() > 0 && w.x() < x && x - w.x() <= kMaxRewrittenGap) {
        for (int gx = w.x(); gx < x; ++gx) {
          const int i = ((y - 1) * kCols + (gx - 1)) * 2;
          w.put(next.video[i], next_style[next.video[i + 1]]);
        }
      }
      w.move_to(x, y);
      const int i = ((y - 1) * kCols + (x - 1)) * 2;
      w.put(next.video[i], next_style[next.video[i + 1]]);
    }
  }

  if (next.cursor_visible()) {
    const bool moved = !previous || previous->cursor_x != next.cursor_x || previous->cursor_y != next.cursor_y;
    if (any_change || moved || !was_visible) w.move_to(next.cursor_x, next.cursor_y);
    if (options.cursor_shapes && (!previous || !previous->cursor_visible() ||
                                  cursor_style(previous->cursor_shape) != cursor_style(next.cursor_shape)))
      out += cursor_shape_sequence(next.cursor_shape);
    if (!visible_now) out += "\x1b[?25h";
  } else if (visible_now) {
    out += "\x1b[?25l";
  }
  return out;
}

}  // namespace platform
