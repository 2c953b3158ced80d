// The list editor: the records of an open file as a framed, scrolling list, one record per
// row in the current index's order, each row the record's line by a list-type table
// (MakeString). The column headings stand in the top border (ui/list_header.h). Like the
// menus, the list never acts on the key that ends it: it returns the key and the position.
//
// Arguments, as MENU takes them (ui/menu.h) and grouped in ListLayout, with these differences:
//   first 0: 1; last 0: the list's size (NUMRECL with BEYOND, else the filtered count).
//   y below 1 centres vertically, else the first row is y + 1; x below 1 centres with the
//     first column (79 - W) div 2 + 2, else it is x + 1. W = number width + the template's
//     line width + 1, widened by the header.
//   current: 0 start at first, -n draw with position n current, +n the list is still on the
//     screen from the last call and n goes on as current when visible at top. On return: the
//     current position (0 for an empty list).
//   exit_keys: empty means {Enter, Esc}.
// The number column (toolkit NUMBER_COLUMN) is as wide as the digits of last, widened at
// the first drawing to the digits of NUMRECL when those need more room than the box has.
// Rows are read from the caches (GET_CASH) when every variable of the file that the template
// shows is cached, else from the file (GET_RECORD). The active box has the corners ╓ ╖, sides
// ║ and the bottom ╚═╝ (in the table's double-frame colour when it has one, else normColour);
// once the list ends it is redrawn ┌┐│└─┘. The colours are stored into the table: frame
// normColour, fields fieldColour (or normColour), active field activeColour (or selColour).
//
// Layout errors are fatal (ERROR_BOX): "МЕНЮ НЕ ЛЕЗЕТ НА ЭКРАН ПО ГОР." (W > 79 before the
// header), "... ПО ВЕРТ." (more than 23 rows), "МЕНЮ ВЫТАРЧИВАЕТ ПО ГОРИЗОНТАЛИ" (X + W > 80),
// "... ПО ВЕРТИКАЛИ" (Y + R > 25, or 24 in search mode). In the error modes that return, the
// list then returns at once with key 27 (Esc) and current and top unchanged.
#pragma once

#include <cstdint>
#include <string_view>

#include "db/dbfile.h"
#include "db/table.h"
#include "ui/key_set.h"
#include "ui/list_colours.h"

namespace ui {

// Where the list's box stands and which records it shows, as described above.
struct ListLayout {
  std::int16_t max_rows = 0;
  std::int16_t y = 0, x = 0;
  std::string_view header;  // the column headings, "/" between them
  std::int16_t first = 0, last = 0;
};

// EDIT_LIST's activeColour (the field being edited), fieldColour (the row's other input
// fields) and normColour.
struct RowEditColours {
  std::uint8_t active = 0;
  std::uint8_t field = 0;
  std::uint8_t normal = 0;
};

// Draws the list inactive with |current| current and centred, and returns; the highlight
// stays only when TRANSIENT_BAR is off.
void SHOW_LIST(db::DBFILE& file, db::TBL& t, const ListColours& colours, const ListLayout& layout,
               std::int16_t& current, std::int16_t& top);

// The text window of the rows of the list that CHOOSE_LIST or SHOW_LIST draws with this
// layout (its number column widened as the first drawing widens it), and the number
// width: where a caller edits the current row in place with EDIT_TBL, as EDIT_LIST does (the
// row current - top of this window, from column number_width + 1). Nothing is drawn; all 0
// when the layout is refused.
struct ListWindow {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int number_width = 0;
};
ListWindow LIST_WINDOW(db::DBFILE& file, db::TBL& t, const ListLayout& layout);

// The user moves the highlight (Up, Down, PgUp, PgDn, Home, End, Ctrl-Home, Ctrl-End,
// scrolling by one row at the edges) and leaves with a control character or extended key of
// exit_keys; the record at current is then loaded from the caches (GET_CASH) as the file's
// current record. With SEARCH_MODE on and a template field showing the current index's
// first key, the box has a search row: typed characters of the key's type extend the prefix
// and the list goes to the first record that starts with it (one that matches nothing
// beeps and is dropped); Backspace shortens it; Ctrl-Enter (10) completes it by the next
// word of the current record; any other key empties it, and other printable keys beep.
// An empty list has no rows, and only exit keys act.
void CHOOSE_LIST(db::DBFILE& file, db::TBL& t, const KeySet& exit_keys, const ListColours& colours,
                 const ListLayout& layout, std::int16_t& current, std::int16_t& top, std::uint16_t& key);

// The user moves as in CHOOSE_LIST, and the current row is edited in place (EDIT_TBL, the
// table's fields in fieldColour, the one being edited in activeColour; no highlight bar).
// A changed row is written at once (PUTC_RECORD) and changed set; when the write moves the
// record in the order, current follows it and its row becomes the last visible one. Up,
// Down, PgUp, PgDn, Ctrl-Home and Ctrl-End end a row's editing and move; so do Ctrl-N and
// Ctrl-Y, which do nothing else. With an empty list the keys come from READ_COMMAND_KEY.
void EDIT_LIST(db::DBFILE& file, db::TBL& t, const KeySet& exit_keys, const RowEditColours& colours,
               const ListLayout& layout, std::int16_t& current, std::int16_t& top, std::uint16_t& key,
               bool& changed);

}  // namespace ui
