#include "platform/vt_renderer.h"

#include <algorithm>
#include <cstring>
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

// A cell shows as an erased one when its glyph is a blank and its style shows the same
// background without reverse video (an erase paints only the background).
constexpr bool is_blank(std::uint8_t ch) { return cp866_screen_glyph(ch) == U' '; }
constexpr bool erasable(const Style& s) { return !s.reverse; }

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
bool send_row_erased(Writer& w, const Frame& next, const Style* styles, int y, std::size_t budget) {
  auto cell = [&](int x) { return ((y - 1) * kCols + (x - 1)) * 2; };
  auto covered_by = [&](int x, const Style& by) {
    const Style& s = styles[next.video[cell(x) + 1]];
    return is_blank(next.video[cell(x)]) && erasable(s) && s.bg == by.bg;
  };
  // Blank cells by background (SGR 40..107, or -1 the default), with the style of the first.
  std::array<int, 109> blanks{};
  std::array<const Style*, 109> first{};
  int best = 0;
  const Style* fill = nullptr;
  for (int x = 1; x <= kCols; ++x) {
    const Style& s = styles[next.video[cell(x) + 1]];
    if (!is_blank(next.video[cell(x)]) || !erasable(s)) continue;
    const std::size_t b = static_cast<std::size_t>(s.bg + 1);
    if (!first[b]) first[b] = &s;
    if (++blanks[b] > best) {
      best = blanks[b];
      fill = first[b];
    }
  }
  if (fill == nullptr || kLeastErasedRow + static_cast<std::size_t>(kCols - best) >= budget) return false;
  w.move_to(1, y);
  w.set_style(*fill);
  w.erase(kCols);
  send_cells(w, next, styles, y, [&](int x) { return !covered_by(x, *fill); });
  return true;
}

// A band of rows moved by one inside a scrolling region (DECSTBM), as a list scrolls by one
// row: up (IND at the region's bottom: row y then shows row y + 1, the bottom row comes in
// blank) or down (RI at its top). Rows run the terminal's whole width, so whatever differs
// in them afterwards, the cells beside the list included, is sent as any change is.
struct Scroll {
  int top = 0, bottom = 0;  // screen rows, top < bottom
  bool up = true;
};

// A scroll is tried only when the rows it moves get at least this many more cells right
// than they have without it (three rows of a list 40 columns wide), in at least this many
// changed rows (a highlight moved from row to row changes two).
constexpr int kLeastGain = 120;
constexpr int kLeastMovedRows = 3;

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

// The previous frame as the terminal shows it after the scroll; `fresh` is the row the scroll
// brings in, blank in the default colours (which no cell of a frame need look like).
Frame scrolled(const Frame& f, const Scroll& s, int& fresh) {
  Frame out = f;
  for (int k = 0; k < s.bottom - s.top; ++k) {
    const int y = s.up ? s.top + k : s.bottom - k;
    std::copy_n(row_of(f, s.up ? y + 1 : y - 1), kCols * 2, out.video.begin() + (y - 1) * kCols * 2);
  }
  fresh = s.up ? s.bottom : s.top;
  return out;
}

// The regions worth trying: the run of rows that have as many cells right or more when they
// show their neighbour row of the previous frame (the one above or below, whichever gains
// more), and the regions ending one or two rows past it (the row brought in, and the one the
// scroll fills from the previous frame).
std::vector<Scroll> scroll_candidates(const Frame& previous, const Frame& next) {
  // Cells of each changed row that are right as it is; -1 for a row that did not change.
  std::array<int, kRows + 1> unmoved{};
  int changed_rows = 0;
  for (int y = 1; y <= kRows; ++y) {
    unmoved[y] = same_row(next, y, previous, y) ? -1 : same_cells(next, y, previous, y);
    changed_rows += unmoved[y] >= 0;
  }
  if (changed_rows < kLeastMovedRows) return {};
  struct Run {
    int gain = 0, moved = 0, top = 0, bottom = 0;
  } best;
  bool best_up = true;
  for (const bool up : {true, false}) {
    const int d = up ? 1 : -1;
    Run run;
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
      if (run.moved >= kLeastMovedRows && run.gain > best.gain) {
        best = run;
        best_up = up;
      }
      run = Run{};
    }
  }
  std::vector<Scroll> out;
  if (best.gain < kLeastGain) return out;
  for (int extra = 1; extra <= 2; ++extra) {
    const Scroll s =
        best_up ? Scroll{best.top, best.bottom + extra, true} : Scroll{best.top - extra, best.bottom, false};
    if (s.top >= 1 && s.bottom <= kRows) out.push_back(s);
  }
  return out;
}

void send_scroll(Writer& w, const Scroll& s, const RenderOptions& o) {
  w.reset_style();  // the row brought in is blank in the default colours, margins alike
  w.out += "\x1b[";
  append_number(w.out, o.top + s.top);
  w.out += ';';
  append_number(w.out, o.top + s.bottom);
  w.out += 'r';
  w.forget_position();  // DECSTBM homes the cursor
  w.move_to(1, s.up ? s.bottom : s.top);
  w.out += s.up ? "\x1b"
                  "D"
                : "\x1b"
                  "M";
  w.out += "\x1b[r";
  w.forget_position();
}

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

// The frame's bytes, from the previous frame as the terminal shows it after the scroll when
// one is given.
std::string render(const Frame* previous, const Frame& next, const RenderOptions& options,
                   const Scroll* scroll) {
  Frame moved_rows;
  int fresh = 0;
  if (scroll) moved_rows = scrolled(*previous, *scroll, fresh);
  const Frame* shown = scroll ? &moved_rows : previous;
  const int mode = static_cast<int>(options.colors);
  const Style* next_style = kStyleTable.style[mode][next.blink];
  const std::uint32_t* next_look = kStyleTable.look[mode][next.blink];
  const std::uint32_t* prev_look = kStyleTable.look[mode][shown ? shown->blink : next.blink];
  // Rows whose bytes are the same look the same when the blink switch stayed.
  std::array<bool, kRows + 1> row_dirty{};
  bool any_change = false;
  for (int y = 1; y <= kRows; ++y) {
    const std::size_t at = static_cast<std::size_t>((y - 1) * kCols * 2);
    row_dirty[y] =
        !shown || shown->blink != next.blink || y == fresh ||
        !std::equal(next.video.begin() + at, next.video.begin() + at + kCols * 2, shown->video.begin() + at);
  }
  auto changed = [&](int x, int y) {
    if (!shown || y == fresh) return true;
    if (!row_dirty[y]) return false;
    const int i = ((y - 1) * kCols + (x - 1)) * 2;
    return shown->video[i] != next.video[i] || prev_look[shown->video[i + 1]] != next_look[next.video[i + 1]];
  };
  for (int y = 1; y <= kRows && !any_change; ++y)
    for (int x = 1; x <= kCols && !any_change && row_dirty[y]; ++x) any_change = changed(x, y);

  Writer w(options);
  std::string& out = w.out;
  const bool was_visible = !previous || previous->cursor_visible();
  bool visible_now = was_visible;
  if (any_change && was_visible) {
    out += "\x1b[?25l";  // no cursor running across the screen while drawing
    visible_now = false;
  }
  if (!previous) out += "\x1b[0m\x1b[2J";
  if (scroll) send_scroll(w, *scroll, options);

  for (int y = 1; y <= kRows; ++y) {
    if (!row_dirty[y]) continue;
    // The changed cells, or, where the terminal erases in colour, the row erased and the
    // cells that differ from the erased row: whichever takes fewer bytes.
    Writer changes = w.branch();
    send_cells(changes, next, next_style, y, [&](int x) { return changed(x, y); });
    Writer erased = w.branch();
    const bool erased_shorter = options.erase_in_colour &&
                                send_row_erased(erased, next, next_style, y, changes.out.size()) &&
                                erased.out.size() < changes.out.size();
    w.take(erased_shorter ? erased : changes);
  }

  if (next.cursor_visible()) {
    const bool moved =
        !previous || scroll || previous->cursor_x != next.cursor_x || previous->cursor_y != next.cursor_y;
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

std::string render_frame(const Frame* previous, const Frame& next, const RenderOptions& options) {
  std::string best = render(previous, next, options, nullptr);
  if (!previous || previous->blink != next.blink || best.empty()) return best;
  for (const Scroll& s : scroll_candidates(*previous, next)) {
    std::string out = render(previous, next, options, &s);
    if (out.size() < best.size()) best = std::move(out);
  }
  return best;
}

}  // namespace platform
