// A test's protocol file of arbitrary bytes, viewed from the student card and printed (F7)
// into the report's directory or to the printer, its help (F1) opened, as keys of the input
// lead.
//
// Viewing never ends the program. A protocol with a line is shown (the menu's title on the
// screen), and one with a line longer than the menu shows is told in a warning first. The
// screen, the key bar and the report's file are given back as they were. A printout into a
// file holds an empty line, the title and the lines shown, each within the screen's width,
// and no control byte but the line ends.
//
// Input: a flags byte (bit 0: the report goes to a file, else to the printer), a byte n, n
// keys, and the protocol file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/results/protocol_view.h"
#include "fuzz/fuzz_kit.h"
#include "fuzz/station_fuzz_env.h"
#include "help/help_files.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/file_access.h"
#include "support/print.h"
#include "support/strings.h"
#include "ui/menu.h"
#include "ui/toolkit.h"

using fuzz::require;

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLines = 510;

// Whether the protocol, read as text lines are read, has a line (within the first 510) that
// the menu cannot show whole, its control bytes taken as blanks.
bool has_line_too_long(const fs::path& file) {
  support::DosFile f;
  if (!support::TRY_RESET_TEXT(f, platform::utf8_to_cp866(file.string()))) return false;
  std::string line;
  int error = 0;
  for (int n = 0; n < kMaxLines && f.read_line(line, support::kTextLineKept, error); ++n)
    if (support::trimmed(support::without_controls(line)).size() > ui::kMenuItemFits) return true;
  return false;
}

bool has_a_line(const fs::path& file) {
  support::DosFile f;
  if (!support::TRY_RESET_TEXT(f, platform::utf8_to_cp866(file.string()))) return false;
  std::string line;
  int error = 0;
  return f.read_line(line, support::kTextLineKept, error);
}

// The printout's lines (UTF-8, each with its CR LF taken off); false when a control byte other
// than the line ends is in it, or a line does not end in CR LF.
bool printed_lines(const fs::path& file, std::vector<std::string>& lines) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) return false;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  for (const std::string& l : lines)
    for (const char c : l)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = fuzz::make_scratch_dir("protocol_fuzz");
  if (size < 2) return 0;
  const bool to_file = (data[0] & 1) != 0;
  const std::size_t n_keys = std::min<std::size_t>(data[1], size - 2);
  const std::span<const std::uint8_t> keys(data + 2, n_keys);
  const std::span<const std::uint8_t> protocol(data + 2 + n_keys, size - 2 - n_keys);

  const fs::path dir = fuzz::fresh_data_dir(root);
  const fs::path file = dir / "0001-03.PRT";
  fuzz::write_file(file, protocol);
  const fs::path printout = dir / "0001-03.txt";

  fuzz::StationFuzzEnv env(keys, app::Mode::manager, dir);
  help::ADD_HLP_FILE(env.s.program_dir + "help-ats");
  const bool too_long = has_line_too_long(file);
  const bool shown_at_all = has_a_line(file);
  const std::string report = platform::utf8_to_cp866((dir / "report.txt").string());
  env.print_output.to_file = to_file;
  env.print_output.file_name = report;

  bool warned = false, shown = false;
  env.console.on_present = [&](const platform::TextScreen& screen) {
    // The warning before the protocol, not one of the printing's boxes after it.
    if (!shown) warned = warned || fuzz::screen_shows(screen, "ПРЕДУПРЕЖДЕНИЕ"_cp);
    shown = shown || fuzz::screen_shows(screen, "Протокол тестирования"_cp);
  };
  ui::Toolkit& t = env.toolkit;
  t.KEY_BAR_TEXT = "Карточка"_cp;
  platform::TextScreen& screen = env.machine->screen;
  for (int y = 1; y <= platform::TextScreen::kRows; ++y)
    for (int x = 1; x <= platform::TextScreen::kColumns; ++x)
      screen.put_cell(x, y, static_cast<std::uint8_t>('a' + (x + y) % 26), 0x1E);
  const platform::TextScreen before = screen;

  try {
    app::VIEW_PROTOCOL(platform::utf8_to_cp866(file.string()));
  } catch (const support::ProgramExit&) {
    require(false);
  }
  require(std::ranges::equal(screen.video(), before.video()));
  require(t.KEY_BAR_TEXT == "Карточка"_cp);
  require(env.print_output.file_name == report &&
          env.print_output.target() == support::PrintOutput::Target::none);
  require(shown == shown_at_all);
  if (too_long) require(warned);

  if (to_file && fs::exists(printout)) {
    std::vector<std::string> lines;
    require(printed_lines(printout, lines));
    require(lines.size() <= kMaxLines + 2);
    if (!lines.empty()) require(lines[0].empty());
    for (const std::string& l : lines) require(platform::utf8_to_cp866(l).size() <= ui::kMenuItemFits);
  }
  return 0;
}
