#include "help/help_window.h"

#include <algorithm>

#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "ui/box_text.h"
#include "ui/draw.h"
#include "ui/toolkit.h"

namespace help {

namespace {

using platform::TextScreen;

constexpr std::uint8_t kHintColour = 0x70;  // the hint's labels
constexpr int kHintRow = 24;
constexpr int kHintColumn = 2;
constexpr char kArrowUp = 24, kArrowDown = 25, kArrowRight = 26, kArrowLeft = 27;
constexpr std::uint8_t kScrollBar = 178;

// Swaps the foreground and background halves of an attribute: 0x1F becomes 0xF1.
std::uint8_t swapped(std::uint8_t c) { return static_cast<std::uint8_t>((c << 4) | (c >> 4)); }

}  // namespace

int scroll_marker_row(int first, int lines, int height) {
  if (first == 1) return 0;
  if (lines - first < height) return height - 1;
  // With first counted from 1, this point needs first >= 2 and at least height lines below it, so
  // span is above 0. For 50 lines and height 20, first 16 gives 670 / 60 = 11; first 30 gives 20,
  // cut to 19.
  const int span = lines - height;
  return std::min((2 * height * first + span) / (2 * span), height - 1);
}

HelpColours article_colours() {
  if (!ui::toolkit().adapter.colour) return {0x07, 0x0F, 0x70};
  return {0x1F, 0x1E, 0x2F};
}

HelpColours screen_control_colours() {
  if (!ui::toolkit().adapter.colour) return {0x07, 0x0F, 0x70};
  return {0x3F, 0x3E, 0x1E};
}

std::string hint_text(const HintState& h) {
  const std::string arrows_up_down = std::string(1, kArrowUp) + " / " + std::string(1, kArrowDown);
  if (h.screen_control) {
    if (h.paged) return " " + arrows_up_down + std::string(" /  Возврат - ESC/  Выход - F9"_cp);
    return std::string(" Возврат - ESC/ Выход - F9"_cp);
  }
  std::string s = h.opened_by_f1 ? "" : std::string(" Помощь- F1/ "_cp);
  if (h.has_links) {
    s += std::string(1, kArrowRight) + " / " + std::string(1, kArrowLeft) + " / " + arrows_up_down +
         " / Home/ End/ Enter/ Esc/ F9/";
  } else if (h.paged) {
    s += arrows_up_down + std::string(" / Возврат- ESC/ Выход- F9"_cp);
  } else {
    s += std::string("  Возврат- ESC/  Выход- F9"_cp);
  }
  if (h.paged) {
    if (!h.at_end) s += "/ PgDn/";
    if (!h.at_start) s += "/ PgUp/";
  }
  return s;
}

void draw_hint(std::string_view hint) {
  ui::CLEAR_FROM_ROW(ui::kPlainColour, kHintRow);
  for (std::size_t from = 0; from <= hint.size();) {
    const std::size_t to = std::min(hint.find('/', from), hint.size());
    ui::put_clipped(kHintColumn + static_cast<int>(from), kHintRow, hint.substr(from, to - from), kHintColour,
                    1, TextScreen::kColumns);
    from = to + 1;
  }
}

HelpWindow::HelpWindow(int lines, std::size_t longest, int top_row, const HelpColours& colours)
    : lines_(lines), colours_(colours), top_(top_row) {
  // Rounds up: 20 lines make 1 page, 21 make 2. It must precede the height, because paged() reads
  // pages_.
  pages_ = (lines_ + kPageLines - 1) / kPageLines;
  height_ = paged() ? kPageLines : lines_;
  width_ = static_cast<int>(longest);
  left_ = (TextScreen::kColumns - width_) / 2;
}

void HelpWindow::draw_frame(std::string_view title) const {
  const int x1 = left_ - 1, y1 = top_ - 1, x2 = left_ + width_ + 1;
  ui::draw_border(ui::kDoubleBorder, x1, y1, x2, top_ + height_, colours_.text);
  if (title.empty()) return;
  const int inner = x2 - x1 - 1;
  const int n = static_cast<int>(title.size());
  if (n <= inner) {
    ui::put_clipped(x1 + 1 + (inner - n) / 2, y1, title, colours_.text, x1 + 1, x2 - 1);
    return;
  }
  TextScreen& s = platform::current().screen;
  const std::uint8_t old = s.text_attr;
  s.text_attr = colours_.text;
  s.write(std::string("utilit2: Слишком длинный заголовок "_cp) + std::string(title));
  s.text_attr = old;
}

void HelpWindow::clear_text() const {
  // A longest line over 80 can make left_ negative, which the cast would wrap to a large column;
  // max stops that.
  ui::CLEAR_RECT(colours_.text, static_cast<std::uint8_t>(top_),
                 static_cast<std::uint8_t>(std::max(left_, 1)), static_cast<std::uint8_t>(top_ + height_ - 1),
                 static_cast<std::uint8_t>(left_ + width_));
}

void HelpWindow::draw_text(int row, std::string_view text, std::uint8_t colour, std::size_t from) const {
  ui::put_clipped(left_ + 1 + static_cast<int>(from), top_ + row, text, colour, left_, left_ + width_);
}

void HelpWindow::draw_scroll_bar(int first, int last) const {
  TextScreen& s = platform::current().screen;
  const int x = left_ + width_ + 1;
  const int bottom = top_ + height_ - 1;
  for (int y = top_ + 1; y <= bottom; ++y) s.put_cell(x, y, kScrollBar, colours_.text);
  if (first != 1) s.put_cell(x, top_, static_cast<std::uint8_t>(kArrowUp), colours_.text);
  if (last < lines_) s.put_cell(x, bottom, static_cast<std::uint8_t>(kArrowDown), colours_.text);
  // Near the first and last pages the marker shares a row with an arrow: the arrow then
  // takes the marker's colours, so that both the place and the way on stay visible.
  const int marker = top_ + scroll_marker_row(first, lines_, height_);
  const bool arrow = (marker == top_ && first != 1) || (marker == bottom && last < lines_);
  s.put_cell(x, marker, arrow ? s.char_at(x, marker) : kScrollBar, swapped(colours_.text));
}

}  // namespace help
