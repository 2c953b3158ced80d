// Tables (TBL): screen templates whose fields are bound to database variables. A form is
// read from a .TBL text file (CP866, lines of up to 79 characters):
//   line 1   title, then optionally "\" and up to six hexadecimal colours separated by
//            blanks (each at most 4 characters, "$" allowed in front); number n sets colour
//            slot n, a 0 keeps the default
//   line 2.. the template lines (at most the table's line limit), fields written in them by
//            the syntax of table_parse.h
// A list template is one such line given by the application (no title, list-type).
//
// Loading parses every line into PARPOL with the names in TNAMES, binds the names to the
// variables of the open files (LINK_TBL, ending with ADJ_TBL), and finishes: the first text
// window moves to the end of PARPOL, TNAMES and unused entries are freed. Every malformed
// line or name is a fatal error with its message; in the error modes that return, the load
// goes on where it safely can, reports false, and leaves a table that draws within its
// lines and width.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/dbfile.h"
#include "db/table_parse.h"
#include "support/heap_strings.h"
#include "support/memory.h"

namespace db {

inline constexpr int kMaxTableLines = 66;    // the largest line limit (maxnline)
inline constexpr int kMaxTableFields = 600;  // the largest field limit (maxpol)
inline constexpr int kTableLineLength = 79;  // characters kept of a .TBL line

// Colour slots, 1-based as in the .TBL's colour list.
inline constexpr int kColourText = 1;     // window text and single frame
inline constexpr int kColourInput = 2;    // input fields
inline constexpr int kColourActive = 3;   // the field being edited
inline constexpr int kColourDisplay = 4;  // display-only fields
inline constexpr int kColourTitle = 5;    // frame title
inline constexpr int kColourDouble = 6;   // double frame; 0 = slot 1
inline constexpr int kColourMarked = 7;   // marked display-only fields
inline constexpr std::array<std::uint8_t, 7> kDefaultColours = {0x1B, 0x70, 0xE0, 0x1E, 0x1B, 0x00, 0x00};

enum TableKind : std::uint8_t { kForm = 0, kListType = 1 };

// The limits a load runs under: the application may lower them before loading; above 66
// lines or 600 fields the load is refused ("Too big maxnline", "Too big maxpol").
struct TableLimits {
  int max_lines = kMaxTableLines;
  int max_fields = kMaxTableFields;
};

// One TNAMES entry: the field's name (length byte + 8 characters) and the position of its
// start character in its line (0 for the repeats of a field, which have no text of their own).
inline constexpr std::size_t kTnamesEntry = 10;

struct TBL {
  TBL() = default;
  TBL(const TBL&) = delete;
  TBL& operator=(const TBL&) = delete;

  std::string title;                                      // at most 79 characters
  std::uint8_t row = 1, column = 1;                       // top-left corner of the frame
  std::array<std::uint8_t, 7> colours = kDefaultColours;  // slot n at index n - 1
  std::uint8_t width = 0;                                 // the longest template line
  std::uint8_t lines = 0;                                 // template lines
  std::uint16_t fields = 0;
  std::uint16_t input_fields = 0;
  std::uint16_t first_input = 0, last_input = 0, current = 0;
  support::Area PARPOL;       // `fields` TableField entries
  support::StringTable text;  // the template lines 1..lines
  std::uint8_t kind = kForm;
  std::bitset<256> marked;      // display-only fields shown in colour slot 7
  std::bitset<256> upper_case;  // fields whose typed input is upper-cased
  // Asked before a value typed into field i (its variable's width bytes) is stored: false
  // refuses it, the check having told the user why, and the field is edited again from the
  // stored value. Empty: every value that parses and fits is taken.
  std::function<bool(int field, std::span<const std::uint8_t> value)> accept_value;
  // Asked before a number field whose value is 0 is drawn blank: true draws the 0 (a value
  // the application knows was given, such as a result beside its date). Empty: every 0 is blank.
  std::function<bool(int field)> shows_zero;

  // What the load was given, kept for messages and for LINK_TBL.
  std::string name;
  TableLimits limits;
  support::Area TNAMES;  // while loading: kTnamesEntry bytes per field

  // Field i, 1..fields.
  TableField& field(int i) { return reinterpret_cast<TableField*>(PARPOL.data())[i - 1]; }
  const TableField& field(int i) const { return reinterpret_cast<const TableField*>(PARPOL.data())[i - 1]; }
  // Template line i, 1..lines.
  std::string_view line(int i) const { return text.get(i); }
  std::uint8_t colour(int slot) const { return colours[slot - 1]; }
  // TNAMES entry i while loading; empty when TNAMES is gone.
  std::string field_name(int i) const;
};

// Loads the form `name` from the .TBL file at `path`. False when anything was reported.
bool load_form(TBL& t, std::string_view path, std::string_view name, TableLimits limits = {});

// Makes a list-type table of one template line (at most 255 characters): one line, at most
// (length div 3 + 1) fields when that is below the limit, no title. Messages name the table
// by its template.
bool load_list_template(TBL& t, std::string_view line, TableLimits limits = {});

// Binds every field by its TNAMES name to the first variable of that name over the open files
// in slot order, adds the lines text windows and repeats need, then ADJ_TBL.
bool LINK_TBL(TBL& t);
// Cleans the template text around bound fields and widens lines to hold every field.
void ADJ_TBL(TBL& t);

// Everything the table holds is released; the table is empty, with the default colours.
// Its memory areas (PARPOL, TNAMES, the lines) free themselves when the TBL is destroyed, and
// a load starts by freeing what the table held: a table kept for a scope owes no free at its
// end. This gives the memory back sooner; the installed budget must outlive the table.
void free_table(TBL& t);

// The first field bound to (slot, variable); 0 when none is.
int field_number(const TBL& t, int slot, int variable);

// Whether field i is in one of the table's field sets (fields above 255 never are).
inline bool in_field_set(const std::bitset<256>& set, int i) {
  return i >= 0 && i < static_cast<int>(set.size()) && set.test(static_cast<std::size_t>(i));
}

// The record text a text-window field shows: the text holder of its file when the field is
// bound to that file's text variable; nullptr otherwise.
const TextHolder* field_text(const TBL& t, int field);
// After the field's text was edited: changed lines (when given) become the record's text; the
// text is normalised and its size recomputed (TEXT_SIZE), and the line and column the editing
// stood on are kept for the next editing. Nothing for a field field_text gives no holder for.
void put_field_text(const TBL& t, int field, const std::vector<std::string>* changed_lines, int line,
                    int column);

}  // namespace db
