#include "db/table_parse.h"

#include <algorithm>

#include "support/case.h"

namespace db {
namespace {

constexpr int kMaxByte = 255;
constexpr int kMaxRepeat = 999;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number of digits only, at most `limit`; -1 when it does not parse or is larger.
int parse_number(std::string_view s, int limit) {
  if (s.empty()) return -1;
  int v = 0;
  for (char c : s) {
    if (!is_digit(c)) return -1;
    v = v * 10 + (c - '0');
    if (v > limit) return -1;
  }
  return v;
}

bool is_capital(char c) { return support::LOCASE_CHAR(c) != c; }

// Kind of a "#" or "$" field: reals when decimals are written or the field is wide, integers
// at 4 columns, at 3 columns an integer for a name with a capital first letter and a byte
// otherwise (so "N" and "n" choose between them), bytes below.
std::uint8_t number_kind(int width, bool real, char first_letter) {
  if (real || width > 4) return kFieldR;
  if (width == 4) return kFieldI;
  if (width == 3) return is_capital(first_letter) ? kFieldI : kFieldB;
  return kFieldB;
}

// Label form: the name is the label before ":" or "|", the field is its spec itself.
void label_form(std::string_view line, std::size_t at, std::string_view spec, WrittenField& w) {
  std::size_t from = at - 1;
  while (from > 0 && is_label_letter(line[from - 1])) --from;
  const std::string_view label = line.substr(from, at - 1 - from);
  if (label.size() > kFieldNameLength) w.bad = true;
  w.name = support::upcased(label);
  TableField& f = w.field;
  f.column = static_cast<std::uint8_t>(at + 1);
  f.width = static_cast<std::uint8_t>(std::min<std::size_t>(spec.size(), kMaxByte));
  if (line[at - 1] == '|') f.display_only = 1;
  switch (w.start) {
    case '#':
    case '$': {
      const auto dots = std::count(spec.begin(), spec.end(), '.');
      if (dots >= 2) {
        f.kind = kFieldD;
        f.width = 8;
      } else {
        if (dots == 1) f.decimals = static_cast<std::uint8_t>(spec.size() - 1 - spec.find('.'));
        f.kind = number_kind(f.width, dots == 1, label.empty() ? '\0' : label[0]);
      }
      break;
    }
    case '_':
    case '~': f.kind = kFieldS; break;
    case '@': f.kind = kFieldOwnLength; break;
    default: f.kind = kFieldI; break;  // "&", "[", "{"
  }
}

// Prefix form with a numeric prefix "t u" (u its last digit, t the characters before, 0 when
// absent); the field starts at the prefix, so prefix, start character and name lie inside it.
void numeric_prefix(std::string_view line, std::size_t at, WrittenField& w) {
  std::size_t from = at;
  while (from > 0 && (is_digit(line[from - 1]) || line[from - 1] == '.' || line[from - 1] == '*')) --from;
  const std::string_view prefix = line.substr(from, at - from);
  TableField& f = w.field;
  f.column = static_cast<std::uint8_t>(std::min<std::size_t>(from + 1, kMaxByte));
  const int u = prefix.back() - '0';
  const std::string_view t_text = prefix.substr(0, prefix.size() - 1);
  const int t = t_text.empty() ? 0 : parse_number(t_text, kMaxByte);
  const auto fail = [&w] { w.bad = true; };
  switch (w.start) {
    case '&': {
      // A text window: "a.b" gives a lines of text at most in a window of b lines.
      f.kind = kFieldText;
      int a = t, b = u;
      if (const auto dot = prefix.find('.'); dot != std::string_view::npos) {
        a = parse_number(prefix.substr(0, dot), kMaxByte);
        b = parse_number(prefix.substr(dot + 1), kMaxByte);
      }
      if (a < 0 || b < 0) return fail();
      f.decimals = static_cast<std::uint8_t>(a);
      f.width = static_cast<std::uint8_t>(b);
      return;
    }
    case '_':
    case '~': {
      f.kind = kFieldS;
      const int width = t * 10 + u;
      if (t < 0 || width > kMaxByte) return fail();
      f.width = static_cast<std::uint8_t>(width);
      return;
    }
    case '@': f.kind = kFieldOwnLength; break;
    default: break;
  }
  if (t < 0) return fail();
  f.width = static_cast<std::uint8_t>(t > 0 ? t : u);
  if (t > 0) f.decimals = static_cast<std::uint8_t>(u);
  if (w.start == '#' || w.start == '$')
    f.kind = number_kind(f.width, !t_text.empty(), w.name.empty() ? '\0' : line[at + 1]);
  else if (w.start != '@')
    f.kind = kFieldI;  // "[" and "{"
}

// Prefix form: the name is its spec after the start character.
void prefix_form(std::string_view line, std::size_t at, std::string_view spec, WrittenField& w) {
  const std::string_view name = spec.substr(1);
  if (name.size() > kFieldNameLength || !std::all_of(name.begin(), name.end(), is_identifier_char))
    w.bad = true;
  w.name = support::upcased(name);
  TableField& f = w.field;
  f.prefix_form = 1;
  if (at > 0 && is_digit(line[at - 1])) return numeric_prefix(line, at, w);
  f.kind = w.start == '@' ? kFieldOwnLength : kFieldFromVariable;
  // The field stands on the blank before its start character. After any other character (a
  // column rule of the template) it stands on the start character itself, so that the
  // character stays on the screen; so it does at the line's start, where there is none.
  const bool on_blank = at > 0 && line[at - 1] == ' ';
  f.column = static_cast<std::uint8_t>(std::min<std::size_t>(on_blank ? at : at + 1, kMaxByte));
}

}  // namespace

bool is_label_letter(char c) {
  return is_identifier_char(c) || support::UPCASE_CHAR(c) != c || support::LOCASE_CHAR(c) != c;
}

std::vector<WrittenField> parse_template_line(std::string_view line, int line_number) {
  std::vector<WrittenField> out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (!is_start_char(line[i])) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < line.size() && is_spec_char(line[end])) ++end;
    std::string_view spec = line.substr(i, end - i);

    WrittenField w;
    w.start = line[i];
    w.start_column = static_cast<int>(i + 1);
    w.field.line = static_cast<std::uint8_t>(line_number);
    // "*n" at the end repeats the field; a "*" without a number counts once.
    if (const auto star = spec.rfind('*'); star != std::string_view::npos && star > 0) {
      const std::string_view count = spec.substr(star + 1);
      if (std::all_of(count.begin(), count.end(), is_digit)) {
        if (!count.empty()) {
          w.repeat = parse_number(count, kMaxRepeat);
          if (w.repeat < 1) {
            w.repeat = 1;
            w.bad = true;
          }
        }
        spec = spec.substr(0, star);
      }
    }
    if (i > 0 && (line[i - 1] == ':' || line[i - 1] == '|'))
      label_form(line, i, spec, w);
    else
      prefix_form(line, i, spec, w);
    if (w.start == '$' || w.start == '~') w.field.display_only = 1;
    out.push_back(std::move(w));
    i = end;
  }
  return out;
}

std::string repeat_name(std::string_view name, int k, int n) {
  std::string s(name);
  if (n > 1) s += std::to_string(k);
  if (s.size() > kFieldNameLength) s.resize(kFieldNameLength);
  return s;
}

}  // namespace db
