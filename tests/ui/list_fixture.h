// Lists over real engine files: students S (slave) of subjects K (master), built with the
// engine in the harness's data directory, and the list-type table of their rows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/codifier.h"
#include "db/open.h"
#include "db/records.h"
#include "db/registry.h"
#include "db/table.h"
#include "db/variables.h"
#include "platform/cp866.h"
#include "tests/db/db_fixture.h"
#include "tests/harness/harness.h"
#include "tests/ui/box_geometry.h"
#include "ui/list_editor.h"
#include "ui/list_template.h"

namespace listtest {

using db::testing::VarSpec;
using harness::cp;

// Students S: SN S(20), AGE I(4), PCK C (a subject of K), NOTE S(10). Subjects K: KN S(10).
inline const std::vector<VarSpec> kStudents = {{"SN", db::kTypeS, 21, 20},
                                               {"AGE", db::kTypeI, 2, 4},
                                               {"PCK", db::kTypeC, 2, 3},
                                               {"NOTE", db::kTypeS, 11, 10}};
inline const std::vector<VarSpec> kSubjects = {{"KN", db::kTypeS, 11, 10}};

// The rows' template: SN in columns 1..20, AGE in 22..25, the subject's KN in 27..36.
inline std::string row_template(bool with_note = false) {
  std::string t(36, ' ');
  t.replace(1, 3, "#SN");
  t.replace(22, 4, "#AGE");
  t.replace(27, 3, "#KN");
  if (with_note) t += " #NOTE";
  return t;
}

constexpr std::uint8_t kSel = 0x70, kNorm = 0x1F;
constexpr ui::ListColours kColours{.selected = kSel, .normal = kNorm};

class ListTest : public boxtest::BoxTest {
 protected:
  ListTest() {
    h.runtime().file_mode = 0x42;
    write_def("K", kSubjects);
    write_def("S", kStudents);
  }

  void write_def(const std::string& name, const std::vector<VarSpec>& vars) {
    const db::testing::Bytes b = db::testing::def_bytes(vars);
    std::ofstream(path(name) + ".DEF", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  std::string path(const std::string& name) const { return (h.data_dir() / name).string(); }

  // Opens K and S (S linked to K through PCK) with S's cache list and main index.
  void open_files(const std::string& cash = "SN/AGE/PCK/", const std::string& index = "-SN/") {
    ASSERT_TRUE(db::OPEN_FILE(k_, {.def_path = path("K"),
                                   .dat_path = path("K"),
                                   .step = 10,
                                   .cash_list = "KN/",
                                   .index_list = "-KN/"}));
    ASSERT_TRUE(db::PRESET_COD("PCK", k_, false, db::kClearCodes));
    ASSERT_TRUE(db::OPEN_FILE(
        s_,
        {.def_path = path("S"), .dat_path = path("S"), .step = 10, .cash_list = cash, .index_list = index}));
  }
  void subject(const std::string& name) {
    db::CLEAR_RECORD(k_);
    db::put_str(k_, 1, cp(name));
    ASSERT_TRUE(db::APPEND_RECORD(k_));
  }
  // A student of the subject at K's list position `at` (0: none).
  void student(const std::string& name, int age, int at = 0, const std::string& note = "") {
    k_.NOWrecL = static_cast<std::uint16_t>(at);
    db::CLEAR_RECORD(s_);
    db::put_str(s_, 1, cp(name));
    db::put_int(s_, 2, age);
    db::put_str(s_, 4, cp(note));
    ASSERT_TRUE(db::SET_CC(s_));
    ASSERT_TRUE(db::APPEND_RECORD(s_));
  }
  void make_table(const std::string& line = row_template()) { ASSERT_TRUE(ui::LIST_TBL(t_, line)); }

  struct Result {
    std::int16_t current, top;
    std::uint16_t key;
  };
  struct Call {
    std::int16_t current = 0, top = 0, max_rows = 10, y = 2, x = 2;
    std::string header;  // UTF-8
    std::int16_t first = 0, last = 0;
    ui::KeySet keys{platform::ascii::kEnter, platform::ascii::kEsc};
  };
  Result choose(const Call& c) {
    Result r{c.current, c.top, 0};
    const std::string header = cp(c.header);
    ui::CHOOSE_LIST(
        s_, t_, c.keys, kColours,
        {.max_rows = c.max_rows, .y = c.y, .x = c.x, .header = header, .first = c.first, .last = c.last},
        r.current, r.top, r.key);
    return r;
  }
  Result choose() { return choose(Call{}); }

  // Error beeps so far.
  int beeps() {
    int n = 0;
    for (const auto& p : h.speaker().played)
      if (p.named && !p.tones.empty() && p.tones[0] == platform::Tone{1000, 100}) ++n;
    return n;
  }
  std::string buffer_name() { return platform::cp866_to_utf8(db::get_str(s_, 1)); }

  platform::Installing<db::Registry> registry_;
  db::DBFILE k_, s_;
  db::TBL t_;
};

}  // namespace listtest
