#include "platform/vt_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp866.h"

namespace platform {
namespace {

// Shows escape bytes readably in failure messages.
std::string visible(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\x1b' ? std::string("\\e") : std::string(1, c);
  return out;
}

// A minimal VT interpreter: just what the renderer may send (CUP, CUF, SGR, ED 2 and ECH with
// back-colour erase, DECSTBM with IND and RI scrolling in the background colour, DECTCEM,
// DECSCUSR, UTF-8 text with autowrap off). Anything else fails the test.
class MiniVt {
 public:
  struct Cell {
    char32_t ch = ' ';
    int fg = -1, bg = -1;
    bool bold = false, blink = false, reverse = false;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  // How a cell looks: reverse video swaps the colours (-2 the default foreground, -1 the
  // default background); a blank shows only its background.
  struct Look {
    char32_t ch;
    int fg, bg;
    bool bold, blink;
    friend bool operator==(const Look&, const Look&) = default;
  };
  static Look look(const Cell& c) {
    int fg = c.fg >= 0 ? c.fg - 30 : -2, bg = c.bg >= 0 ? c.bg - 40 : -1;
    if (c.reverse) std::swap(fg, bg);
    if (c.ch == U' ') return {c.ch, 0, bg, false, false};
    return {c.ch, fg, bg, c.bold, c.blink};
  }
  MiniVt(int cols, int rows) : cols_(cols), rows_(rows), cells_(cols * rows), bottom_(rows - 1) {}

  void feed(const std::string& bytes) {
    std::string_view s = bytes;
    while (!s.empty()) {
      if (s[0] == '\x1b' && s.size() >= 2 && (s[1] == 'D' || s[1] == 'M')) {
        s[1] == 'D' ? index() : reverse_index();
        s.remove_prefix(2);
        continue;
      }
      if (s[0] == '\x1b') {
        ASSERT_GE(s.size(), 3u) << visible(std::string(s));
        ASSERT_EQ(s[1], '[');
        std::size_t i = 2;
        while (i < s.size() && !(s[i] >= 0x40 && s[i] <= 0x7E)) ++i;
        ASSERT_LT(i, s.size());
        control(std::string(s.substr(2, i - 2)), s[i]);
        s.remove_prefix(i + 1);
        continue;
      }
      char32_t cp;
      std::size_t len = decode_utf8(s, cp);
      ASSERT_GT(len, 0u);
      ASSERT_GE(cp, 0x20u) << "control byte sent as text";
      if (x_ < cols_ && y_ < rows_) {
        Cell& c = cells_[y_ * cols_ + x_];
        c = pen_;
        c.ch = cp;
      }
      if (x_ < cols_ - 1) ++x_;  // autowrap off: the last column is overwritten
      s.remove_prefix(len);
    }
  }

  const Cell& at(int col, int row) const { return cells_[row * cols_ + col]; }  // 0-based
  // The same on the screen: every cell looks alike, the cursor alike. Where a hidden cursor
  // was left, and its shape, show nowhere.
  bool operator==(const MiniVt& o) const {
    for (std::size_t i = 0; i < cells_.size(); ++i)
      if (!(look(cells_[i]) == look(o.cells_[i]))) return false;
    return cursor_on_ == o.cursor_on_ && (!cursor_on_ || (x_ == o.x_ && y_ == o.y_ && shape_ == o.shape_));
  }
  int x() const { return x_; }
  int y() const { return y_; }
  bool cursor_on() const { return cursor_on_; }
  int shape() const { return shape_; }

 private:
  std::vector<int> numbers(const std::string& p) {
    std::vector<int> v{0};
    for (char c : p) {
      if (c == ';')
        v.push_back(0);
      else
        v.back() = v.back() * 10 + (c - '0');
    }
    return v;
  }
  void control(const std::string& p, char fin) {
    if (p == "?25") {
      ASSERT_TRUE(fin == 'h' || fin == 'l');
      cursor_on_ = fin == 'h';
      return;
    }
    if (fin == 'q') {
      ASSERT_TRUE(p == "2 " || p == "4 ") << p;
      shape_ = p[0] - '0';
      return;
    }
    const std::vector<int> n = numbers(p);
    switch (fin) {
      case 'H':
        y_ = std::max(n[0], 1) - 1;
        x_ = n.size() > 1 ? std::max(n[1], 1) - 1 : 0;
        break;
      case 'C': x_ = std::min(x_ + std::max(n[0], 1), cols_ - 1); break;
      case 'X':  // blanks in the current background; the cursor stays
        for (int k = 0; k < std::max(n[0], 1) && x_ + k < cols_; ++k) {
          Cell& c = cells_[y_ * cols_ + x_ + k];
          c = Cell{};
          c.bg = pen_.bg;
        }
        break;
      case 'r':  // the scrolling region; the cursor goes home
        top_ = p.empty() ? 0 : n[0] - 1;
        bottom_ = p.empty() ? rows_ - 1 : n[1] - 1;
        ASSERT_LT(top_, bottom_);
        x_ = y_ = 0;
        break;
      case 'J':
        ASSERT_EQ(n[0], 2);
        for (Cell& c : cells_) {  // in the pen's background (back-colour erase)
          c = Cell{};
          c.bg = pen_.bg;
        }
        break;
      case 'm':
        for (int k : n) {
          if (k == 0)
            pen_ = Cell{};
          else if (k == 1)
            pen_.bold = true;
          else if (k == 5)
            pen_.blink = true;
          else if (k == 7)
            pen_.reverse = true;
          else if (k == 22)
            pen_.bold = false;
          else if (k == 25)
            pen_.blink = false;
          else if (k == 27)
            pen_.reverse = false;
          else if ((k >= 30 && k <= 37) || (k >= 90 && k <= 97))
            pen_.fg = k;
          else if ((k >= 40 && k <= 47) || (k >= 100 && k <= 107))
            pen_.bg = k;
          else if (k == 39)
            pen_.fg = -1;
          else if (k == 49)
            pen_.bg = -1;
          else
            FAIL() << "SGR " << k;
        }
        break;
      default: FAIL() << "unexpected control " << p << fin;
    }
  }
  // IND: down a row, at the region's bottom the region moves up; RI the reverse. The row
  // brought in is blank in the pen's background (back-colour erase, as xterm and tmux do).
  void index() {
    if (y_ != bottom_) return void(y_ = std::min(y_ + 1, rows_ - 1));
    for (int y = top_; y < bottom_; ++y) std::copy_n(&cells_[(y + 1) * cols_], cols_, &cells_[y * cols_]);
    blank_row(bottom_);
  }
  void reverse_index() {
    if (y_ != top_) return void(y_ = std::max(y_ - 1, 0));
    for (int y = bottom_; y > top_; --y) std::copy_n(&cells_[(y - 1) * cols_], cols_, &cells_[y * cols_]);
    blank_row(top_);
  }
  void blank_row(int y) {
    for (int x = 0; x < cols_; ++x) {
      cells_[y * cols_ + x] = Cell{};
      cells_[y * cols_ + x].bg = pen_.bg;
    }
  }
  int cols_, rows_;
  std::vector<Cell> cells_;
  int top_ = 0, bottom_;
  Cell pen_;
  int x_ = 0, y_ = 0;
  bool cursor_on_ = true;
  int shape_ = 0;
};

Frame blank_frame() {
  TextScreen s;
  s.blink = false;
  return Frame::of(s);
}

void put(Frame& f, int x, int y, std::uint8_t ch, std::uint8_t attr) {
  const int i = ((y - 1) * 80 + (x - 1)) * 2;
  f.video[i] = ch;
  f.video[i + 1] = attr;
}

TEST(VtRenderer, OneCellChange) {
  const Frame a = blank_frame();
  Frame b = a;
  put(b, 40, 12, 'A', 0x1F);
  EXPECT_EQ(visible(render_frame(&a, b, {})), visible("\x1b[?25l\x1b[12;40H\x1b[0;97;44mA\x1b[1H\x1b[?25h"));
  EXPECT_EQ(render_frame(&b, b, {}), "");
}

TEST(VtRenderer, ExactBytesOfSmallChanges) {
  struct Row {
    const char* what;
    void (*change)(Frame&);
    RenderOptions options;
    std::string want;
  };
  auto hidden = [](Frame& f) { f.cursor_shape = TextScreen::kHiddenCursorShape; };
  const Frame base = [&] {
    Frame f = blank_frame();
    hidden(f);
    return f;
  }();
  const Row rows[] = {
      {"gap of 3 rewritten",
       [](Frame& f) {
         put(f, 10, 2, 'a', 0x07);
         put(f, 14, 2, 'b', 0x07);
       },
       {},
       "\x1b[2;10H\x1b[0;37;40ma   b"},
      {"gap of 5 jumped",
       [](Frame& f) {
         put(f, 10, 2, 'a', 0x07);
         put(f, 16, 2, 'b', 0x07);
       },
       {},
       "\x1b[2;10H\x1b[0;37;40ma\x1b[5Cb"},
      {"next row: absolute move",
       [](Frame& f) {
         put(f, 80, 2, 'a', 0x07);
         put(f, 1, 3, 'b', 0x07);
       },
       {},
       "\x1b[2;80H\x1b[0;37;40ma\x1b[3Hb"},
      {"one SGR per change, only what changed",
       [](Frame& f) {
         put(f, 1, 1, 'a', 0x1E);
         put(f, 2, 1, 'b', 0x1E);
         put(f, 3, 1, 'c', 0x14);
         put(f, 4, 1, 'd', 0x74);
       },
       {},
       "\x1b[1H\x1b[0;93;44mab\x1b[31mc\x1b[47md"},
      {"bright background without blink",
       [](Frame& f) {
         put(f, 1, 1, 'x', 0xF0);
         put(f, 2, 1, 'y', 0x8F);
       },
       {},
       "\x1b[1H\x1b[0;30;107mx\x1b[97;100my"},
      {"blink on: bit 7 blinks over a dark background",
       [](Frame& f) {
         f.blink = true;
         put(f, 1, 1, 'x', 0x9E);
         put(f, 2, 1, 'y', 0x1E);
       },
       {},
       "\x1b[1H\x1b[0;5;93;44mx\x1b[25my"},
      {"8 colours: bright foreground bold, bright background lost",
       [](Frame& f) {
         put(f, 1, 1, 'x', 0xCE);
         put(f, 2, 1, 'y', 0x47);
       },
       {ColorMode::c8},
       "\x1b[1H\x1b[0;1;33;41mx\x1b[22;37my"},
      {"mono: coloured background reversed",
       [](Frame& f) {
         put(f, 1, 1, 'x', 0x70);
         put(f, 2, 1, 'y', 0x0F);
       },
       {ColorMode::mono},
       "\x1b[1H\x1b[0;7mx\x1b[1;27my"},
      {"CP866 text and PC glyphs as UTF-8",
       [](Frame& f) {
         put(f, 1, 1, 0xC9, 7);
         put(f, 2, 1, 0xCD, 7);
         put(f, 3, 1, 0x8F, 7);
         put(f, 4, 1, 0x18, 7);
         put(f, 5, 1, 0x00, 7);
         put(f, 6, 1, 0x7F, 7);
       },
       {},
       "\x1b[1H\x1b[0;37;40m╔═П↑ ⌂"},
      {"origin offset for centring",
       [](Frame& f) {
         put(f, 1, 1, 'a', 0x07);
         put(f, 3, 25, 'b', 0x07);
       },
       {ColorMode::c16, 10, 2},
       "\x1b[3;11H\x1b[0;37;40ma\x1b[27;13Hb"},
      {"cursor shown as a block",
       [](Frame& f) {
         f.cursor_shape = 0x0010;
         f.cursor_x = 5;
         f.cursor_y = 7;
       },
       {},
       "\x1b[7;5H\x1b[2 q\x1b[?25h"},
      {"cursor shown as an underline",
       [](Frame& f) { f.cursor_shape = 0x0607; },
       {},
       "\x1b[1H\x1b[4 q\x1b[?25h"},
      {"cursor shown on a terminal without DECSCUSR: no shape",
       [](Frame& f) { f.cursor_shape = 0x0010; },
       {.cursor_shapes = false},
       "\x1b[1H\x1b[?25h"},
  };
  for (const Row& r : rows) {
    Frame next = base;
    r.change(next);
    EXPECT_EQ(visible(render_frame(&base, next, r.options)), visible(r.want)) << r.what;
  }
}

TEST(VtRenderer, CursorMovesAndHides) {
  Frame a = blank_frame();
  a.cursor_shape = 0x0607;
  Frame b = a;
  b.cursor_x = 3;
  EXPECT_EQ(visible(render_frame(&a, b, {})), visible("\x1b[1;3H"));
  Frame c = b;
  c.cursor_shape = 0x0010;
  EXPECT_EQ(visible(render_frame(&b, c, {})), visible("\x1b[2 q"));
  Frame d = c;
  d.cursor_shape = TextScreen::kHiddenCursorShape;
  EXPECT_EQ(visible(render_frame(&c, d, {})), visible("\x1b[?25l"));
  // Shown again: its place and shape are sent, whatever the terminal did meanwhile.
  EXPECT_EQ(visible(render_frame(&d, c, {})), visible("\x1b[1;3H\x1b[2 q\x1b[?25h"));
}

TEST(VtRenderer, BlinkSwitchRedrawsOnlyBit7Cells) {
  Frame a = blank_frame();
  a.cursor_shape = TextScreen::kHiddenCursorShape;
  put(a, 1, 1, 'x', 0x9E);
  put(a, 2, 1, 'y', 0x1E);
  Frame b = a;
  b.blink = true;
  EXPECT_EQ(visible(render_frame(&a, b, {})), visible("\x1b[1H\x1b[0;5;93;44mx"));
}

TEST(VtRenderer, CursorShapeMapping) {
  struct Row {
    std::uint16_t shape;
    const char* want;
  };
  const Row rows[] = {{0x0010, "\x1b[2 q"}, {0x0007, "\x1b[2 q"}, {0x000D, "\x1b[2 q"}, {0x0307, "\x1b[2 q"},
                      {0x0607, "\x1b[4 q"}, {0x0D0E, "\x1b[4 q"}, {0x0407, "\x1b[4 q"}};
  for (const Row& r : rows)
    EXPECT_EQ(visible(cursor_shape_sequence(r.shape)), visible(r.want)) << std::hex << r.shape;
}

// Rows top..bottom of columns x1..x2 moved up (or down) by one as a window's text scrolls,
// the row brought in filled with text in the colour.
void scroll_rows(Frame& f, int top, int bottom, int x1, int x2, bool up, std::uint8_t attr) {
  for (int k = 0; k < bottom - top; ++k) {
    const int y = up ? top + k : bottom - k, from = up ? y + 1 : y - 1;
    for (int x = x1; x <= x2; ++x) {
      const int i = ((y - 1) * 80 + x - 1) * 2, j = ((from - 1) * 80 + x - 1) * 2;
      f.video[i] = f.video[j];
      f.video[i + 1] = f.video[j + 1];
    }
  }
  for (int x = x1; x <= x2; ++x) put(f, x, up ? bottom : top, static_cast<std::uint8_t>('a' + x % 26), attr);
}

// A random screen change of the kinds the toolkit makes: text runs, attribute bars, boxes.
void random_change(Frame& f, std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  switch (pick(0, 6)) {
    case 0: {  // a run of text
      const int y = pick(1, 25), x = pick(1, 80), n = pick(1, 30), attr = pick(0, 255);
      for (int k = 0; k < n && x + k <= 80; ++k)
        put(f, x + k, y, static_cast<std::uint8_t>(pick(0, 255)), attr);
      break;
    }
    case 1: {  // a highlight bar
      const int y = pick(1, 25), attr = pick(0, 255);
      for (int x = 3; x <= 78; ++x) f.video[((y - 1) * 80 + x - 1) * 2 + 1] = static_cast<std::uint8_t>(attr);
      break;
    }
    case 2:  // scattered cells
      for (int k = pick(1, 12); k > 0; --k)
        put(f, pick(1, 80), pick(1, 25), static_cast<std::uint8_t>(pick(0, 255)), pick(0, 255));
      break;
    case 3:
      f.cursor_x = pick(1, 80);
      f.cursor_y = pick(1, 25);
      f.cursor_shape = std::array<std::uint16_t, 3>{0x0607, 0x0010, 0x2000}[pick(0, 2)];
      break;
    case 4: f.blink = !f.blink; break;
    case 5: {  // rows cleared to one colour (blanks, some as byte 0), a few cells on them
      const int top = pick(1, 25), bottom = pick(top, 25), attr = pick(0, 255);
      for (int y = top; y <= bottom; ++y)
        for (int x = 1; x <= 80; ++x)
          put(f, x, y, pick(0, 9) == 0 ? 0 : ' ', static_cast<std::uint8_t>(attr));
      for (int k = pick(0, 8); k > 0; --k)
        put(f, pick(1, 80), pick(top, bottom), static_cast<std::uint8_t>(pick(0, 255)), pick(0, 255));
      break;
    }
    case 6:  // a list window scrolled by one row (the whole width, or columns of it), a new row written
      scroll_rows(f, pick(1, 20), pick(21, 25), pick(0, 1) ? 1 : pick(2, 40), pick(0, 1) ? 80 : pick(41, 79),
                  pick(0, 1) == 1, static_cast<std::uint8_t>(pick(0, 255)));
      break;
  }
}

// The terminal fed frame after frame shows what one full redraw shows (itself checked against
// the screen's glyphs and cursor), with and without erasing in colour, on a screen centred in
// a larger terminal and on one that is the whole terminal (where the display is erased and
// rows scroll in in the screen's colours).
TEST(VtRenderer, IncrementalFramesEqualAFullRedraw) {
  struct Layout {
    int left, top, cols, rows;
  };
  for (const Layout l : {Layout{5, 3, 92, 31}, Layout{0, 0, 80, 25}})
    for (bool erase : {false, true})
      for (ColorMode mode : {ColorMode::c16, ColorMode::c8, ColorMode::mono}) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(mode) << " erase " << erase << " left "
                                          << l.left);
        RenderOptions options{mode, l.left, l.top};
        options.erase_in_colour = erase;
        options.fills_terminal = l.cols == 80 && l.rows == 25;
        RenderOptions plain{mode, l.left, l.top};
        plain.fills_terminal = options.fills_terminal;
        std::mt19937 rng(1234 + static_cast<int>(mode));
        MiniVt incremental(l.cols, l.rows);
        Frame frame = blank_frame();
        incremental.feed(render_frame(nullptr, frame, options));
        for (int step = 0; step < 300; ++step) {
          Frame next = frame;
          for (int k = std::uniform_int_distribution<int>(1, 3)(rng); k > 0; --k) random_change(next, rng);
          incremental.feed(render_frame(&frame, next, options));
          frame = next;
          MiniVt full(l.cols, l.rows), first(l.cols, l.rows);
          full.feed(render_frame(nullptr, frame, plain));
          first.feed(render_frame(nullptr, frame, options));
          ASSERT_TRUE(incremental == full) << "step " << step;
          ASSERT_TRUE(first == full) << "first frame, step " << step;
        }
        // And what it shows is the screen: glyphs in place, the cursor where the screen has it.
        for (int y = 1; y <= 25; ++y)
          for (int x = 1; x <= 80; ++x)
            ASSERT_EQ(incremental.at(l.left + x - 1, l.top + y - 1).ch,
                      cp866_screen_glyph(frame.video[((y - 1) * 80 + x - 1) * 2]));
        if (frame.cursor_visible()) {
          EXPECT_EQ(incremental.x(), l.left + frame.cursor_x - 1);
          EXPECT_EQ(incremental.y(), l.top + frame.cursor_y - 1);
        }
        EXPECT_EQ(incremental.cursor_on(), frame.cursor_visible());
      }
}

// A row cleared to one colour is erased in it; only the cell on it is sent. The margins of a
// centred screen are not touched: ECH erases the screen's 80 cells only.
TEST(VtRenderer, ErasingTerminalClearsARowInItsColour) {
  Frame a = blank_frame();
  a.cursor_shape = TextScreen::kHiddenCursorShape;
  for (int x = 1; x <= 80; ++x) put(a, x, 3, 'x', 0x07);
  Frame b = a;
  for (int x = 1; x <= 80; ++x) put(b, x, 3, ' ', 0x17);
  put(b, 40, 3, 'A', 0x1E);
  RenderOptions options{ColorMode::c16, 5, 0};
  options.erase_in_colour = true;
  EXPECT_EQ(visible(render_frame(&a, b, options)),
            visible("\x1b[3;6H\x1b[0;44m\x1b[80X\x1b[39C\x1b[93mA"));
  MiniVt vt(90, 25);
  vt.feed(render_frame(nullptr, a, options));
  vt.feed(render_frame(&a, b, options));
  EXPECT_EQ(vt.at(4, 2).bg, -1) << "left margin";
  EXPECT_EQ(vt.at(5, 2).bg, 44);
  EXPECT_EQ(vt.at(84, 2).bg, 44);
  EXPECT_EQ(vt.at(85, 2).bg, -1) << "right margin";
  // A terminal that does not erase in colour gets every cell.
  EXPECT_GT(render_frame(&a, b, {ColorMode::c16, 5, 0}).size(), 80u);
}

// A list scrolled by one row goes out as a move of the rows in a scrolling region and the new
// row, the cells beside the list that the move spoils sent again; a highlight moved by one
// row goes out cell by cell.
TEST(VtRenderer, ScrolledRowsGoOutAsAScroll) {
  Frame a = blank_frame();
  a.cursor_shape = TextScreen::kHiddenCursorShape;
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x)
      put(a, x, y, static_cast<std::uint8_t>(x == 2 || x == 79 ? 0xBA : 'A' + (x + 3 * y) % 26), 0x1F);
  for (bool up : {true, false}) {
    SCOPED_TRACE(up ? "up" : "down");
    Frame b = a;
    scroll_rows(b, 4, 18, 3, 78, up, 0x70);
    const std::string out = render_frame(&a, b, {ColorMode::c16, 5, 3});
    EXPECT_NE(out.find("\x1b[7;21r"), std::string::npos) << visible(out);
    EXPECT_NE(out.find(up ? "\x1b"
                            "D"
                          : "\x1b"
                            "M"),
              std::string::npos)
        << visible(out);
    EXPECT_LT(out.size(), 400u) << visible(out);  // cell by cell: 1,260
    MiniVt incremental(92, 31), full(92, 31);
    incremental.feed(render_frame(nullptr, a, {ColorMode::c16, 5, 3}));
    incremental.feed(out);
    full.feed(render_frame(nullptr, b, {ColorMode::c16, 5, 3}));
    EXPECT_TRUE(incremental == full);
  }
  // A highlight moved by one row: nothing to gain by a scroll.
  Frame c = a;
  for (int x = 3; x <= 78; ++x) put(c, x, 9, static_cast<std::uint8_t>('A' + (x + 27) % 26), 0x70);
  const std::string out = render_frame(&a, c, {});
  EXPECT_EQ(out.find("\x1b"
                     "D"),
            std::string::npos)
      << visible(out);
  EXPECT_EQ(out.find("\x1b"
                     "M"),
            std::string::npos)
      << visible(out);
}

// A screen cleared to one colour goes out as "set the background, erase the display" where
// the terminal erases in colour and is the screen; then only what differs from the erase.
// In a larger terminal the margins keep the default colours: the rows are erased one by one.
TEST(VtRenderer, ClearedScreenGoesOutAsOneErase) {
  Frame a = blank_frame();
  a.cursor_shape = TextScreen::kHiddenCursorShape;
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) put(a, x, y, 0xB0, 0x17);
  Frame b = a;
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) put(b, x, y, ' ', 0x17);
  RenderOptions whole;
  whole.erase_in_colour = true;
  EXPECT_EQ(visible(render_frame(&a, b, whole)), visible("\x1b[0;44m\x1b[2J"));
  put(b, 40, 12, 'A', 0x1E);
  EXPECT_EQ(visible(render_frame(&a, b, whole)), visible("\x1b[0;44m\x1b[2J\x1b[12;40H\x1b[93mA"));

  RenderOptions centred{ColorMode::c16, 5, 3};
  centred.erase_in_colour = true;
  RenderOptions larger = whole;  // at the top left of a larger terminal
  larger.fills_terminal = false;
  for (const RenderOptions& o : {centred, larger}) {
    const std::string out = render_frame(&a, b, o);
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos) << visible(out);
    MiniVt vt(92, 31);
    vt.feed(render_frame(nullptr, a, o));
    vt.feed(out);
    EXPECT_EQ(vt.at(o.left + 80, o.top + 5).bg, -1) << "right margin";
    EXPECT_EQ(vt.at(o.left + 79, o.top + 5).bg, 44);
  }
}

// The first frame of a run erases the display once, in the colour most of the screen shows
// where it can, and draws every other cell once: no row erased or written twice.
TEST(VtRenderer, FirstFrameDrawsEachCellOnce) {
  Frame banner = blank_frame();
  banner.cursor_shape = TextScreen::kHiddenCursorShape;
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) put(banner, x, y, ' ', 0x07);
  for (int y = 8; y <= 14; ++y)
    for (int x = 29; x <= 50; ++x) put(banner, x, y, y == 8 || y == 14 ? 0xCD : 'x', 0x70);
  RenderOptions whole;
  whole.erase_in_colour = true;
  for (const RenderOptions& o : {whole, RenderOptions{}}) {
    const std::string out = render_frame(nullptr, banner, o);
    EXPECT_EQ(out.find("\x1b[2J"), out.rfind("\x1b[2J")) << visible(out);
    EXPECT_EQ(out.find("X"), std::string::npos) << visible(out);
    if (o.erase_in_colour) {
      EXPECT_LT(out.size(), 7u * (22 + 10 + 26)) << visible(out);
    }
  }
}

// Rows of a list sorted by surname differ in a few cells from their neighbours; scrolled by
// one row they still go out as a scroll when that takes fewer bytes, however few cells it
// saves, and the terminal shows what a full redraw shows. With the terminal the screen's
// size, the row brought in comes in blank in the list's colour.
TEST(VtRenderer, ScrollIsChosenByBytes) {
  const auto list_at = [](int first) {
    Frame f = blank_frame();
    f.cursor_shape = TextScreen::kHiddenCursorShape;
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) put(f, x, y, x == 2 || x == 79 ? 0xB3 : ' ', 0x1F);
    for (int y = 4; y <= 21; ++y) {
      const std::string name = "Ivanov A." + std::string(1, static_cast<char>('A' + (first + y) / 3 % 26)) +
                               "   10A  Mathematics  " + std::to_string((first + y) % 3 + 3);
      for (std::size_t k = 0; k < name.size(); ++k)
        put(f, 4 + static_cast<int>(k), y, static_cast<std::uint8_t>(name[k]), 0x1F);
    }
    return f;
  };
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole terminal" : "centred");
    RenderOptions o{ColorMode::c16, whole ? 0 : 5, whole ? 0 : 3};
    o.erase_in_colour = true;
    const Frame a = list_at(0), b = list_at(1);
    int few = 0;  // rows that differ from their neighbour in fewer than 10 cells
    for (int y = 4; y < 21; ++y) {
      int differ = 0;
      for (int x = 1; x <= 80; ++x) differ += a.video[((y - 1) * 80 + x - 1) * 2] != b.video[((y - 2) * 80 + x - 1) * 2];
      few += differ < 10;
    }
    ASSERT_GT(few, 10);
    const std::string out = render_frame(&a, b, o);
    EXPECT_NE(out.find(whole ? "\x1b[4;21r" : "\x1b[7;24r"), std::string::npos) << visible(out);
    const int cols = whole ? 80 : 92, rows = whole ? 25 : 31;
    MiniVt incremental(cols, rows), full(cols, rows);
    incremental.feed(render_frame(nullptr, a, o));
    incremental.feed(out);
    full.feed(render_frame(nullptr, b, {ColorMode::c16, o.left, o.top}));
    EXPECT_TRUE(incremental == full);
    if (whole) {
      EXPECT_LT(out.size(), 90u) << visible(out);
    }
  }
}

TEST(VtRenderer, ColourOrderMapsDosToAnsi) {
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) {
    Frame a = blank_frame();
    a.cursor_shape = TextScreen::kHiddenCursorShape;
    Frame b = a;
    put(b, 1, 1, 'x', static_cast<std::uint8_t>(c << 4 | c));
    MiniVt vt(80, 25);
    vt.feed(render_frame(&a, b, {}));
    const int fg = ansi[c] < 8 ? 30 + ansi[c] : 90 + ansi[c] - 8;
    EXPECT_EQ(vt.at(0, 0).fg, fg) << c;
    EXPECT_EQ(vt.at(0, 0).bg, fg + 10) << c;
  }
}

}  // namespace
}  // namespace platform
