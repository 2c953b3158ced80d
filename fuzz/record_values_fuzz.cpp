// The application's reading of arbitrary record values: the grade scale, topics, subjects and
// students as a data directory may hold them (any topic count and codes of a subject, any
// subject code of a student, any results), loaded and recomputed as the station does.
//
// Each subject loads with at most 10 topics, each a live topic, and its count matching them,
// unless it stores more than 10, which is the one fatal error allowed ("ОШИБКА 1 В
// КАТЕГОРИИ"). The recalculation over every student changes nothing of a student but his
// derived grades (names, subject, topic slots and scores stay as stored), and a second one
// changes nothing at all. Nothing crashes; no station waits for keys without end.
//
// Input: a flags byte (bit 0: a testing station, else the manager's), then the .DAT bytes of
// OC, QLS, KAT and PERS, each a part of fuzz_kit's take_part; the rest are keys for the
// boxes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/records_state.h"
#include "app/records/results/recalculation.h"
#include "app/records/results/student_results.h"
#include "app/records/students/student_filter.h"
#include "app/records/students/students.h"
#include "app/records/subjects/subject_load.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "fuzz/fuzz_kit.h"
#include "fuzz/station_fuzz_env.h"
#include "platform/cp866.h"
#include "support/fatal.h"

using fuzz::require;

namespace {

namespace fs = std::filesystem;

std::vector<char> file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The only fatal error a subject's values may cause: more than 10 topics stored.
bool too_many_topics_error(const support::ProgramExit& e) {
  return e.message.starts_with(std::string_view("ОШИБКА 1 В КАТЕГОРИИ"_cp));
}

// Whether a subject stored on disk names more than 10 topics (its KKT).
bool some_subject_overfull(fuzz::StationFuzzEnv& env) {
  for (int n = 1; n <= env.d.KAT.NUMRECL; ++n)
    if (db::GET_RECORD(env.d.KAT, n) && env.d.kat_vars.KKT.get(env.d.KAT) > app::kMaxSubjectTopics)
      return true;
  return false;
}

// The subject just loaded: its topics in TMK, live topics of QLS, as many as KKT says but
// those lost to a damaged topics file, which the load keeps aside.
void check_loaded_subject(app::Databases& d) {
  const std::size_t lost = app::records_state().subject_load.lost_topics.size();
  require(d.TMK.NUMRECL + lost <= static_cast<std::size_t>(d.kat_vars.KKT.get(d.KAT)));
  require(d.TMK.NUMRECL <= app::kMaxSubjectTopics);
  if (lost == 0) require(d.kat_vars.KKT.get(d.KAT) == d.TMK.NUMRECL);
  for (int i = 1; i <= d.TMK.NUMRECL; ++i) {
    require(db::GET_RECORD(d.TMK, i));
    const int code = d.tmk_vars.MKC.get(d.TMK);
    require(code > 0 && static_cast<std::uint32_t>(code) <= d.QLS.NRL && d.QLS.cmap_at(code) != 0);
  }
}

// A student's bytes that only the grades' computation may change: all but the derived values.
std::vector<std::pair<int, int>> kept_ranges(const db::DBFILE& pers) {
  static const std::set<std::string> derived = {"PS", "PE", "B", "PZP", "D", "PI", "F", "PDT"};
  std::vector<std::pair<int, int>> ranges = {{0, 1}};  // the mark
  for (int i = 1; i <= pers.NLIT; ++i) {
    const db::Parlit p = pers.var(i);
    if (!derived.contains(p.name)) ranges.push_back({p.offset, p.width});
  }
  return ranges;
}

void require_kept(const std::vector<char>& before, const std::vector<char>& after,
                  const std::vector<std::pair<int, int>>& ranges, std::size_t reclen) {
  require(before.size() == after.size());
  for (std::size_t at = 0; at + reclen <= before.size(); at += reclen)
    for (const auto& [offset, width] : ranges)
      require(std::equal(before.begin() + static_cast<std::ptrdiff_t>(at + offset),
                         before.begin() + static_cast<std::ptrdiff_t>(at + offset + width),
                         after.begin() + static_cast<std::ptrdiff_t>(at + offset)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = fuzz::make_scratch_dir("record_values_fuzz");
  if (size < 1) return 0;
  const bool testing = (data[0] & 1) != 0;
  const std::uint8_t* p = data + 1;
  std::size_t left = size - 1;
  const fs::path dir = fuzz::fresh_data_dir(root);
  for (const char* name : {"OC.DAT", "QLS.DAT", "KAT.DAT", "PERS.DAT"})
    fuzz::write_file(dir / name, fuzz::take_part(p, left));

  fuzz::StationFuzzEnv env(std::span<const std::uint8_t>(p, left),
                           testing ? app::Mode::testing : app::Mode::manager, dir);
  if (!env.open_databases()) return 0;
  app::Databases& d = env.d;
  const bool overfull = some_subject_overfull(env);

  try {
    for (int n = 1; n <= d.KAT.NUMRECL; ++n) {
      try {
        if (app::GET_KAT(n, app::kLoadSubject)) check_loaded_subject(d);
      } catch (const support::ProgramExit& e) {
        require(too_many_topics_error(e));
      }
    }
    for (std::uint32_t code = 0; code <= d.KAT.NRL + 1; ++code) {
      app::SET_KAT_FILTER(static_cast<int>(code));
      require(app::records_state().student_view.caption.size() <= 80);
    }
    app::SET_KAT_FILTER(0);

    for (int n = 1; n <= d.PERS.NUMRECL; ++n) {
      try {
        if (app::GET_PERS(n, app::kLoadStudent)) {
          check_loaded_subject(d);
          app::CALC_RESULTS();
          // Computed again on what it computed, nothing changes.
          require(!app::CALC_RESULTS());
        }
      } catch (const support::ProgramExit& e) {
        require(too_many_topics_error(e));
      }
      app::UNLOCK_STUDENT();
    }

    const std::vector<char> pers_before = file_bytes(dir / "PERS.DAT");
    env.s.recalculation = true;
    app::RECALC();
    require(!env.s.recalculation);
    const std::vector<char> pers_after = file_bytes(dir / "PERS.DAT");
    require_kept(pers_before, pers_after, kept_ranges(d.PERS), d.PERS.RECLEN);

    const std::vector<char> kat_after = file_bytes(dir / "KAT.DAT");
    env.s.recalculation = true;
    app::RECALC();
    require(file_bytes(dir / "PERS.DAT") == pers_after);
    require(file_bytes(dir / "KAT.DAT") == kat_after);
  } catch (const support::ProgramExit& e) {
    require(overfull && too_many_topics_error(e));
  }
  return 0;
}
