// The help window on the screen, drawing only: the double frame around an article with its
// title, the text lines and links of the view, the scroll bar of a paged article and the
// hint line on row 24. What is in view and which link is selected belong to the reader
// (help/menu_help.h), which calls these for each key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace help {

// An article of more lines is paged: the window shows this many.
inline constexpr int kPageLines = 20;

// Colours of a help window; the hint line has its own.
struct HelpColours {
  std::uint8_t text;      // frame and text
  std::uint8_t link;      // the links of the view
  std::uint8_t selected;  // the selected link
};
// The colours of the articles and of "управление экраном" for the display in use.
HelpColours article_colours();
HelpColours screen_control_colours();

// The scroll bar's marker for the view that starts at line `first` of a paged article of
// `lines` lines in a window of `height` rows: the bar's row, 0 being the window's top row.
// It is 0 when the view starts at line 1, height - 1 when fewer than height lines remain
// below `first`, and otherwise round(height * first / (lines - height)), halves up, kept on
// the bar (the view just before the last one would put it on the frame below).
int scroll_marker_row(int first, int lines, int height);

// What the hint line says depends on these.
struct HintState {
  bool opened_by_f1 = false;  // opened as the help on help: no " Помощь- F1/ "
  bool screen_control = false;  // the article "управление экраном", which has a line of its own
  bool paged = false;
  bool has_links = false;  // the view has links
  bool at_start = true;    // the view starts at line 1
  bool at_end = true;      // the view ends at the last line
};
// The hint line's text ("/" separates its labels).
std::string hint_text(const HintState& state);
// Clears rows 24 and 25 in grey on black and writes the hint on row 24 from column 2: every
// "/" stays a blank, the labels between are written black on grey.
void draw_hint(std::string_view hint);

// The place of an article's window and its drawing. The text window is columns
// left .. left + width (width: the longest line, title included; left = (80 - width) div 2)
// and rows top .. top + height - 1, where height is the article's lines, or kPageLines when
// it is paged; a line is written from the text window's second column. The frame lies one
// cell outside the text window; the scroll bar takes the frame's right column. Cells off the
// screen are left out.
class HelpWindow {
 public:
  HelpWindow(int lines, std::size_t longest, int top_row, const HelpColours& colours);

  int lines() const { return lines_; }
  int pages() const { return pages_; }  // of kPageLines lines each
  bool paged() const { return pages_ >= 2; }
  int height() const { return height_; }
  const HelpColours& colours() const { return colours_; }

  // The double frame (╔╗╚╝═║) in the text colour. The title is centred in the top border
  // when it fits the inner width; otherwise "utilit2: Слишком длинный заголовок " and the
  // title are written at the cursor instead.
  void draw_frame(std::string_view title) const;
  // The text window cleared in the text colour.
  void clear_text() const;
  // Characters `from` .. `from + text.size() - 1` of a shown line, the line on text row
  // `row` (0: the top row), in colour; kept inside the text window.
  void draw_text(int row, std::string_view text, std::uint8_t colour, std::size_t from = 0) const;
  // The scroll bar for the view first..last: a column of ▓ beside the text, ↑ at the top
  // when the view does not start at line 1 and ↓ at the bottom when it ends before the last
  // line; the marker is the row of scroll_marker_row in the swapped colours, a ▓ there or
  // the arrow when it falls on an arrow's row.
  void draw_scroll_bar(int first, int last) const;

 private:
  int lines_;
  HelpColours colours_;
  int top_;
  int pages_ = 0;
  int height_ = 0, width_ = 0, left_ = 0;
};

}  // namespace help
