// The institution name file nazv of arbitrary bytes: loaded at start-up, put at the head of
// the examination sheet, edited by keys of the input and written back.
//
// The name loaded holds no control byte and fits its field; no line of the sheet holds a
// control byte. After the edit, nazv is as it was (the name left unchanged) or holds exactly
// the name stored, as its one line, which the next start loads again; nothing else is left
// beside it in the program directory.
//
// Input: a byte n, n keys for the form (letters among them), then nazv.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/records/results/sheet_text.h"
#include "app/shell/institution_name.h"
#include "fuzz/fuzz_kit.h"
#include "fuzz/station_fuzz_env.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/strings.h"

using fuzz::require;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kNameField = 70;  // VNAZV

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool has_control(std::string_view s) {
  return std::ranges::any_of(s, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::set<fs::path> names_in(const fs::path& dir) {
  std::set<fs::path> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A program directory of its own, which the name is written into: the installed files but
  // nazv.
  static const fs::path root = [] {
    const fs::path r = fuzz::make_scratch_dir("nazv_fuzz");
    fs::create_directories(r / "program");
    for (const auto& e : fs::directory_iterator(ZUL_PROGRAM_DIR))
      if (e.path().filename() != "nazv") fs::copy_file(e.path(), r / "program" / e.path().filename());
    return r;
  }();
  if (size < 1) return 0;
  const std::size_t n_keys = std::min<std::size_t>(data[0], size - 1);
  const std::span<const std::uint8_t> keys(data + 1, n_keys);
  const std::span<const std::uint8_t> nazv_bytes(data + 1 + n_keys, size - 1 - n_keys);
  const fs::path program = root / "program", nazv = program / "nazv";
  fuzz::write_file(nazv, nazv_bytes);
  const std::set<fs::path> program_files = names_in(program);

  const fs::path dir = fuzz::fresh_data_dir(root);
  fuzz::StationFuzzEnv env(keys, app::Mode::manager, dir);
  env.s.program_dir = platform::utf8_to_cp866(program.string()) + "/";
  require(env.open_databases());
  app::Databases& d = env.d;
  const std::string loaded = d.serv_vars.VNAZV.get(d.SERV);
  require(loaded.size() <= kNameField && !has_control(loaded));

  app::SheetOptions options;
  options.today_in_words = "22 декабря 2026 г."_cp;
  for (const app::SheetLine& l : app::sheet_lines(loaded, {}, {}, d.grades, options))
    require(!has_control(l.text));

  try {
    app::EDIT_INSTITUTION_NAME();
  } catch (const support::ProgramExit&) {
    require(false);
  }
  const std::string stored = d.serv_vars.VNAZV.get(d.SERV);
  const std::string now = file_bytes(nazv);
  if (now != std::string(nazv_bytes.begin(), nazv_bytes.end())) {
    require(now == stored + "\r\n");
    require(app::load_institution_name() == stored);
  }
  require(names_in(program) == program_files);
  return 0;
}
