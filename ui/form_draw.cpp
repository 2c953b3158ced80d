#include "ui/form_draw.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/registry.h"
#include "platform/screen.h"
#include "support/strings.h"
#include "ui/box_text.h"
#include "ui/draw.h"
#include "ui/field_text.h"
#include "ui/screen_state.h"
#include "ui/text_window.h"

namespace ui {
namespace {

using platform::TextScreen;

struct Box {
  int x1, y1, x2, y2;
  bool empty() const { return x1 > x2 || y1 > y2; }
};

Box on_screen(Box b) {
  return {std::max(b.x1, 1), std::max(b.y1, 1), std::min(b.x2, TextScreen::kColumns),
          std::min(b.y2, TextScreen::kRows)};
}

// The frame as drawn: closed at the screen's edges when it would reach past them.
Box frame_box(const db::TBL& t) {
  return on_screen({t.column, t.row, t.column + t.width + 1, t.row + t.lines + 1});
}

// Where the template's text and fields may be written.
Box content_box(const db::TBL& t) {
  Box inside{t.column + 1, t.row + 1, t.column + t.width, t.row + t.lines};
  if (t.kind == db::kListType) return on_screen(inside);
  const Box f = frame_box(t);
  return {std::max(inside.x1, f.x1 + 1), std::max(inside.y1, f.y1 + 1), std::min(inside.x2, f.x2 - 1),
          std::min(inside.y2, f.y2 - 1)};
}

void put_row(const Box& clip, int x, int y, std::string_view s, std::uint8_t colour) {
  if (y >= clip.y1 && y <= clip.y2) put_clipped(x, y, s, colour, clip.x1, clip.x2);
}

// A text field shows the first lines of its record's text through TEXT_WINDOW, which shows
// each line in width - 1 columns of a window as wide as the T variable's display length; a
// window that does not lie whole inside the form on the screen is not shown (its place keeps
// the form's colour).
void paint_text_window(const db::TBL& t, int field, std::uint8_t colour) {
  const db::TableField& f = t.field(field);
  const db::DBFILE* file = db::registry().file(f.slot);
  if (!file || f.width == 0) return;
  const int x = t.column + f.column, y = t.row + f.line;
  const int width = std::max<int>(file->var(f.variable).length, 2);
  const Box clip = content_box(t);
  if (x < clip.x1 || y < clip.y1 || x + width - 1 > clip.x2 || y + f.width - 1 > clip.y2 ||
      x + width > TextScreen::kColumns || y + f.width > TextScreen::kRows)
    return;
  std::vector<std::string> lines;
  if (const db::TextHolder* text = db::field_text(t, field)) lines = text->lines;
  TextWindowPlace place{.current = 1, .column = 1};
  std::uint16_t key = 0;
  TEXT_WINDOW(lines, KeySet{},
              {.y = static_cast<std::uint8_t>(y),
               .x = static_cast<std::uint8_t>(x),
               .height = f.width,
               .width = static_cast<std::uint8_t>(width),
               .edit_colour = colour,
               .window_colour = colour},
              place, key);
}

// The frame writes its title through the cursor, which takes BS, BEL, CR and LF as moves;
// a title read from a .TBL may hold them, and shows them as blanks.
std::string cursor_safe(std::string_view title) {
  std::string s(title);
  for (char& c : s)
    if (c == '\b' || c == '\a' || c == '\r' || c == '\n') c = ' ';
  return s;
}

}  // namespace

std::uint8_t field_colour(const db::TBL& t, int field) {
  if (!t.field(field).display_only) return t.colour(db::kColourInput);
  return db::in_field_set(t.marked, field) ? t.colour(db::kColourMarked) : t.colour(db::kColourDisplay);
}

void PAINT_FIELD(const db::TBL& t, int field, std::uint8_t colour) {
  if (field < 1 || field > t.fields) return;
  const db::TableField& f = t.field(field);
  if (f.kind == db::kFieldText && f.slot != 0) return paint_text_window(t, field, colour);
  put_row(content_box(t), t.column + f.column, t.row + f.line, FIELD_TEXT(t, field), colour);
}

bool draw_form_frame(const db::TBL& t, FormFrame frame) {
  if (t.kind == db::kListType) return true;
  const Box b = frame_box(t);
  if (b.x2 - b.x1 < 1 || b.y2 - b.y1 < 1) return false;  // no room even for the frame
  const std::uint8_t single = t.colour(db::kColourText);
  const std::uint8_t twice = t.colour(db::kColourDouble) ? t.colour(db::kColourDouble) : single;
  PUSH_WINDOW();
  FULL_WINDOW();
  const auto x1 = static_cast<std::uint8_t>(b.x1), y1 = static_cast<std::uint8_t>(b.y1),
             x2 = static_cast<std::uint8_t>(b.x2), y2 = static_cast<std::uint8_t>(b.y2);
  if (frame == FormFrame::double_line)
    FRAME_DOUBLE(x1, y1, x2, y2, twice, t.colour(db::kColourTitle), cursor_safe(t.title));
  else
    FRAME_SINGLE(x1, y1, x2, y2, single, t.colour(db::kColourTitle), cursor_safe(t.title));
  POP_WINDOW();
  return true;
}

void draw_form_title(const db::TBL& t, std::uint8_t colour) {
  const int length = static_cast<int>(t.title.size());
  const int box = t.width + 2;
  if (t.title.empty() || length > box) return;
  const Box b = frame_box(t);
  if (t.row < 1 || b.empty()) return;
  put_clipped(t.column + (box - length) / 2, t.row, cursor_safe(t.title), colour, b.x1, b.x2);
}

void draw_form(const db::TBL& t, FormFrame frame) {
  if (!draw_form_frame(t, frame)) return;
  const Box clip = content_box(t);
  if (clip.empty()) return;
  CLEAR_RECT(t.colour(db::kColourText), static_cast<std::uint8_t>(clip.y1),
             static_cast<std::uint8_t>(clip.x1), static_cast<std::uint8_t>(clip.y2),
             static_cast<std::uint8_t>(clip.x2));
  for (int i = 1; i <= t.lines; ++i)
    put_row(clip, t.column + 1, t.row + i, t.line(i), t.colour(db::kColourText));
  for (int i = 1; i <= t.fields; ++i) PAINT_FIELD(t, i, field_colour(t, i));
}

void repaint_file_fields(const db::TBL& t, int field) {
  if (field < 1 || field > t.fields) return;
  const int slot = t.field(field).slot;
  if (slot == 0) return;
  for (int i = 1; i <= t.fields; ++i)
    if (t.field(i).slot == slot) PAINT_FIELD(t, i, field_colour(t, i));
}

}  // namespace ui
