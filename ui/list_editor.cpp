#include "ui/list_editor.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "db/records.h"
#include "db/search.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "ui/box_text.h"
#include "ui/boxes.h"
#include "ui/char_sets.h"
#include "ui/cursor.h"
#include "ui/draw.h"
#include "ui/form.h"
#include "ui/form_editor.h"
#include "ui/keyboard.h"
#include "ui/list_header.h"
#include "ui/list_row.h"
#include "ui/list_search.h"
#include "ui/menu_layout.h"
#include "ui/screen_state.h"
#include "ui/scroll_view.h"
#include "ui/sound.h"
#include "ui/toolkit.h"

namespace ui {
namespace {

using platform::TextScreen;
namespace ascii = platform::ascii;
namespace scan = platform::scan;

// The active box: ╓ ╖ at the ends of the header line, ║ at the sides, ╚═╝ at the bottom; in
// search mode the row under the list is the separator ╟─╢ and the search row ╚═╡field╞═╝
// closes the box.
constexpr BorderChars kActiveBorder{214, 183, 200, 188, 205, 186};  // ╓ ╖ ╚ ╝ ═ ║
struct SearchRowChars {
  std::uint8_t separator_left = 199, separator_right = 182, separator = 196;  // ╟ ╢ ─
  std::uint8_t field_left = 181, field_right = 198;                           // ╡ ╞
};
constexpr SearchRowChars kSearchRow;

constexpr std::size_t kMaxPrefix = 79;

enum class ListMode { show, choose, edit };

// Ctrl-N and Ctrl-Y end the editing of a row and do nothing else.
constexpr std::uint8_t kCtrlN = 14, kCtrlY = 25;

// What ends the editing of a row besides the caller's exit keys: the moves to other rows.
KeySet row_keys(const KeySet& exit_keys) {
  KeySet k = exit_keys;
  for (std::uint8_t code :
       {scan::kUp, scan::kPgUp, scan::kDown, scan::kPgDn, scan::kCtrlEnd, scan::kCtrlHome, kCtrlN, kCtrlY})
    k.add(code);
  return k;
}

// A row's editor and READ_COMMAND_KEY give a code without its kind: Tab, Ctrl-N, Ctrl-Y and
// Esc are ordinary keys, every other code an extended key.
platform::Key command_key(std::uint16_t code) {
  const auto c = static_cast<std::uint8_t>(code);
  const bool ordinary = c == ascii::kTab || c == kCtrlN || c == kCtrlY || c == ascii::kEsc;
  return {c, !ordinary};
}

int digits(int n) { return static_cast<int>(std::to_string(std::max(n, 0)).size()); }

bool printable(std::uint8_t c) { return (c >= 32 && c <= 175) || c >= 224; }

class ListEditor {
 public:
  ListEditor(db::DBFILE& f, db::TBL& t, ListMode mode, std::uint8_t sel_colour, std::uint8_t field_colour,
             std::uint8_t norm_colour, std::string_view header)
      : f_(f), t_(t), mode_(mode), sel_(sel_colour), norm_(norm_colour), header_text_(header) {
    SET_TBL_COLOURS(t_, norm_colour, field_colour, sel_colour);
  }

  // Set-up and layout; false when a layout or search error was reported and returned.
  bool set_up(const KeySet& exit_keys, const ListLayout& layout) {
    exit_keys_ = exit_keys.empty() ? KeySet{ascii::kEnter, ascii::kEsc} : exit_keys;
    view_.first = layout.first == 0 ? 1 : layout.first;
    view_.last = std::min<int>(layout.last != 0 ? layout.last
                               : f_.BEYOND      ? f_.NUMRECL
                                                : f_.filtered_count(),
                               f_.NUMRECL);
    const int n = std::max(0, view_.last - view_.first + 1);
    number_width_ = toolkit().NUMBER_COLUMN ? digits(view_.last) : 0;
    width_ = number_width_ + t_.width + 1;
    if (width_ > 79) {
      ERROR_BOX("МЕНЮ НЕ ЛЕЗЕТ НА ЭКРАН ПО ГОР."_cp);
      return false;
    }
    HIDE_CURSOR();
    build_header();
    if (mode_ == ListMode::choose && toolkit().SEARCH_MODE && !set_up_search(f_, t_, search_)) {
      SHOW_CURSOR();
      return false;
    }
    rows_ = n > 0 ? std::min(n, std::max(1, static_cast<int>(layout.max_rows))) : 0;
    view_.rows = rows_;
    MenuPlace place;
    if (!place_menu(width_, rows_, layout.y, layout.x, place, BoxRules{80, 2, search_.on ? 1 : 0}))
      return false;
    x_ = place.x;
    y_ = place.y;
    all_cached_ = true;
    for (int i = 1; i <= t_.fields; ++i) {
      const db::TableField& fl = t_.field(i);
      if (fl.slot == f_.SLOT && fl.variable != 0 && !f_.cash_of(fl.variable)) all_cached_ = false;
    }
    return true;
  }

  // Where the rows stand once the list is drawn.
  ListWindow window() {
    widen_number_column();
    return {x_, y_, x_ + width_ - 1, y_ + rows_ - 1, number_width_};
  }

  void show(std::int16_t& current, std::int16_t& top) {
    TextScreen& s = screen();
    const std::uint8_t entry_colour = s.text_attr;
    s.text_attr = norm_;
    begin_drawing(false);
    start_view(view_, -std::abs(current));
    draw_all();
    if (toolkit().TRANSIENT_BAR) mark(false, view_);
    FULL_WINDOW();
    s.text_attr = entry_colour;
    current = static_cast<std::int16_t>(view_.current);
    top = static_cast<std::int16_t>(view_.top);
    SHOW_CURSOR();
  }

  // changed (EDIT_LIST): whether a row was changed and written.
  std::uint16_t run(std::int16_t& current, std::int16_t& top, bool* changed = nullptr) {
    TextScreen& s = screen();
    menu_key_bar(norm_, exit_keys_);
    const std::uint8_t entry_colour = s.text_attr;
    s.text_attr = norm_;
    begin_drawing(true);
    view_.top = top;
    if (start_view(view_, current) == ViewChange::redraw)
      draw_all();
    else if (toolkit().TRANSIENT_BAR)
      mark(true, view_);
    if (search_.on) {
      draw_search_field();
      SHOW_CURSOR();
    }

    std::uint16_t key = 0;
    for (;;) {
      const platform::Key k = next_key();
      if ((k.extended || k.code < 32) && exit_keys_.contains(k.code)) {
        key = k.code;
        break;
      }
      if (view_.empty()) continue;
      if (k.extended) {
        prefix_.clear();
        const ScrollView before = view_;
        apply_change(move_view(view_, k.code), before);
      } else if (search_.on) {
        search_key(k.code);
      }
      if (search_.on) draw_search_field();
    }

    if (toolkit().TRANSIENT_BAR) mark(false, view_);
    FULL_WINDOW();
    if (search_.on) put_field(x_ - 1, search_row(), width_ + 2, "", norm_);
    active_ = false;
    draw_border();
    s.text_attr = entry_colour;
    current = static_cast<std::int16_t>(view_.current);
    top = static_cast<std::int16_t>(view_.top);
    if (view_.current >= view_.first && view_.current <= view_.last) db::GET_CASH(f_, view_.current);
    if (!search_.on) SHOW_CURSOR();
    if (changed) *changed = changed_;
    return key;
  }

 private:
  static TextScreen& screen() { return platform::current().screen; }

  platform::Key next_key() {
    if (mode_ == ListMode::edit) {
      if (!view_.empty() && view_.visible(view_.current)) return edit_row();
      HIDE_CURSOR();
      return command_key(READ_COMMAND_KEY());
    }
    std::uint8_t ch = 0, code = 0;
    bool extended = false;
    GET_KEY(ch, code, extended);
    return {code, extended};
  }

  void build_header() {
    std::vector<HeadingField> fields;
    for (int i = 1; i <= t_.fields; ++i) {
      const db::TableField& fl = t_.field(i);
      fields.push_back({fl.column, fl.width, fl.kind == db::kFieldI || fl.kind == db::kFieldR});
    }
    header_ = build_list_header(header_text_, fields, number_width_, width_);
    width_ = header_.width;
  }

  // The number column is widened to the digits of NUMRECL when the rows would need more room
  // than the box has; then the border is drawn in its state.
  void begin_drawing(bool active) {
    active_ = active;
    widen_number_column();
    draw_border();
  }
  void widen_number_column() {
    if (!toolkit().NUMBER_COLUMN) return;
    const int d = digits(f_.NUMRECL);
    if (d + t_.width + 1 > width_) {
      number_width_ = d;
      width_ = d + t_.width + 1;
      build_header();
    }
  }

  int search_row() const { return y_ + rows_ + 1; }
  // The search field's first column on the screen, and its width.
  int search_x() const { return x_ - 1 + number_width_ + t_.field(search_.field).column; }
  int search_width() const { return t_.field(search_.field).width; }

  // The box in its state, the header line on its top border.
  void draw_border() {
    TextScreen& s = screen();
    const std::uint8_t own = t_.colour(db::kColourDouble);
    const std::uint8_t c = active_ && own != 0 ? own : norm_;
    const int left = x_ - 1, right = x_ + width_, upper = y_ - 1, lower = y_ + rows_;
    const bool search_row_shown = active_ && search_.on;
    ui::draw_border(active_ ? kActiveBorder : kSingleBorder, left, upper, right,
                    search_row_shown ? search_row() : lower, c);
    s.put_text(x_, upper, header_.line, c);
    if (!search_row_shown) return;
    s.put_cell(left, lower, kSearchRow.separator_left, c);
    s.fill(x_, lower, right - 1, lower, kSearchRow.separator, c);
    s.put_cell(right, lower, kSearchRow.separator_right, c);
    // The field's ends lie on the bottom border, never over its corners.
    s.fill(std::max(search_x() - 1, x_), search_row(), search_x() - 1, search_row(), kSearchRow.field_left,
           c);
    s.fill(search_x() + search_width(), search_row(), std::min(search_x() + search_width(), right - 1),
           search_row(), kSearchRow.field_right, c);
    if (header_.column_headings) {
      const ListHeading& h = header_.headings[static_cast<std::size_t>(search_.field - 1)];
      for (int i = 0; i < h.length; ++i) s.put_attr(x_ + h.start - 1 + i, upper, sel_);
    }
  }

  void draw_search_field() {
    const int x = search_x(), w = search_width();
    put_field(x, search_row(), w, search_field_text(prefix_, search_.numeric, w), sel_);
    FULL_WINDOW();
    screen().gotoxy(x + search_cursor_offset(prefix_, search_.numeric, w), search_row());
  }

  void list_window() { screen().set_window(x_, y_, x_ + width_ - 1, y_ + rows_ - 1); }

  void read(int p) {
    if (all_cached_)
      db::GET_CASH(f_, p);
    else
      db::GET_RECORD(f_, p);
  }

  // The row of list position p as the view v places it: the record's line, or empty.
  void draw_row(int p, const ScrollView& v) {
    const int y = y_ + v.row_of(p) - 1;
    if (p < 1 || p > view_.last) return put_field(x_, y, width_, "", norm_);
    read(p);
    const std::string text = MakeString(f_, t_, number_width_);
    if (static_cast<int>(text.size()) > width_) ERROR_BOX("CL :ILL LEN!"_cp);
    put_field(x_, y, width_, text, norm_);
  }

  void draw_all() {
    for (int i = 1; i <= rows_; ++i) draw_row(view_.top + i, view_);
    mark(true, view_);
  }

  // The current row's record is edited in place, one column after the number column, and
  // written when it changed; when the write moves it in the order, the list follows it and
  // shows it on the last visible row. Returns the key that ended the editing.
  platform::Key edit_row() {
    db::GET_RECORD(f_, view_.current);  // whole: the write takes every variable from the buffer
    std::uint16_t key = 0;
    bool row_changed = false;
    list_window();
    EDIT_TBL(t_, row_keys(exit_keys_), static_cast<std::uint8_t>(view_.row_of(view_.current)),
             static_cast<std::uint8_t>(number_width_ + 1), key, row_changed);
    if (row_changed) {
      changed_ = true;
      db::PUTC_RECORD(f_);
      if (f_.NOWrecL != view_.current) {
        view_.current = std::clamp<int>(f_.NOWrecL, view_.first, view_.last);
        view_.top = std::max(view_.first - 1, view_.current > rows_ ? view_.current - rows_ : 0);
        draw_all();
      }
    }
    return command_key(key);
  }

  // The highlight of v's current row, painted or removed. The editing list has none: the
  // row it leaves is drawn again without the editor's colours.
  void mark(bool on, const ScrollView& v) {
    if (v.empty() || !v.visible(v.current)) return;
    if (mode_ == ListMode::edit) {
      if (!on) draw_row(v.current, v);
      return;
    }
    PAINT_ROW(on ? sel_ : norm_, static_cast<std::uint8_t>(x_), static_cast<std::uint8_t>(x_ + width_ - 1),
              static_cast<std::uint8_t>(y_ + v.row_of(v.current) - 1));
  }

  // Draws what a change of the view asks, from the view it had before.
  void apply_change(ViewChange change, const ScrollView& before) {
    switch (change) {
      case ViewChange::none: return;
      case ViewChange::redraw: return draw_all();
      case ViewChange::highlight: break;
      case ViewChange::scroll_up:
        mark(false, before);
        if (view_.top + rows_ > view_.last) ERROR_BOX("ILL SCROLL_UP"_cp);
        list_window();
        screen().delline();
        draw_row(view_.top + rows_, view_);
        return mark(true, view_);
      case ViewChange::scroll_down:
        mark(false, before);
        if (view_.top < view_.first - 1) ERROR_BOX("ILL SCROLL_DOWN"_cp);
        list_window();
        screen().insline();
        draw_row(view_.top + 1, view_);
        return mark(true, view_);
    }
    mark(false, before);
    mark(true, view_);
  }

  void go_to(int p) {
    const ScrollView before = view_;
    apply_change(go_to_item(view_, p), before);
  }

  void search_key(std::uint8_t code) {
    const char ch = static_cast<char>(code);
    if (type_accepts(search_.type, code)) {
      const std::string p = prefix_with(prefix_, ch, search_.numeric);
      const int found = p.size() <= kMaxPrefix ? db::SFIND_IP(f_, view_.first, view_.last, p) : 0;
      if (found == 0) return BEEP_ERROR();
      prefix_ = p;
      return go_to(found);
    }
    if (code == ascii::kBackspace && !prefix_.empty()) {
      prefix_ = prefix_without_last(prefix_, search_.numeric);
      if (prefix_.empty()) return;
      const int found = db::SFIND_IP(f_, view_.first, view_.last, prefix_);
      if (found == 0) return ERROR_BOX("CHOOSE_LIST: ERROR AFTER BS");
      return go_to(found);
    }
    if (code == ascii::kCtrlEnter && !search_.numeric && view_.current >= view_.first &&
        view_.current <= view_.last) {
      prefix_ = completed_prefix(prefix_, search_value(f_, search_, view_.current), search_width());
      return;
    }
    prefix_.clear();
    if (printable(code)) BEEP_ERROR();
  }

  db::DBFILE& f_;
  db::TBL& t_;
  ListMode mode_;
  std::uint8_t sel_, norm_;
  std::string_view header_text_;
  KeySet exit_keys_;

  int number_width_ = 0, width_ = 0, rows_ = 0, x_ = 0, y_ = 0;
  ListHeader header_;
  ScrollView view_;
  bool active_ = false;
  bool all_cached_ = false;
  bool changed_ = false;
  ListSearch search_;
  std::string prefix_;
};

}  // namespace

void SHOW_LIST(db::DBFILE& file, db::TBL& t, const ListColours& colours, const ListLayout& layout,
               std::int16_t& current, std::int16_t& top) {
  ListEditor list(file, t, ListMode::show, colours.selected, colours.normal, colours.normal, layout.header);
  if (list.set_up(KeySet{}, layout)) list.show(current, top);
}

ListWindow LIST_WINDOW(db::DBFILE& file, db::TBL& t, const ListLayout& layout) {
  // The table's colours stay as they are.
  ListEditor list(file, t, ListMode::show, t.colour(db::kColourActive), t.colour(db::kColourInput),
                  t.colour(db::kColourText), layout.header);
  if (!list.set_up(KeySet{}, layout)) return {};
  SHOW_CURSOR();
  return list.window();
}

void CHOOSE_LIST(db::DBFILE& file, db::TBL& t, const KeySet& exit_keys, const ListColours& colours,
                 const ListLayout& layout, std::int16_t& current, std::int16_t& top, std::uint16_t& key) {
  ListEditor list(file, t, ListMode::choose, colours.selected, colours.normal, colours.normal, layout.header);
  if (!list.set_up(exit_keys, layout)) {
    key = kMenuRefusedKey;
    return;
  }
  key = list.run(current, top);
}

void EDIT_LIST(db::DBFILE& file, db::TBL& t, const KeySet& exit_keys, const RowEditColours& colours,
               const ListLayout& layout, std::int16_t& current, std::int16_t& top, std::uint16_t& key,
               bool& changed) {
  changed = false;
  ListEditor list(file, t, ListMode::edit, colours.active, colours.field, colours.normal, layout.header);
  if (!list.set_up(exit_keys, layout)) {
    key = kMenuRefusedKey;
    return;
  }
  key = list.run(current, top, &changed);
}

}  // namespace ui
