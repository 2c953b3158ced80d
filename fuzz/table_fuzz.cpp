// The .TBL reader and LINK_TBL on arbitrary bytes, against the installed descriptors (and one
// file with a text variable): every outcome is a table or a reported error, never a crash;
// the table's fields stay on its lines, and drawing it writes nothing off the screen.
//
// Input: a flags byte (bit 0: the bytes up to the first line end are a list template instead
// of a form file; bit 1: errors return as in the silent mode instead of ending the load; bits
// 2-4: a lowered line limit of 8 × n, 0 keeping 66), the origin's row and column, then the
// .TBL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "db/open.h"
#include "db/registry.h"
#include "db/table.h"
#include "platform/platform.h"
#include "support/fatal.h"
#include "ui/field_text.h"
#include "ui/form.h"
#include "ui/form_draw.h"
#include "ui/toolkit_state.h"

namespace {

struct Returning final : support::ErrorReporter {
  void fatal(std::string_view) override {}
  void warning(std::string_view) override {}
};

struct Env {
  Env() {
    machine.speaker = std::make_unique<platform::RecordingSpeaker>();
    dir =
        std::filesystem::temp_directory_path() / ("zul_table_fuzz_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"OC", "SERV", "QLS", "KAT", "TMK", "PERS"})
      open(std::string(ZUL_PROGRAM_DIR "/") + name);
    // A text variable, which no installed file has.
    const std::uint8_t def[] = {2,  0, 3,  0,                                           // N 2, W 3
                                6,  2, 40, 0, 0, 0, 3, 'T', 'X', 'T', 0,   0, 0, 0, 0,  // TXT T
                                4,  1, 3,  0, 0, 0, 4, 'T', 'X', 'T', 'N', 0, 0, 0, 0,  // TXTN B
                                64, 0};
    std::ofstream(dir / "X.DEF", std::ios::binary).write(reinterpret_cast<const char*>(def), sizeof def);
    open((dir / "X").string());
  }
  void open(const std::string& base) {
    auto f = std::make_unique<db::DBFILE>();
    if (!db::OPEN_FILE(*f, {.def_path = base, .mode = db::MEM})) std::abort();
    files.push_back(std::move(f));
  }

  platform::Platform machine;
  ui::ToolkitState machine_state{machine, 8u << 20};
  platform::Installing<db::Registry> registry;
  std::filesystem::path dir;
  std::vector<std::unique_ptr<db::DBFILE>> files;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Env env;
  if (size < 3) return 0;
  const std::uint8_t flags = data[0];
  const std::uint8_t row = data[1], column = data[2];
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  db::TableLimits limits;
  if (const int n = (flags >> 2) & 7) limits.max_lines = 8 * n;

  Returning returning;
  std::unique_ptr<support::ErrorReporterScope> scope;
  if (flags & 2) scope = std::make_unique<support::ErrorReporterScope>(returning);

  db::TBL t;
  try {
    if (flags & 1) {
      db::load_list_template(t, text.substr(0, text.find_first_of("\r\n")));
    } else {
      const auto file = env.dir / "F.TBL";
      std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
      db::load_form(t, file.string(), "F", limits);
    }
  } catch (const support::ProgramExit&) {
  }
  for (int i = 1; i <= t.fields; ++i) {
    const db::TableField& f = t.field(i);
    if (f.line < 1 || f.line > t.lines || f.column < 1) std::abort();
    if (static_cast<int>(ui::FIELD_TEXT(t, i).size()) != f.width) std::abort();
  }
  // Drawn over a marked screen, the form changes nothing outside its frame (for a list-type
  // table, outside its lines), nor the colour or the window.
  platform::TextScreen& s = env.machine.screen;
  for (int y = 1; y <= platform::TextScreen::kRows; ++y)
    for (int x = 1; x <= platform::TextScreen::kColumns; ++x) s.put_cell(x, y, 'x', 0x07);
  const std::uint8_t colour = s.text_attr;
  ui::SHOW_TBL_AT(t, row, column);
  ui::draw_form(t, ui::FormFrame::double_line);
  const int less = t.kind == db::kListType ? 0 : 1;
  const int x1 = t.column + 1 - less, y1 = t.row + 1 - less;
  const int x2 = t.column + t.width + less, y2 = t.row + t.lines + less;
  for (int y = 1; y <= platform::TextScreen::kRows; ++y)
    for (int x = 1; x <= platform::TextScreen::kColumns; ++x)
      if ((x < x1 || x > x2 || y < y1 || y > y2) && (s.char_at(x, y) != 'x' || s.attr_at(x, y) != 0x07))
        std::abort();
  if (s.text_attr != colour || s.window_left() != 1 || s.window_top() != 1 ||
      s.window_right() != platform::TextScreen::kColumns || s.window_bottom() != platform::TextScreen::kRows)
    std::abort();
  return 0;
}
