// The student list import past the reading of its lines: a list file of arbitrary bytes
// imported into a subject (the students list's Alt-F3, its name taken as typed before)
// among students already stored, the questions on a student who is there already answered
// by keys of the input, the summary shown.
//
// The import never ends the program. It stores only students of the file's accepted lines,
// in the file's order, each in the subject with the names and scores of his line; it changes
// no student who was there before; it stops at the students' limit. Where no line names a
// student of the subject already there (nothing to ask), it stores every accepted line up to
// the limit. Afterwards the splitter's trimming switch and the list's order are as they were.
//
// Input: a flags byte (bit 0: the students' file is nearly full), a byte n, n keys for the
// questions, and the list file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "app/databases.h"
#include "app/records/import/import_pers.h"
#include "app/records/import/list_file.h"
#include "app/records/import/list_line.h"
#include "app/records/students/list_position.h"
#include "app/records/students/person_names.h"
#include "app/records/students/student_filter.h"
#include "app/records/students/student_limit.h"
#include "db/index.h"
#include "db/records.h"
#include "fuzz/fuzz_kit.h"
#include "fuzz/station_fuzz_env.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/file_access.h"
#include "support/heap_strings.h"
#include "support/numbers.h"
#include "support/strings.h"

using fuzz::require;

namespace {

namespace fs = std::filesystem;

constexpr int kSubject = 1;  // the subject the import fills
constexpr int kOtherSubject = 2;
constexpr std::size_t kNameField = 40;  // VANS, where the import takes the list file's name from

// A student as a record holds him: names, subject, scores.
struct Stored {
  std::string surname, first_name, patronymic, initials;
  int subject = 0;
  std::vector<int> scores;
  friend bool operator==(const Stored&, const Stored&) = default;
};

Stored stored_at(app::Databases& d, std::uint32_t record) {
  const app::PersVars& v = d.pers_vars;
  const int position = app::list_position(d.PERS, record);
  require(position != 0 && db::GET_RECORD(d.PERS, position));
  Stored s = {support::trimmed(v.P3.get(d.PERS)),
              support::trimmed(v.P4.get(d.PERS)),
              support::trimmed(v.P5.get(d.PERS)),
              support::trimmed(v.P6.get(d.PERS)),
              v.PCK.get(d.PERS),
              {}};
  for (const auto& z : v.PZ) s.scores.push_back(z.get(d.PERS));
  return s;
}

void add_student(app::Databases& d, std::string_view surname, std::string_view first,
                 std::string_view patronymic, int subject) {
  const app::PersVars& v = d.pers_vars;
  const app::PersonName n = app::normalised_name(surname, first, patronymic);
  db::CLEAR_RECORD(d.PERS);
  v.P3.put(d.PERS, n.surname);
  v.P4.put(d.PERS, n.first_name);
  v.P5.put(d.PERS, n.patronymic);
  v.P6.put(d.PERS, n.initials);
  v.PCK.put(d.PERS, subject);
  require(db::APPEND_RECORD(d.PERS));
}

// The data directory the imports start from: two subjects, a few students (nearly the
// students' limit with `full`).
void prepare(const fs::path& dir, bool full) {
  fs::create_directories(dir);
  fuzz::StationFuzzEnv env({}, app::Mode::manager, dir);
  require(env.open_databases());
  app::Databases& d = env.d;
  for (const char* name : {"Математика", "Физика"}) {
    db::CLEAR_RECORD(d.KAT);
    d.kat_vars.KN.put(d.KAT, platform::utf8_to_cp866(name));
    d.kat_vars.KVE.put(d.KAT, 1);
    d.kat_vars.KVZ.put(d.KAT, 1);
    require(db::APPEND_RECORD(d.KAT));
  }
  add_student(d, "ИВАНОВ"_cp, "Иван"_cp, "Иванович"_cp, kSubject);
  add_student(d, "ПЕТРОВ"_cp, "Петр"_cp, "", kSubject);
  add_student(d, "СИДОРОВ"_cp, "Семен"_cp, "", kOtherSubject);
  if (full)
    for (int i = 0; d.PERS.NUMRECL < app::STUDENT_LIMIT() - 3; ++i)
      add_student(d, std::string("ФАМИЛИЯ"_cp) + support::LONG_STR(i), "", "", kOtherSubject);
}

// What the import would store of each line, as the line's own parse gives it.
std::vector<Stored> accepted_lines(const fs::path& list) {
  support::DosFile file;
  require(support::TRY_RESET_TEXT(file, platform::utf8_to_cp866(list.string())));
  std::vector<app::RawListLine> raw;
  int error = 0;
  std::vector<Stored> out;
  if (app::read_list_lines(file, raw, error) != app::ListRead::ok) return out;
  const app::ListFile decoded = app::decode_list(raw);
  support::StringTable words = support::NEW_DSTR_TABLE(app::kListWords);
  for (const app::ListLine& line : decoded.lines) {
    const app::ParsedListLine p = app::parse_list_line(line.text, words);
    if (p.empty || p.fault != app::LineFault::none) continue;
    const app::PersonName& n = p.student.name;
    Stored s{n.surname, n.first_name, n.patronymic, n.initials, kSubject, {}};
    for (const std::uint8_t z : p.student.scores) s.scores.push_back(z);
    out.push_back(s);
  }
  support::FREE_TABLE(words);
  return out;
}

using FullName = std::tuple<std::string, std::string, std::string>;
FullName full_name(const Stored& s) { return {s.surname, s.first_name, s.patronymic}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A short path: the list file's name is kept in a field of 40 characters.
  static const fs::path root = [] {
    const fs::path r = fuzz::make_scratch_dir("import");
    prepare(r / "base", false);
    prepare(r / "full", true);
    return r;
  }();
  if (size < 2) return 0;
  const bool full = (data[0] & 1) != 0;
  const std::size_t n_keys = std::min<std::size_t>(data[1], size - 2);
  std::vector<std::uint8_t> keys = {0};  // Enter on the file's name
  keys.insert(keys.end(), data + 2, data + 2 + n_keys);
  const std::span<const std::uint8_t> list_bytes(data + 2 + n_keys, size - 2 - n_keys);

  const fs::path dir = fuzz::fresh_data_dir(root, root / (full ? "full" : "base"));
  const fs::path list = dir / "l.txt";
  fuzz::write_file(list, list_bytes);
  require(platform::utf8_to_cp866(list.string()).size() <= kNameField);  // TMPDIR short enough

  fuzz::StationFuzzEnv env(keys, app::Mode::manager, dir);
  const std::vector<Stored> accepted = accepted_lines(list);
  require(env.open_databases());
  app::Databases& d = env.d;
  db::DBFILE& pers = d.PERS;
  const std::uint32_t records_before = pers.NRL;
  std::vector<Stored> before;
  for (std::uint32_t h = 1; h <= records_before; ++h) before.push_back(stored_at(d, h));
  std::set<FullName> names_there;
  for (const Stored& s : before)
    if (s.subject == kSubject) names_there.insert(full_name(s));

  app::SET_KAT_FILTER(kSubject);
  d.serv_vars.VANS.put(d.SERV, platform::utf8_to_cp866(list.string()));
  db::USE_INDEX(pers, d.pers_by_grade);
  const std::uint8_t order = pers.CURINDEX;
  try {
    app::IMPORT_PERS();
  } catch (const support::ProgramExit&) {
    require(false);
  }
  require(!env.runtime.split_trim && pers.CURINDEX == order);

  app::SET_KAT_FILTER(0);
  require(pers.NRL <= static_cast<std::uint32_t>(app::STUDENT_LIMIT()));
  for (std::uint32_t h = 1; h <= records_before; ++h) require(stored_at(d, h) == before[h - 1]);
  // The new students: the accepted lines, some left out, in order.
  std::size_t next = 0;
  for (std::uint32_t h = records_before + 1; h <= pers.NRL; ++h) {
    const Stored s = stored_at(d, h);
    while (next < accepted.size() && !(accepted[next] == s)) ++next;
    require(next < accepted.size());
    ++next;
  }
  bool nothing_to_ask = true;
  for (const Stored& s : accepted) nothing_to_ask = names_there.insert(full_name(s)).second && nothing_to_ask;
  if (nothing_to_ask)
    require(pers.NRL - records_before ==
            std::min<std::size_t>(accepted.size(), app::STUDENT_LIMIT() - records_before));
  return 0;
}
