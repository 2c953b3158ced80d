// The whole main program run headless: a Harness whose support runtime has the program file
// in the harness's program directory, and helpers for the data directory's files.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/main_program.h"
#include "platform/cp866.h"
#include "support/runtime.h"
#include "tests/harness/harness.h"
#include "ui/box_text.h"

namespace app_test {

namespace fs = std::filesystem;

// CP866 text of a UTF-8 literal or path.
inline std::string cp(const std::string& utf8) { return platform::utf8_to_cp866(utf8); }
inline std::string cp(const fs::path& p) { return platform::utf8_to_cp866(p.string()); }

// The rows of `width` characters that a box shows the text in, as the boxes break it (UTF-8 in
// and out; the rule itself is tested with the boxes).
inline std::vector<std::string> rows_of(const std::string& utf8, std::size_t width) {
  std::vector<std::string> rows;
  for (const std::string& row : ui::continued_rows(cp(utf8), width, 25)) rows.push_back(platform::cp866_to_utf8(row));
  return rows;
}

class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    runtime_.program_path = cp(h.program_dir() / "Zul_MAIN.PRG");
    install_data_files();
  }

  // The installed data files (help, descriptors, forms, nazv) copied into the program
  // directory (the harness's unless another is given), as an installation has them.
  void install_data_files() { install_data_files(h.program_dir()); }
  static void install_data_files(const fs::path& program_dir) {
    for (const auto& e : fs::directory_iterator(ZUL_PROGRAM_DIR)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".frt" || ext == ".txt" || ext == ".DEF" || ext == ".TBL" || e.path().filename() == "nazv")
        fs::copy_file(e.path(), program_dir / e.path().filename(), fs::copy_options::overwrite_existing);
    }
  }

  // The program with these parameters (UTF-8 words).
  app::ProgramEnd run(const std::vector<std::string>& params) {
    std::vector<std::string> words;
    for (const auto& p : params) words.push_back(cp(p));
    return app::run_program(words);
  }
  // The usual launcher's command line for a mode key on the harness's data directory.
  std::vector<std::string> args(const std::string& key) { return {key, "*", h.data_dir().string()}; }

  // The names in a directory.
  static std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }
  static void touch(const fs::path& p) { std::ofstream(p).put('x'); }

  // What a started program leaves in the data directory: the flag files and the record and
  // journal files of the application's databases.
  static std::set<std::string> started_data_files(bool manager) {
    std::set<std::string> names{"test.FLG"};
    if (manager) names.insert("MNG.FLG");
    for (const char* db : {"OC", "QLS", "KAT", "PERS"})
      for (const char* ext : {".DAT", ".JRN", ".SEQ"}) names.insert(std::string(db) + ext);
    return names;
  }

  // What the exit routine left for the user's screen, as UTF-8.
  std::string after_exit() { return platform::cp866_to_utf8(h.script().after_exit()); }

  harness::Harness h;
  support::Runtime& runtime_ = h.runtime();
};

inline int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace app_test
