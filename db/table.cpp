#include "db/table.h"

#include <algorithm>
#include <cstring>

#include "db/errors.h"
#include "db/form_check.h"
#include "db/registry.h"
#include "db/text.h"
#include "support/file_access.h"
#include "support/strings.h"

namespace db {
namespace {

constexpr std::size_t kMaxLine = 255;  // a template line is a short string

std::string field_error(const TBL& t, std::string_view line) {
  return std::string("В таблице "_cp) + t.name + std::string(" ошибка :"_cp) + std::string(line);
}

// Starts a load: the table emptied and the line table made. False when the limits are refused.
bool begin(TBL& t, std::string_view name, TableLimits limits) {
  free_table(t);
  t.name = std::string(name);
  limits.max_lines = std::max(limits.max_lines, 0);
  limits.max_fields = std::max(limits.max_fields, 0);
  t.limits = limits;
  if (limits.max_lines > kMaxTableLines) return fail("Too big maxnline");
  t.text = support::NEW_DSTR_TABLE(limits.max_lines);
  return true;
}

// Appends a line; the callers keep within the limit, which the line table was made for.
void add_line(TBL& t, std::string_view s) {
  if (t.lines >= t.text.count()) return;
  ++t.lines;
  t.text.set(t.lines, s.substr(0, kMaxLine));
  t.width = static_cast<std::uint8_t>(std::max<std::size_t>(t.width, std::min(s.size(), kMaxLine)));
}

// The colour list of line 1: up to six hexadecimal numbers, each at most 4 characters with
// an optional "$" in front. Number n sets slot n; 0 keeps the default; the title colour is
// slot 1's unless number 5 gives one.
bool parse_colours(std::string_view list, std::array<std::uint8_t, 7>& colours) {
  std::array<std::uint8_t, 7> c = colours;
  bool title_given = false;
  int n = 0;
  std::size_t i = 0;
  while (i < list.size()) {
    if (list[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = list.find(' ', i);
    if (end == std::string_view::npos) end = list.size();
    std::string_view token = list.substr(i, end - i);
    i = end;
    if (++n > 6 || token.size() > 4) return false;
    if (token[0] == '$') token.remove_prefix(1);
    if (token.empty()) return false;
    unsigned v = 0;
    for (char ch : token) {
      const char u = static_cast<char>(ch >= 'a' && ch <= 'f' ? ch - 32 : ch);
      const int digit = u >= '0' && u <= '9' ? u - '0' : (u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1);
      if (digit < 0) return false;
      v = v * 16 + static_cast<unsigned>(digit);
    }
    if (v > 0xFF) return false;
    if (v != 0) c[static_cast<std::size_t>(n - 1)] = static_cast<std::uint8_t>(v);
    if (n == kColourTitle && v != 0) title_given = true;
  }
  if (!title_given) c[kColourTitle - 1] = c[kColourText - 1];
  colours = c;
  return true;
}

bool read_form_file(TBL& t, std::string_view path) {
  support::DosFile file;
  if (!support::RESET_TEXT_OR_FAIL(file, path)) return false;
  std::string line;
  if (!support::READ_TEXT_LINE(file, line)) return true;  // an empty file: no title, no lines
  bool ok = true;
  if (const auto slash = line.find('\\'); slash == std::string::npos) {
    t.title = line;
  } else {
    t.title = line.substr(0, slash);
    if (!parse_colours(std::string_view(line).substr(slash + 1), t.colours)) ok = fail(field_error(t, line));
  }
  while (support::READ_TEXT_LINE(file, line)) {
    if (t.lines >= t.limits.max_lines) return fail(std::string("МНОГО СТРОК В ТАБЛИЦЕ "_cp) + t.name);
    add_line(t, line);
  }
  return ok;
}

void set_tname(TBL& t, int i, std::string_view name, int start_column) {
  std::uint8_t* e = t.TNAMES.data() + static_cast<std::size_t>(i - 1) * kTnamesEntry;
  const std::size_t n = std::min<std::size_t>(name.size(), kFieldNameLength);
  e[0] = static_cast<std::uint8_t>(n);
  std::memcpy(e + 1, name.data(), n);
  e[9] = static_cast<std::uint8_t>(start_column);
}

// The start character's position of field i, 0 for a repeat without text of its own, and
// -1 once TNAMES is gone.
int start_column_of(const TBL& t, int i) {
  if (t.TNAMES.size() < static_cast<std::size_t>(i) * kTnamesEntry) return -1;
  return t.TNAMES.data()[static_cast<std::size_t>(i - 1) * kTnamesEntry + 9];
}

bool append_field(TBL& t, TableField f, std::string_view name, int start_column) {
  if (t.fields >= t.limits.max_fields) return fail("много полей в таблице !"_cp);
  ++t.fields;
  t.field(t.fields) = f;
  set_tname(t, t.fields, name, start_column);
  if (!f.display_only) {
    ++t.input_fields;
    if (t.first_input == 0) t.first_input = t.current = t.fields;
    t.last_input = t.fields;
  }
  return true;
}

// Parses every template line into PARPOL and TNAMES.
//
// A field repeated with "*n" becomes n fields named name1..namen, all at the written place
// (forms of existing installations are drawn as they were written). The editors tell them
// apart by their field numbers: Left, Right and Enter visit them one after another, the one
// being edited is painted in the active colour over the others, and Up and Down, which only
// go to other rows, leave the group. Only the first has template text of its own.
bool parse_lines(TBL& t) {
  bool ok = true;
  for (int l = 1; l <= t.lines; ++l) {
    const std::string line(t.line(l));
    for (const WrittenField& w : parse_template_line(line, l)) {
      if (w.bad) {
        ok = fail(field_error(t, line));
        continue;
      }
      for (int k = 1; k <= w.repeat; ++k)
        if (!append_field(t, w.field, repeat_name(w.name, k, w.repeat), k == 1 ? w.start_column : 0))
          return false;
    }
  }
  return ok;
}

// The parse, binding and finishing every load shares, after the lines are in.
bool parse_and_link(TBL& t, bool read_ok) {
  if (t.limits.max_fields > kMaxTableFields) return fail("Too big maxpol");
  const std::size_t n = static_cast<std::size_t>(t.limits.max_fields);
  t.PARPOL = support::GET_ZERO_AREA(static_cast<std::uint16_t>(n * sizeof(TableField)),
                                    std::string("PARPOL таблицы "_cp) + t.name);
  t.TNAMES = support::GET_ZERO_AREA(static_cast<std::uint16_t>(n * kTnamesEntry),
                                    std::string("TNAMES таблицы "_cp) + t.name);
  if (n > 0 && (t.PARPOL.empty() || t.TNAMES.empty())) {
    t.PARPOL.reset();
    t.TNAMES.reset();
    return false;
  }
  bool ok = parse_lines(t) && read_ok;
  ok = LINK_TBL(t) && ok;

  // Finishing: the first text window goes last, so the form editor reaches it last.
  for (int i = 1; i < t.fields; ++i) {
    if (t.field(i).kind != kFieldText) continue;
    const TableField text = t.field(i);
    std::memmove(&t.field(i), &t.field(i + 1), static_cast<std::size_t>(t.fields - i) * sizeof(TableField));
    t.field(t.fields) = text;
    break;
  }
  t.first_input = t.last_input = 0;
  for (int i = 1; i <= t.fields; ++i) {
    if (t.field(i).display_only) continue;
    if (t.first_input == 0) t.first_input = static_cast<std::uint16_t>(i);
    t.last_input = static_cast<std::uint16_t>(i);
  }
  t.current = t.first_input;
  const std::size_t used = static_cast<std::size_t>(t.fields) * sizeof(TableField);
  if (used < t.PARPOL.size())
    support::DEC_AREA(t.PARPOL, static_cast<std::uint16_t>(t.PARPOL.size()),
                      static_cast<std::uint16_t>(used));
  if (t.lines < t.text.count()) {
    support::StringTable kept = support::NEW_DSTR_TABLE(t.lines);
    if (kept.count() == t.lines) {
      for (int i = 1; i <= t.lines; ++i) kept.set(i, t.line(i));
      t.text = std::move(kept);
    }
  }
  t.TNAMES.reset();
  t.marked.reset();
  t.upper_case.reset();
  t.kind = kForm;
  return ok;
}

void set_line(TBL& t, int i, const std::string& s) { t.text.set(i, s); }

// A form file that is not what a form is (empty, not text, cut) is told, naming the file; the
// load goes on as far as the file goes. A file that does not open is the load's to report.
void warn_if_damaged(std::string_view path) {
  const std::optional<FormDamage> damage = judge_form_file(path);
  if (!damage || damage->fault == FormFault::none) return;
  support::warning(std::string("Файл формы "_cp) + std::string(path) + std::string(" испорчен: "_cp) +
                   form_damage_text(*damage) +
                   std::string(". Переустановите программу: этот файл входит в её поставку."_cp));
}

}  // namespace

std::string TBL::field_name(int i) const {
  if (i < 1 || TNAMES.size() < static_cast<std::size_t>(i) * kTnamesEntry) return {};
  const std::uint8_t* e = TNAMES.data() + static_cast<std::size_t>(i - 1) * kTnamesEntry;
  return std::string(reinterpret_cast<const char*>(e + 1), std::min<std::size_t>(e[0], kFieldNameLength));
}

void free_table(TBL& t) {
  t.title.clear();
  t.row = t.column = 1;
  t.colours = kDefaultColours;
  t.width = t.lines = 0;
  t.fields = t.input_fields = t.first_input = t.last_input = t.current = 0;
  t.PARPOL.reset();
  support::FREE_TABLE(t.text);
  t.kind = kForm;
  t.marked.reset();
  t.upper_case.reset();
  t.accept_value = nullptr;
  t.shows_zero = nullptr;
  t.name.clear();
  t.limits = {};
  t.TNAMES.reset();
}

bool load_form(TBL& t, std::string_view path, std::string_view name, TableLimits limits) {
  if (!begin(t, name, limits)) return false;
  warn_if_damaged(path);
  const bool read_ok = read_form_file(t, path);
  if (!read_ok && t.lines == 0 && t.title.empty()) return false;
  return parse_and_link(t, read_ok);
}

bool load_list_template(TBL& t, std::string_view line, TableLimits limits) {
  line = line.substr(0, kMaxLine);
  limits.max_lines = std::min(limits.max_lines, 1);
  if (!begin(t, line, limits)) return false;
  // More fields than a third of the line cannot be written in it.
  t.limits.max_fields = std::min(limits.max_fields, static_cast<int>(line.size() / 3) + 1);
  if (t.limits.max_lines < 1) return fail(std::string("МНОГО СТРОК В ТАБЛИЦЕ "_cp) + t.name);
  add_line(t, line);
  const bool ok = parse_and_link(t, true);
  t.kind = kListType;
  return ok;
}

bool LINK_TBL(TBL& t) {
  if (t.TNAMES.empty()) return true;  // a finished table: its names are gone
  bool ok = true;
  for (int i = 1; i <= t.fields; ++i) {
    TableField& f = t.field(i);
    const std::string name = t.field_name(i);
    int slot = 0, ilit = 0;
    if (find_var_anywhere(name, slot, ilit)) {
      const Parlit& p = registry().file(slot)->var(ilit);
      if (f.kind == kFieldFromVariable) {
        f.kind = p.type;
        f.width = p.length;
        f.decimals = p.decimals;
      } else if (f.kind == kFieldOwnLength) {
        if (p.type != kTypeI && p.type != kTypeS && p.type != kTypeB) {
          ok = fail(std::string("LINK_TBL: В ТАБЛИЦЕ "_cp) + t.name +
                    std::string(" \"@\" ДЛЯ НЕДОП. ТИПА "_cp) + name);
          continue;
        }
        f.width = p.length;
        f.decimals = 0;
      } else if (f.kind != p.type) {
        ok = fail(std::string("В ТАБЛИЦЕ "_cp) + t.title + std::string(" НЕСОВП. ТИПОВ "_cp) + name);
        continue;
      }
      f.slot = static_cast<std::uint8_t>(slot);
      f.variable = static_cast<std::uint16_t>(ilit);
      continue;
    }
    // Unbound: a piece of template text written in brackets, "[" … "]" shown, "{" … "}"
    // hidden. Its bracket is its start character (which for a field without a label or a
    // digit prefix is one place right of the field's column); the field moves onto the
    // bracket and runs to the next closing bracket or to the line's end.
    const std::string_view line = t.line(f.line);
    const int start = start_column_of(t, i);
    const bool bracket = start >= 1 && static_cast<std::size_t>(start) <= line.size() &&
                         (line[start - 1] == '[' || line[start - 1] == '{');
    if (!bracket) {
      ok = fail(std::string("LINK_TBL: В ТАБЛИЦЕ "_cp) + t.name + std::string(" НЕОПР. ИМЯ "_cp) + name);
      f.kind = kFieldFromVariable;
      f.width = 0;
      continue;
    }
    std::size_t close = line.find_first_of("]}", static_cast<std::size_t>(start - 1));
    if (close == std::string_view::npos) close = line.size() - 1;
    f.kind = kFieldFromVariable;
    f.column = static_cast<std::uint8_t>(start);
    f.width = static_cast<std::uint8_t>(
        std::min<std::size_t>(close + 2 - static_cast<std::size_t>(start), kMaxLine));
    f.decimals = 0;
  }

  // A text window needs its window's lines below its own line.
  for (int i = 1; i <= t.fields; ++i) {
    const TableField& f = t.field(i);
    if (f.kind != kFieldText || f.slot == 0) continue;
    const int last = f.line + f.width - 1;
    if (last > t.limits.max_lines) {
      ok = fail(std::string("ИЗ "_cp) + t.name + std::string(" ВЫТАРЧИВАЕТ ТЕКСТОВОЕ ПОЛЕ"_cp));
      continue;
    }
    while (t.lines < last) add_line(t, "");
  }
  ADJ_TBL(t);
  return ok;
}

void ADJ_TBL(TBL& t) {
  for (int i = 1; i <= t.fields; ++i) {
    const TableField& f = t.field(i);
    if (f.line < 1 || f.line > t.lines || f.column < 1) continue;
    std::string line(t.line(f.line));
    if (f.slot != 0) {
      // A prefix-form field's prefix and spec become blanks (the run the parser took, its
      // "*n" included). A field standing on the blank before its start character has its
      // spec blanked too: its value covers only its display length, and the rest of its spec
      // left on the screen (" #P6" shows "P6" beside two initials) would be read as data. A
      // label stays as the field's caption.
      const int start = start_column_of(t, i);
      if (f.prefix_form && start != 0) {
        const bool before_start =
            start == f.column + 1 && line.size() >= f.column && line[f.column - 1u] == ' ';
        for (std::size_t j = before_start ? start - 1u : f.column - 1u;
             j < line.size() && is_spec_char(line[j]); ++j)
          line[j] = ' ';
      }
      int width = f.width;
      if (f.kind == kFieldText)
        if (const DBFILE* file = registry().file(f.slot)) width = file->var(f.variable).length;
      const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(f.column + width - 1), kMaxLine);
      if (line.size() < end) line.resize(end, ' ');
    } else if (line.size() >= f.column && line[f.column - 1u] == '{') {
      line[f.column - 1u] = ' ';
      const std::size_t close = static_cast<std::size_t>(f.column + f.width - 2);
      if (f.width > 0 && close < line.size()) line[close] = ' ';
    }
    set_line(t, f.line, line);
    t.width = static_cast<std::uint8_t>(std::max<std::size_t>(t.width, line.size()));
  }
}

int field_number(const TBL& t, int slot, int variable) {
  for (int i = 1; i <= t.fields; ++i)
    if (t.field(i).slot == slot && t.field(i).variable == variable) return i;
  return 0;
}

namespace {

DBFILE* text_file(const TBL& t, int field) {
  if (field < 1 || field > t.fields) return nullptr;
  const TableField& f = t.field(field);
  DBFILE* file = registry().file(f.slot);
  return file && file->TXD && f.variable != 0 && file->TEXTLIT == f.variable ? file : nullptr;
}

}  // namespace

const TextHolder* field_text(const TBL& t, int field) {
  const DBFILE* file = text_file(t, field);
  return file ? &file->TXD->holder : nullptr;
}

void put_field_text(const TBL& t, int field, const std::vector<std::string>* changed_lines, int line,
                    int column) {
  DBFILE* file = text_file(t, field);
  if (!file) return;
  TextHolder& h = file->TXD->holder;
  if (changed_lines) {
    h.lines = *changed_lines;
    h.modified = true;
  }
  h.edit_line = static_cast<std::uint16_t>(std::clamp(line, 0, 0xFFFF));
  h.edit_column = static_cast<std::uint16_t>(std::clamp(column, 0, 0xFFFF));
  TEXT_SIZE(*file);
}

}  // namespace db
