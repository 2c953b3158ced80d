#include "app/records/results/protocol_view.h"

#include <string>

#include "help/help.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "support/error_text.h"
#include "support/file_access.h"
#include "support/file_helpers.h"
#include "support/heap_strings.h"
#include "support/print.h"
#include "support/runtime.h"
#include "support/strings.h"
#include "ui/boxes.h"
#include "ui/menu.h"
#include "ui/print_output.h"
#include "ui/screen_state.h"
#include "ui/setting_scope.h"
#include "ui/toolkit.h"

namespace app {

namespace {

constexpr int kMaxLines = 510;
constexpr std::string_view kTitle = "Протокол тестирования"_cp;
constexpr std::uint8_t kSelectedColour = 0x30, kLineColour = 0x70;
constexpr std::int16_t kRows = 20, kTopRow = 1;
constexpr std::uint8_t kPrintTimeOut = 3;

// What reading a protocol found: the lines read into the table, and why reading stopped short
// of the file's end (an error after those lines) or could not start (the open failed).
struct ProtocolRead {
  int count = 0;
  int open_error = 0;
  int read_error = 0;
  bool lines_cut = false;  // a line too long for the menu was cut to what it shows
};

// The protocol's lines into the table (at most 510), each trimmed and cut to what the menu
// fits across the screen. Its control bytes become blanks: the file lies in the shared
// directory, and what is shown is printed, where they would command the printer.
ProtocolRead read_protocol(std::string_view file_name, support::StringTable& lines) {
  ProtocolRead read;
  support::DosFile file;
  if (!support::TRY_RESET_TEXT(file, file_name)) {
    read.open_error = support::runtime().last_io_error;
    return read;
  }
  std::string line;
  while (read.count < kMaxLines && file.read_line(line, support::kTextLineKept, read.read_error)) {
    line = support::trimmed(support::without_controls(line));
    if (line.size() > ui::kMenuItemFits) {
      line.resize(ui::kMenuItemFits);
      read.lines_cut = true;
    }
    lines.set(++read.count, line);
  }
  file.close();
  return read;
}

// The warning for a protocol that cannot be shown at all; nothing when it can.
std::string unshown_protocol(const ProtocolRead& read, std::string_view file_name) {
  if (read.open_error == platform::dos::kNotPlainFile)  // a link or FIFO in its place
    return support::ERROR_TEXT(static_cast<std::uint16_t>(read.open_error)) + " " + std::string(file_name);
  if (read.open_error != 0 || read.count == 0) return std::string("Протокол утерян"_cp);
  return {};
}

// The warning for a protocol shown only in part; nothing for a whole one.
std::string damaged_protocol(const ProtocolRead& read) {
  if (read.read_error != 0)
    return std::string("Протокол прочитан не весь: "_cp) +
           support::ERROR_TEXT(static_cast<std::uint16_t>(read.read_error));
  if (read.lines_cut)
    return std::string("Протокол поврежден: строки длиннее "_cp) + std::to_string(ui::kMenuItemFits) +
           std::string(" знаков обрезаны"_cp);
  return {};
}

// The file a protocol is printed into when the last report form chose a file: beside that
// file, named after the protocol with ".txt" ("0001-03.txt"), so that the report's own file is
// never overwritten.
std::string print_file(std::string_view report_file, std::string_view protocol_file) {
  std::string name(protocol_file.substr(protocol_file.find_last_of("/\\") + 1));
  name = name.substr(0, name.rfind('.')) + ".txt";
  return support::directory_of(report_file) + name;
}

// Printed where the last report went: the printer, or a file of its own.
void print_protocol(std::string_view file_name, const support::StringTable& lines, int count) {
  support::PrintOutput& out = support::print_output();
  const support::PrintFileScope own_file(out, print_file(out.file_name, file_name));
  if (!ui::OPEN_PRINT(kPrintTimeOut, "")) return;
  bool whole = ui::PRINT_TEXT_KEY("", platform::ascii::kEsc) == 0 &&
               ui::PRINT_TEXT_KEY(kTitle, platform::ascii::kEsc) == 0;
  for (int i = 1; whole && i <= count; ++i)
    whole = ui::PRINT_TEXT_KEY(lines.get(i), platform::ascii::kEsc) == 0;
  if (whole)
    ui::END_PRINT();
  else
    ui::ABORT_PRINT();
}

}  // namespace

void VIEW_PROTOCOL(std::string_view file_name, std::string_view note) {
  support::StringTable lines = support::NEW_DSTR_TABLE(kMaxLines + 1);
  const ProtocolRead read = read_protocol(file_name, lines);
  int count = read.count;
  if (const std::string why = unshown_protocol(read, file_name); !why.empty()) {
    ui::WARNING_BOX(why);
    support::FREE_TABLE(lines);
    return;
  }
  if (const std::string why = damaged_protocol(read); !why.empty()) ui::WARNING_BOX(why);
  if (!note.empty()) lines.set(++count, std::string(note.substr(0, ui::kMenuItemFits)));
  ui::PUSH_SCREEN();
  ui::FULL_WINDOW();
  platform::current().screen.clrscr();
  const ui::SettingScope key_bar(ui::toolkit().KEY_BAR_TEXT, std::string("Помощь//////Печать//Выход"_cp));
  const ui::KeySet exits = {platform::ascii::kEsc, platform::scan::kF1, platform::scan::kF7,
                            platform::scan::kF9};
  std::int16_t sel = 0, top = 0;
  for (;;) {
    std::uint16_t key = 0;
    ui::MENU(lines, exits, {.selected = kSelectedColour, .normal = kLineColour},
             {.max_rows = kRows,
              .y = kTopRow,
              .title = kTitle,
              .first = 1,
              .last = static_cast<std::int16_t>(count)},
             sel, top, key);
    if (key == platform::scan::kF1)
      help::HELP("протокола"_cp);
    else if (key == platform::scan::kF7)
      print_protocol(file_name, lines, count);
    else
      break;
  }
  ui::POP_SCREEN();
  support::FREE_TABLE(lines);
}

}  // namespace app
