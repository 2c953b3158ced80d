#include "platform/vt_renderer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/cp866.h"

namespace platform {
namespace {

constexpr int kCols = TextScreen::kColumns;
constexpr int kRows = TextScreen::kRows;
// Unchanged cells on a row up to this many are rewritten instead of jumped over.
constexpr int kMaxRewrittenGap = 4;
// Erasing a row takes at least its ECH ("\x1b[80X").
constexpr std::size_t kLeastErasedRow = 5;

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

// The bytes of a frame as they are written, and what the terminal's cursor and SGR are
// after them. A row can be tried two ways from the same state (branch) and the shorter kept.
class Writer {
 public:
  explicit Writer(const RenderOptions& o) : o_(o) {}

  // A writer in this one's state with no bytes yet.
  Writer branch() const {
    Writer b(o_);
    b.at_ = at_;
    return b;
  }
  // Appends the bytes of a branch of this writer and takes its state.
  void take(const Writer& b) {
    out += b.out;
    at_ = b.at_;
  }

  void move_to(int x, int y) {
    if (x == at_.x && y == at_.y) return;
    if (y == at_.y && at_.x > 0 && x > at_.x) {  // forward on the same row: CUF is shortest
      out += "\x1b[";
      if (x - at_.x > 1) append_number(out, x - at_.x);
      out += 'C';
    } else {
      out += "\x1b[";
      append_number(out, o_.top + y);
      if (o_.left + x != 1) {
        out += ';';
        append_number(out, o_.left + x);
      }
      out += 'H';
    }
    at_.x = x;
    at_.y = y;
  }

  void put(std::uint8_t ch, const Style& s) {
    set_style(s);
    append_utf8(out, cp866_screen_glyph(ch));
    // Past the last column the cursor's place depends on the terminal's size: forget it.
    at_.x = at_.x == kCols ? -1 : at_.x + 1;
  }

  // ECH: n cells from the cursor become blanks in the current background; the cursor stays.
  void erase(int n) {
    out += "\x1b[";
    append_number(out, n);
    out += 'X';
  }

  // SGR 0: the terminal's default colours and no attributes.
  void reset_style() {
    out += "\x1b[0m";
    at_.style = Style{};
    at_.known = true;
  }
  // After a control that moves the cursor to a place of the terminal's choosing.
  void forget_position() { at_.x = at_.y = -1; }

  void set_style(const Style& s) {
    if (at_.known && s == at_.style) return;
    out += "\x1b[";
    bool first = true;
    auto param = [&](int n) {
      if (!first) out += ';';
      append_number(out, n);
      first = false;
    };
    if (!at_.known) {
      param(0);
      if (s.bold) param(1);
      if (s.blink) param(5);
      if (s.reverse) param(7);
      if (s.fg >= 0) param(s.fg);
      if (s.bg >= 0) param(s.bg);
    } else {
      if (s.bold != at_.style.bold) param(s.bold ? 1 : 22);
      if (s.blink != at_.style.blink) param(s.blink ? 5 : 25);
      if (s.reverse != at_.style.reverse) param(s.reverse ? 7 : 27);
      if (s.fg != at_.style.fg) param(s.fg >= 0 ? s.fg : 39);
      if (s.bg != at_.style.bg) param(s.bg >= 0 ? s.bg : 49);
    }
    out += 'm';
    at_.style = s;
    at_.known = true;
  }

  // The pen for an erase, which paints only the background: the background alone is set
  // where the rest is left as it is or is the default.
  void set_background(const Style& s) {
    if (at_.known && at_.style.bg == s.bg && !at_.style.reverse) return;
    if (at_.known && !at_.style.reverse) {
      Style b = at_.style;
      b.bg = s.bg;
      return set_style(b);
    }
    Style b;
    b.bg = s.bg;
    out += "\x1b[0";
    if (b.bg >= 0) {
      out += ';';
      append_number(out, b.bg);
    }
    out += 'm';
    at_.style = b;
    at_.known = true;
  }

  int x() const { return at_.x; }
  int y() const { return at_.y; }

  std::string out;

 private:
  struct State {
    int x = -1, y = -1;  // terminal cursor in screen coordinates; -1: unknown
    Style style;
    bool known = false;  // the terminal's current SGR is style
  };
  const RenderOptions& o_;
  State at_;
};

// The screen glyph of every byte, looked up once.
struct GlyphTable {
  char32_t glyph[256];
};
constexpr GlyphTable make_glyph_table() {
  GlyphTable t{};
  for (int b = 0; b < 256; ++b) t.glyph[b] = cp866_screen_glyph(static_cast<std::uint8_t>(b));
  return t;
}
constexpr GlyphTable kGlyphs = make_glyph_table();
// Bytes other than blanks show different glyphs, so a byte stands for its glyph.
constexpr bool glyphs_distinct() {
  for (int a = 0; a < 256; ++a)
    for (int b = a + 1; b < 256; ++b)
      if (kGlyphs.glyph[a] == kGlyphs.glyph[b] && kGlyphs.glyph[a] != U' ') return false;
  return true;
}
static_assert(glyphs_distinct());

// How a cell looks, as one comparable number: a glyph (its byte) in its style; a blank only
// by the colour it shows (its background, or under reverse video its foreground), so that a
// cell erased in a colour (which paints only the background) shows as a blank in it.
using Look = std::uint32_t;
constexpr Look kBlankLook = Look{1} << 31;
constexpr Look kReversedBlank = Look{1} << 30;
constexpr bool looks_fit() {
  for (const auto& mode : kStyleTable.look)
    for (const auto& blink : mode)
      for (const std::uint32_t l : blink)
        if (l >= (Look{1} << 19)) return false;
  return true;
}
static_assert(looks_fit(), "a style's look takes 19 bits, below the glyph's byte");
constexpr Look blank_look(const Style& s) {
  return kBlankLook | (s.reverse ? kReversedBlank | static_cast<Look>(s.fg + 1) : static_cast<Look>(s.bg + 1));
}
using Looks = std::array<Look, kCols * kRows>;

// Every cell's look by its byte and attribute, per colour mode and blink switch: a glyph's
// byte above its style's look, or the blank's look.
struct LookTable {
  Look cell[3][2][2][256];  // [mode][blink][blank][attribute]; a glyph's byte is added
  bool blank[256];
};
constexpr LookTable make_look_table() {
  LookTable t{};
  for (int ch = 0; ch < 256; ++ch) t.blank[ch] = kGlyphs.glyph[ch] == U' ';
  for (int m = 0; m < 3; ++m)
    for (int b = 0; b < 2; ++b)
      for (int a = 0; a < 256; ++a) {
        t.cell[m][b][0][a] = kStyleTable.look[m][b][a];
        t.cell[m][b][1][a] = blank_look(kStyleTable.style[m][b][a]);
      }
  return t;
}
constexpr LookTable kLooks = make_look_table();

Looks looks_of(const Frame& f, ColorMode mode) {
  const auto& cell = kLooks.cell[static_cast<int>(mode)][f.blink];
  Looks out;
  for (int i = 0; i < kCols * kRows; ++i) {
    const std::uint8_t ch = f.video[i * 2], attr = f.video[i * 2 + 1];
    out[i] = kLooks.blank[ch] ? cell[1][attr] : (Look{ch} << 19 | cell[0][attr]);
  }
  return out;
}

// The background most blank cells of rows y1..y2 show without reverse video (the colour to
// erase them in; only the background counts in an erase), with their count; none when no
// such cell is there.
struct Fill {
  std::optional<Style> style;
  int cells = 0;
};
Fill most_blank(const Looks& looks, int y1, int y2) {
  // By background, SGR 40..107 or -1 the default, plus one.
  std::array<int, 109> blanks{};
  int best = 0, best_bg = 0;
  for (int i = (y1 - 1) * kCols; i < y2 * kCols; ++i) {
    const Look l = looks[i];
    if ((l & (kBlankLook | kReversedBlank)) != kBlankLook) continue;
    const std::size_t b = static_cast<std::size_t>(l & 0xFF);
    if (++blanks[b] > best) {
      best = blanks[b];
      best_bg = static_cast<int>(b);
    }
  }
  if (best == 0) return {};
  Style s;
  s.bg = best_bg - 1;
  return {s, best};
}

// The cells of row y for which `needs(x)` holds, each written in its style; gaps of up to
// kMaxRewrittenGap cells between them are rewritten rather than jumped.
template <class Needs>
void send_cells(Writer& w, const Frame& next, const Style* styles, int y, Needs needs) {
  auto cell = [&](int x) { return ((y - 1) * kCols + (x - 1)) * 2; };
  for (int x = 1; x <= kCols; ++x) {
    if (!needs(x)) continue;
    if (w.y() == y && w.x() > 0 && w.x() < x && x - w.x() <= kMaxRewrittenGap)
      for (int gx = w.x(); gx < x; ++gx) w.put(next.video[cell(gx)], styles[next.video[cell(gx) + 1]]);
    w.move_to(x, y);
    w.put(next.video[cell(x)], styles[next.video[cell(x) + 1]]);
  }
}

// Row y erased in the background that most of its blank cells show, then its other cells
// sent; nothing when that cannot take fewer than `budget` bytes (each cell sent takes one at
// least).
bool send_row_erased(Writer& w, const Frame& next, const Style* styles, const Looks& want, int y,
                     std::size_t budget) {
  const Fill fill = most_blank(want, y, y);
  if (!fill.style || kLeastErasedRow + static_cast<std::size_t>(kCols - fill.cells) >= budget)
    return false;
  w.move_to(1, y);
  w.set_background(*fill.style);
  w.erase(kCols);
  const Look erased = blank_look(*fill.style);
  send_cells(w, next, styles, y, [&](int x) { return want[(y - 1) * kCols + x - 1] != erased; });
  return true;
}

// A band of rows moved by one inside a scrolling region (DECSTBM), as a list scrolls by one
// row: up (IND at the region's bottom: row y then shows row y + 1, the bottom row comes in
// blank) or down (RI at its top). Rows run the terminal's whole width, so whatever differs
// in them afterwards, the cells beside the list included, is sent as any change is.
struct Scroll {
  int top = 0, bottom = 0;  // screen rows, top < bottom
  bool up = true;
  int fresh() const { return up ? bottom : top; }  // the row brought in
};

const std::uint8_t* row_of(const Frame& f, int y) { return f.video.data() + (y - 1) * kCols * 2; }
bool same_row(const Frame& a, int ya, const Frame& b, int yb) {
  return std::equal(row_of(a, ya), row_of(a, ya) + kCols * 2, row_of(b, yb));
}
int same_cells(const Frame& a, int ya, const Frame& b, int yb) {
  const std::uint8_t *p = row_of(a, ya), *q = row_of(b, yb);
  int n = 0;
  for (int i = 0; i < kCols * 2; i += 2) {
    std::uint16_t u, v;
    std::memcpy(&u, p + i, 2);
    std::memcpy(&v, q + i, 2);
    n += u == v;
  }
  return n;
}

// The regions worth trying in each direction: the run of rows that have as many cells right
// or more when they show their neighbour row of the previous frame (the one above or below),
// the one with the most cells gained, and the regions ending one or two rows past it (the
// row brought in, and the one the scroll fills from the previous frame). Whether a scroll is
// taken is decided by the bytes of the frame with it and without it.
std::vector<Scroll> scroll_candidates(const Frame& previous, const Frame& next) {
  // Cells of each changed row that are right as it is; -1 for a row that did not change.
  std::array<int, kRows + 1> unmoved{};
  int changed_rows = 0;
  for (int y = 1; y <= kRows; ++y) {
    unmoved[y] = same_row(next, y, previous, y) ? -1 : same_cells(next, y, previous, y);
    changed_rows += unmoved[y] >= 0;
  }
  std::vector<Scroll> out;
  if (changed_rows < 2) return out;  // a scroll changes two rows at least
  struct Run {
    int gain = 0, moved = 0, top = 0, bottom = 0;
  };
  for (const bool up : {true, false}) {
    const int d = up ? 1 : -1;
    Run run, best;
    for (int y = up ? 1 : 2; y <= kRows + 1; ++y) {
      int g = -1;  // below 0: the row ends a run
      if (y <= kRows && y + d <= kRows) {
        if (unmoved[y] >= 0)
          g = same_cells(next, y, previous, y + d) - unmoved[y];
        else if (same_row(next, y, previous, y + d))
          g = 0;
      }
      if (g >= 0) {
        if (run.top == 0) run.top = y;
        run.gain += g;
        run.moved += g > 0;
        run.bottom = y;
        continue;
      }
      if (run.moved > 0 && run.gain > best.gain) best = run;
      run = Run{};
    }
    if (best.gain == 0) continue;
    for (int extra = 1; extra <= 2; ++extra) {
      const Scroll s = up ? Scroll{best.top, best.bottom + extra, true} : Scroll{best.top - extra, best.bottom, false};
      if (s.top >= 1 && s.bottom <= kRows) out.push_back(s);
    }
  }
  return out;
}

// The row brought in is blank in the pen's background: the default colours, or where the
// terminal erases in colour and has nothing beside the screen, `fill`.
void send_scroll(Writer& w, const Scroll& s, const std::optional<Style>& fill, const RenderOptions& o) {
  if (fill)
    w.set_background(*fill);
  else
    w.reset_style();
  w.out += "\x1b[";
  append_number(w.out, o.top + s.top);
  w.out += ';';
  append_number(w.out, o.top + s.bottom);
  w.out += 'r';
  w.forget_position();  // DECSTBM homes the cursor
  w.move_to(1, s.fresh());
  w.out += s.up ? "\x1b"
                  "D"
                : "\x1b"
                  "M";
  w.out += "\x1b[r";
  w.forget_position();
}

// The terminal is the screen: an erase of the display, or a row a scroll brings in, may take
// the screen's colours without colouring anything beside it.
bool colours_whole_rows(const RenderOptions& o) {
  return o.erase_in_colour && o.fills_terminal && o.left == 0 && o.top == 0;
}

// The cells of each row that look wrong over what the terminal shows, as it is and after the
// rows moved up or down by one: counted once for all the scrolls tried.
class WrongCells {
 public:
  WrongCells(const Looks& had, const Looks& want) : want_(want) {
    for (int y = 1; y <= kRows; ++y)
      for (int d = -1; d <= 1; ++d) {
        if (y + d < 1 || y + d > kRows) continue;
        const Look *w = want.data() + (y - 1) * kCols, *h = had.data() + (y + d - 1) * kCols;
        int n = 0;
        for (int x = 0; x < kCols; ++x) n += w[x] != h[x];
        counts_[y][d + 1] = n;
      }
  }
  // After the scroll, the row brought in showing `fresh`.
  std::size_t after(const Scroll& s, Look fresh) const {
    std::size_t n = 0;
    for (int y = 1; y <= kRows; ++y) {
      if (y == s.fresh()) {
        const Look* w = want_.data() + (y - 1) * kCols;
        n += static_cast<std::size_t>(std::count_if(w, w + kCols, [&](Look l) { return l != fresh; }));
      } else {
        const int d = y < s.top || y > s.bottom ? 0 : s.up ? 1 : -1;
        n += static_cast<std::size_t>(counts_[y][d + 1]);
      }
    }
    return n;
  }

 private:
  const Looks& want_;
  std::array<std::array<int, 3>, kRows + 1> counts_{};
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

namespace {

// How a frame begins before its rows are sent: from what the previous frame left (or, with
// none, the display erased in the default colours), the display erased in one colour, or a
// band of rows scrolled.
struct Opening {
  enum class Kind { rows, erase_display, scroll } kind = Kind::rows;
  Scroll scroll;
  std::optional<Style> fill;  // erase_display: its colour; scroll: the row brought in's (none: default)
};

// The frame's bytes from how it begins; `want` and `had` are the looks of next and previous.
std::string render(const Frame* previous, const Looks* had, const Frame& next, const Looks& want,
                   const RenderOptions& options, const Opening& op) {
  const Style* next_style = kStyleTable.style[static_cast<int>(options.colors)][next.blink];
  Looks made;  // what the terminal shows where that is not `had`
  const Looks& shown = previous && op.kind == Opening::Kind::rows ? *had : made;
  if (op.kind == Opening::Kind::erase_display) {
    made.fill(blank_look(*op.fill));
  } else if (!previous) {
    made.fill(blank_look(Style{}));
  } else if (op.kind == Opening::Kind::scroll) {
    made = *had;
    {
      const Scroll& s = op.scroll;
      const auto row = [&](int y) { return made.begin() + (y - 1) * kCols; };
      if (s.up)
        std::copy(row(s.top + 1), row(s.bottom + 1), row(s.top));
      else
        std::copy_backward(row(s.top), row(s.bottom), row(s.bottom + 1));
      std::fill(row(s.fresh()), row(s.fresh() + 1), blank_look(op.fill ? *op.fill : Style{}));
    }
  }
  std::array<bool, kRows + 1> row_dirty{};
  bool any_change = op.kind != Opening::Kind::rows;
  for (int y = 1; y <= kRows; ++y) {
    const auto at = shown.begin() + (y - 1) * kCols;
    row_dirty[y] = !std::equal(at, at + kCols, want.begin() + (y - 1) * kCols);
    any_change |= row_dirty[y];
  }

  Writer w(options);
  std::string& out = w.out;
  const bool was_visible = !previous || previous->cursor_visible();
  bool visible_now = was_visible;
  if (any_change && was_visible) {
    out += "\x1b[?25l";  // no cursor running across the screen while drawing
    visible_now = false;
  }
  if (op.kind == Opening::Kind::erase_display) {
    w.set_background(*op.fill);
    out += "\x1b[2J";
  } else if (!previous) {
    w.reset_style();
    out += "\x1b[2J";
  } else if (op.kind == Opening::Kind::scroll) {
    send_scroll(w, op.scroll, op.fill, options);
  }

  for (int y = 1; y <= kRows; ++y) {
    if (!row_dirty[y]) continue;
    // The changed cells, or, where the terminal erases in colour, the row erased and the
    // cells that differ from the erased row: whichever takes fewer bytes.
    Writer changes = w.branch();
    send_cells(changes, next, next_style, y,
               [&](int x) { return shown[(y - 1) * kCols + x - 1] != want[(y - 1) * kCols + x - 1]; });
    Writer erased = w.branch();
    const bool erased_shorter = options.erase_in_colour &&
                                send_row_erased(erased, next, next_style, want, y, changes.out.size()) &&
                                erased.out.size() < changes.out.size();
    w.take(erased_shorter ? erased : changes);
  }

  if (next.cursor_visible()) {
    const bool moved = !previous || op.kind != Opening::Kind::rows || previous->cursor_x != next.cursor_x ||
                       previous->cursor_y != next.cursor_y;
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

}  // namespace

// Each way the frame can begin is rendered and the one of the fewest bytes sent.
std::string render_frame(const Frame* previous, const Frame& next, const RenderOptions& options) {
  const Looks want = looks_of(next, options.colors);
  Looks had;
  if (previous) had = looks_of(*previous, options.colors);
  const Looks* had_looks = previous ? &had : nullptr;
  std::string best = render(previous, had_looks, next, want, options, {});
  if (previous && best.empty()) return best;
  const auto keep_shorter = [&](const Opening& op) {
    std::string out = render(previous, had_looks, next, want, options, op);
    if (out.size() < best.size()) best = std::move(out);
  };
  const bool whole_rows = colours_whole_rows(options);
  if (whole_rows) {
    // Tried only when it can be shorter: each cell the erase leaves wrong takes a byte at least.
    const Fill fill = most_blank(want, 1, kRows);
    if (fill.style && static_cast<std::size_t>(kCols * kRows - fill.cells) < best.size())
      keep_shorter({Opening::Kind::erase_display, {}, fill.style});
  }
  if (!previous || previous->blink != next.blink) return best;
  const std::vector<Scroll> scrolls = scroll_candidates(*previous, next);
  if (scrolls.empty()) return best;
  const WrongCells wrong(had, want);
  for (const Scroll& s : scrolls) {
    const std::optional<Style> fill = whole_rows ? most_blank(want, s.fresh(), s.fresh()).style : std::nullopt;
    // Each cell the scroll leaves wrong takes a byte at least, the scroll itself 10.
    if (wrong.after(s, fill ? blank_look(*fill) : blank_look(Style{})) + 10 < best.size())
      keep_shorter({Opening::Kind::scroll, s, fill});
  }
  return best;
}

}  // namespace platform
