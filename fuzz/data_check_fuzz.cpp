// The check of a data directory on arbitrary files, against the installed descriptors and
// forms: every outcome is a list of findings, never a crash; each finding has its file, what
// is wrong and what to do, and cuts into the notice's lines within their width; the check
// changes no file. Form texts and protocol names are judged on their own too.
//
// Input: up to eight chunks, each a selector byte, a 16-bit little-endian length and that
// many bytes. Selector mod 7: 0 OC.DAT, 1 QLS.DAT, 2 KAT.DAT, 3 PERS.DAT, 4 protocol file
// names (one a line, only digits, letters, "-" and "." kept; each made an empty file),
// 5 PERS.JRN, 6 a form's text (judged, not installed).
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "app/shell/check_notice.h"
#include "app/shell/data_check.h"
#include "app/testing/protocol.h"
#include "db/form_check.h"
#include "support/support_state.h"

namespace {

namespace fs = std::filesystem;

struct Env {
  Env() {
    dir = fs::temp_directory_path() / ("zul_data_check_fuzz_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
  }
  support::SupportState support{{.memory_bytes = 32u << 20}};
  fs::path dir;
};

std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Env env;
  for (const auto& e : fs::directory_iterator(env.dir)) fs::remove(e.path());
  static const char* const kFiles[] = {"OC.DAT", "QLS.DAT", "KAT.DAT", "PERS.DAT"};
  std::size_t at = 0;
  for (int chunk = 0; chunk < 8 && at + 3 <= size; ++chunk) {
    const int selector = data[at] % 7;
    const std::size_t n = std::min<std::size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
    const std::string bytes(reinterpret_cast<const char*>(data + at + 3), n);
    at += 3 + n;
    if (selector < 4) {
      write(env.dir / kFiles[selector], bytes);
    } else if (selector == 4) {
      std::string name;
      for (const char c : bytes + "\n") {
        if (c != '\n') {
          if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.') name += c;
          continue;
        }
        if (const auto codes = app::protocol_codes(name); codes && (codes->student < 0 || codes->topic < 0))
          std::abort();
        if (!name.empty() && name != "." && name != ".." && name.size() < 64) write(env.dir / name, "");
        name.clear();
      }
    } else if (selector == 5) {
      write(env.dir / "PERS.JRN", bytes);
    } else {
      const db::FormDamage d = db::judge_form_text(bytes);
      if ((d.fault == db::FormFault::none) != db::form_damage_text(d).empty()) std::abort();
    }
  }
  const auto before = contents(env.dir);
  const app::Findings findings = app::check_data_directory(ZUL_PROGRAM_DIR "/", env.dir.string() + "/");
  for (const app::Finding& f : findings) {
    if (f.file.empty() || f.what.empty() || f.todo.empty()) std::abort();
    for (const std::string& line : app::finding_lines(f, app::kNoticeWidth))
      if (line.size() > app::kNoticeWidth) std::abort();
  }
  if (contents(env.dir) != before) std::abort();
  return 0;
}
