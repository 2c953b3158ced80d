// Search by typing in a list: the user types the beginning of the first key of the file's
// current index and the list goes to the first record that starts so (SFIND_IP). A key that
// is a codifier is searched indirectly, on the first key of its master's current index.
//
// The prefix rules are pure functions here; the list editor applies them key by key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/dbfile.h"
#include "db/table.h"

namespace ui {

// What a list searches on, resolved once when the list is set up.
struct ListSearch {
  bool on = false;
  db::DBFILE* owner = nullptr;  // the file of the search variable: the list's or, indirect, its master
  int variable = 0;             // the search variable in owner
  int key_cash = 0;             // owner's cache number of it
  int code_variable = 0;        // indirect: the list file's codifier variable; 0 otherwise
  std::uint8_t type = 0;        // the search variable's type code
  bool numeric = false;         // I, R, B: shown right-aligned and trimmed
  int field = 0;                // the template field that shows the search variable
};

// Resolves the search of a list over f with template t. Off when the current index has no
// keys or no template field shows the search variable. A codifier key without a link:
// "Не найдена связь для косвенного быстрого поиска"; a master whose first key is a
// codifier too: "D C F F C L I !" (false when the error box returns).
bool set_up_search(db::DBFILE& f, const db::TBL& t, ListSearch& search);

// The search value of list position p from the caches (the master record's for an indirect
// search), trimmed and upper-cased.
std::string search_value(db::DBFILE& f, const ListSearch& search, int p);

// The prefix after typing ch: upper-cased and appended; a numeric prefix trimmed.
std::string prefix_with(std::string_view prefix, char ch, bool numeric);
// The prefix after Backspace: its last character removed; a numeric prefix trimmed.
std::string prefix_without_last(std::string_view prefix, bool numeric);
// Ctrl-Enter: the prefix continued from the current record's search value (trimmed,
// upper-cased, cut to the field's width): from the place after the prefix, the blanks
// there, then the word that follows, then the blanks after it.
std::string completed_prefix(std::string_view prefix, std::string_view value, int width);

// The search field as shown: a numeric prefix right-aligned in the width, any other
// left-aligned; and the cursor's offset in the field (numeric: its last cell; otherwise
// after the prefix, at most on the last cell).
std::string search_field_text(std::string_view prefix, bool numeric, int width);
int search_cursor_offset(std::string_view prefix, bool numeric, int width);

}  // namespace ui
