// The students' file "PERS" with its subjects "KAT", as the application opens them, and the
// students the benchmarks read, written by the engine itself.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "db/codifier.h"
#include "db/engine_state.h"
#include "db/index.h"
#include "db/open.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "support/memory.h"
#include "tools/syllable_surname.h"

namespace benchdata {

inline constexpr std::string_view kCash = "P3/P6/PS/PCK/B/D/F/PDT/PI/";
inline constexpr int kSubjects = 20;

struct OpenFiles {
  db::DBFILE kat, pers;
  db::INDEX by_subject, by_grade;
};

// A fresh engine: run time, memory budget, registry and the files, closed before the rest goes.
struct Engine {
  Engine() { state.runtime().file_mode = 0x42; }
  ~Engine() { db::CLOSE_ALL(); }
  db::EngineState state{{.memory_bytes = 256u << 20}};
  support::MemoryBudget& memory = state.memory();
  OpenFiles o;
};

struct Row {
  std::string p3, p6, f;
  int pck = 0;
  std::string record;  // the whole record as the .DAT holds it
};


inline std::string def(const char* name) { return std::string(ZUL_PROGRAM_DIR) + "/" + name; }

// KAT and PERS of a data directory, PERS with its three indexes, main index current.
inline void open_files(OpenFiles& o, const std::string& dir, db::FileMode mode) {
  db::OPEN_FILE(o.kat, {.def_path = def("KAT"),
                        .dat_path = dir + "KAT",
                        .mode = mode,
                        .max_rec = 20,
                        .step = 20,
                        .cash_list = "KN/KKT/KNP/",
                        .index_list = "-KN/"});
  db::PRESET_COD("PCK", o.kat, false, db::kClearCodes);  // as the application links them
  db::OPEN_FILE(o.pers, {.def_path = def("PERS"),
                         .dat_path = dir + "PERS",
                         .mode = mode,
                         .step = 100,
                         .cash_list = kCash,
                         .index_list = "-P3/P6/PCK/"});
  db::SET_INDEX(o.pers, o.by_subject, "PCK/P3/P6/", "K");
  db::SET_INDEX(o.pers, o.by_grade, "F/P3/P6/PCK/", "G");
  db::USE_MAIN_INDEX(o.pers);
}

// Makes KAT with kSubjects subjects and PERS with n students in dir (emptied first); returns
// the students as written.
inline std::vector<Row> make_students(const std::string& dir, int n) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::vector<Row> rows;
  {
    Engine e;
    OpenFiles& o = e.o;
    open_files(o, dir, db::RWN);
    for (int k = 1; k <= kSubjects; ++k) {
      db::CLEAR_RECORD(o.kat);
      db::put_str(o.kat, 1, std::string("ПРЕДМЕТ "_cp) + std::string(1, static_cast<char>(0x41 + k)));
      db::APPEND_RECORD(o.kat);
    }
    std::mt19937 rng(n);
    const std::string_view grades[] = {""_cp, "Уд"_cp, "Хор"_cp, "Отл"_cp};
    db::DBFILE& p = o.pers;
    for (int i = 0; i < n; ++i) {
      Row r;
      r.p3 = syllable_surname(rng);
      r.p6 = std::string(1, static_cast<char>(0x80 + rng() % 32)) +
             std::string(1, static_cast<char>(0x80 + rng() % 32));
      r.pck = 1 + static_cast<int>(rng() % kSubjects);
      r.f = std::string(grades[rng() % 4]);
      db::CLEAR_RECORD(p);
      db::put_str(p, db::find_var(p, "P3"), r.p3);
      db::put_str(p, db::find_var(p, "P6"), r.p6);
      db::put_int(p, db::find_var(p, "PCK"), r.pck);
      db::put_str(p, db::find_var(p, "F"), r.f);
      db::put_int(p, db::find_var(p, "PI"), static_cast<long>(rng() % 101));
      r.record.assign(reinterpret_cast<const char*>(p.record()), p.RECLEN);
      db::APPEND_RECORD(p);
      rows.push_back(std::move(r));
    }
  }
  return rows;
}

}  // namespace benchdata
