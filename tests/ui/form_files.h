// Two files on the disk for the form editor's tests, written by the engine in a fresh
// harness: subjects K (the master, ordered by name) and students S (the slave, whose PCK
// names his subject), with forms written as .TBL files into the program directory.
//   K: KN S(10) the subject's name, KC I(3) its number
//   S: P3 S(10), PCK C → K, AGE I(3), SUM R(6.2), DT D, NOTE T (30 columns) with its NOTEB
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "db/codifier.h"
#include "db/index.h"
#include "db/open.h"
#include "db/records.h"
#include "db/registry.h"
#include "db/table.h"
#include "db/variables.h"
#include "platform/cp866.h"
#include "tests/db/db_fixture.h"
#include "tests/harness/harness.h"

namespace uitest {

inline std::string cp(std::string_view utf8) { return platform::utf8_to_cp866(utf8); }

class FormFiles : public ::testing::Test {
 protected:
  // The subjects in K's order (by name) with their numbers 10, 20, 30, 40.
  static inline const std::vector<std::string> kSubjects = {"Алгебра", "Астрономия", "Биология", "Химия"};

  FormFiles() {
    h.runtime().file_mode = 0x42;
    h.runtime().program_path = (h.program_dir() / "Zul_MAIN.PRG").string();
    write_def("K", {{"KN", db::kTypeS, 11, 10}, {"KC", db::kTypeI, 2, 3}});
    write_def("S", {{"P3", db::kTypeS, 11, 10},
                    {"PCK", db::kTypeC, 2, 3},
                    {"AGE", db::kTypeI, 2, 3},
                    {"SUM", db::kTypeR, 6, 6, 2},
                    {"DT", db::kTypeD, 2, 8},
                    {"NOTE", db::kTypeT, 2, 30},
                    {"NOTEB", db::kTypeB, 1, 3}});
    EXPECT_TRUE(open(k_, "K", "KN/KC/", "KN/"));
    EXPECT_TRUE(db::PRESET_COD("PCK", k_, false, db::kClearCodes));
    EXPECT_TRUE(open(s_, "S", "P3/PCK/", "P3/"));
    // Appended in another order than the list's, so positions are not physical numbers.
    for (int i : {3, 1, 0, 2}) {
      db::CLEAR_RECORD(k_);
      db::put_str(k_, db::find_var(k_, "KN"), cp(kSubjects[static_cast<std::size_t>(i)]));
      db::put_int(k_, db::find_var(k_, "KC"), 10 * (i + 1));
      EXPECT_TRUE(db::APPEND_RECORD(k_));
    }
    h.toolkit().CLEAR_ON_TYPE = true;  // as the program runs
    h.toolkit().STAY_IN_FIELD = true;
  }
  ~FormFiles() override {
    db::CLOSE_FILE(s_);
    db::CLOSE_FILE(k_);
  }

  // Writes NAME.TBL (UTF-8 lines) into the program directory.
  void write_form(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream o(h.program_dir() / (name + ".TBL"), std::ios::binary);
    for (const auto& l : lines) o << cp(l) << "\r\n";
  }

  int kv(const char* name) const { return db::find_var(k_, name); }
  int sv(const char* name) const { return db::find_var(s_, name); }

  // The screen's cells x..x + n - 1 of row y as UTF-8, and one cell's colour.
  std::string cells(int y, int x, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
      platform::append_utf8(out, platform::cp866_screen_glyph(h.screen().char_at(x + i, y)));
    return out;
  }
  std::uint8_t attr(int x, int y) { return h.screen().attr_at(x, y); }

  harness::Harness h;
  platform::Installing<db::Registry> registry_;
  db::INDEX k_by_number_;  // K by KC, for the tests that install it (it outlives K)
  db::DBFILE k_, s_;
  db::TBL t_;

 private:
  void write_def(const std::string& name, const std::vector<db::testing::VarSpec>& vars) {
    const db::testing::Bytes def = db::testing::def_bytes(vars, 64);
    std::ofstream(h.program_dir() / (name + ".DEF"), std::ios::binary)
        .write(reinterpret_cast<const char*>(def.data()), static_cast<std::streamsize>(def.size()));
  }
  bool open(db::DBFILE& f, const std::string& name, const std::string& cash, const std::string& index) {
    const std::string def = (h.program_dir() / name).string(), dat = (h.data_dir() / name).string();
    return db::OPEN_FILE(
        f, {.def_path = def, .dat_path = dat, .step = 10, .cash_list = cash, .index_list = index});
  }
};

}  // namespace uitest
