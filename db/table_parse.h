// The field syntax of a table's template line, as a pure function of the line.
//
// A field begins with a start character (kStartChars). Its spec is the run from there of
// identifier characters (digits, Latin letters, "_"), start characters, "." and "*"; a
// trailing "*n" repeats the field n times. The character before the start character decides:
//   ":" or "|"  label form: the letters before it are the name; the field stands on the
//               start character and is as wide as its spec ("|" makes it display-only);
//   a digit     prefix form with a numeric prefix (the digits, "." and "*" before the start
//               character): the prefix gives width and decimals, the field stands on the
//               prefix's first character; the name is its spec after the start character;
//   otherwise   prefix form without digits: kind 7 for "@", else 8 (type, width and
//               decimals come from the variable when the table is bound); the field
//               stands on the blank before the start character, or on the start
//               character itself after any other character (a column rule stays).
// "$" and "~" always make a field display-only. Kinds, widths and decimals by start
// character are in table_parse.cpp beside the code that decides them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace db {

inline constexpr std::string_view kStartChars = "#$&@[_{~";
inline constexpr int kFieldNameLength = 8;

// The kind of a field: the type codes 0..4 of the variables (I R S D B), then the table's own.
enum FieldKind : std::uint8_t {
  kFieldI = 0,
  kFieldR = 1,
  kFieldS = 2,
  kFieldD = 3,
  kFieldB = 4,
  kFieldText = 6,          // a text window on a T variable ("&" with a prefix)
  kFieldOwnLength = 7,     // "@": a variable of type I, S or B shown with its own length
  kFieldFromVariable = 8,  // before binding: kind, width and decimals come from the variable;
                           // after binding: an unbound piece of the template (a button)
};

// One PARPOL entry (10 bytes, kept in the table's memory area).
struct TableField {
  std::uint16_t variable = 0;     // variable number in the bound file, 0 = not bound
  std::uint8_t slot = 0;          // registry slot of the bound file, 0 = not bound
  std::uint8_t kind = 0;          // FieldKind, or after binding the variable's type code
  std::uint8_t width = 0;         // screen width (a text window: its number of lines)
  std::uint8_t decimals = 0;      // digits after the point (a text window: the most lines)
  std::uint8_t line = 0;          // template line, from 1
  std::uint8_t column = 0;        // first position of the field in its line, from 1
  std::uint8_t display_only = 0;  // 1 = shown, never edited
  std::uint8_t prefix_form = 0;   // 1 = written in prefix form, 0 = label form
};

static_assert(sizeof(TableField) == 10 && std::is_trivially_copyable_v<TableField>);

// A field as written in one template line.
struct WrittenField {
  TableField field;      // line is the line number given to the parser
  std::string name;      // upper-cased
  char start = 0;        // its start character
  int start_column = 0;  // 1-based position of the start character in the line
  int repeat = 1;        // from "*n"
  // Malformed: a name longer than 8 characters, a non-letter in a prefix-form name, or a
  // number (prefix, repeat count) that does not parse or does not fit its 8-bit slot. A
  // malformed field is reported and dropped; the line's scan goes on after its spec.
  bool bad = false;
};

constexpr bool is_start_char(char c) { return c != '\0' && kStartChars.find(c) != std::string_view::npos; }
constexpr bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
// Identifier characters and the Cyrillic letters of CP866 (the letters of a label).
bool is_label_letter(char c);
// Characters of a spec: identifier and start characters, "." and "*".
constexpr bool is_spec_char(char c) {
  return is_identifier_char(c) || is_start_char(c) || c == '.' || c == '*';
}

// Every field of the line, left to right, malformed ones included (marked bad).
std::vector<WrittenField> parse_template_line(std::string_view line, int line_number);

// The name of repeat k (1..n) of a field repeated n times: name + k cut to 8 characters;
// a field written once keeps its name.
std::string repeat_name(std::string_view name, int k, int n);

}  // namespace db
