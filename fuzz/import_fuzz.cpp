// Fuzzes the reading of a student list file: the input is the file. Its lines are read as the
// import reads them, decoded (encoding, control bytes) and each made into a student or
// refused. A student that comes out has every name whole (the file's words in the case rule
// of the store, never cut), within its field, without control bytes, foreign marks or
// characters that are no letters, never a number, with its initials from the names; a line
// that begins with a number is refused; a file with a control byte gives no line at all;
// only a UTF-8 file has lines that are no text, and the import refuses them before they are
// read.
#include "app/records/import/list_file.h"
#include "app/records/import/list_line.h"
#include "app/records/students/person_names.h"
#include "fuzz/fuzz_kit.h"
#include "platform/cp866.h"
#include "support/case.h"
#include "support/file_access.h"
#include "support/strings.h"
#include "support/support_state.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

using fuzz::require;

namespace {

bool clean_name(const std::string& name) {
  if (name.size() > app::kStoredNameLength) return false;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == ' ') return false;
    if (b >= 0x80 && !(b < 0xB0 || (b >= 0xE0 && b <= 0xF7))) return false;  // CP866 letters only
  }
  return true;
}

// The first word of the line (blanks, tabs, VT, FF separate) as the store's case makes it.
std::string first_word(const std::string& text) {
  std::string t = text;
  for (char& c : t)
    if (c == '\t' || c == '\v' || c == '\f') c = ' ';
  t = support::trimmed(t);
  return support::upcased(t.substr(0, t.find(' ')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = fuzz::make_scratch_dir("import_fuzz");
  const std::filesystem::path file = dir / "list.txt";
  fuzz::write_file(file, std::span<const std::uint8_t>(data, size));

  const support::SupportState support({.memory_bytes = 1 << 20});

  support::DosFile list;
  require(support::TRY_RESET_TEXT(list, platform::utf8_to_cp866(file.string())));
  std::vector<app::RawListLine> raw;
  int error = 0;
  const app::ListRead read = app::read_list_lines(list, raw, error);
  require(error == 0 && read != app::ListRead::failed);
  for (const app::RawListLine& l : raw) require(l.bytes.size() <= app::kListLineKept);

  const app::ListFile decoded = app::decode_list(raw);
  if (decoded.control_line != 0) {
    require(decoded.lines.empty());
    return 0;
  }
  require(decoded.lines.size() == raw.size());

  support::StringTable words = support::NEW_DSTR_TABLE(app::kListWords);
  for (const app::ListLine& line : decoded.lines) {
    require(!line.malformed || decoded.encoding == app::TextEncoding::utf8);
    if (line.malformed) continue;
    const app::ParsedListLine p = app::parse_list_line(line.text, words);
    if (p.empty) continue;
    if (app::number_word(first_word(line.text)))
      require(p.fault == app::LineFault::no_surname || p.fault == app::LineFault::long_line);
    if (p.fault != app::LineFault::none) continue;
    const app::PersonName& n = p.student.name;
    require(!n.surname.empty());
    for (const std::string* name : {&n.surname, &n.first_name, &n.patronymic})
      require(!app::number_word(*name));
    require(clean_name(n.surname) && clean_name(n.first_name) && clean_name(n.patronymic));
    require(n.surname == first_word(line.text));
    const app::PersonName again = app::normalised_name(n.surname, n.first_name, n.patronymic);
    require(again.surname == n.surname && again.first_name == n.first_name &&
            again.patronymic == n.patronymic && again.initials == n.initials);
  }
  return 0;
}
