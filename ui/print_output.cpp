#include "ui/print_output.h"

#include <string>

#include "platform/cp866.h"
#include "platform/platform.h"
#include "support/error_text.h"
#include "support/print.h"
#include "ui/box_text.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/screen_state.h"
#include "ui/sound.h"

namespace ui {
namespace {

constexpr std::uint8_t kBoxRow = 11;
constexpr std::uint8_t kBoxColour = 0x4F;
constexpr std::uint8_t kButtonColour = 0x70;
constexpr std::uint8_t kMessageColour = 0x2F;
constexpr std::uint8_t kContinue = 1;
constexpr std::string_view kLineEnd = "\r\n";

std::uint8_t ask(std::string_view text) {
  return BUTTON_BOX(kBoxRow, kBoxColour, kButtonColour, "", text, "Продолжить/Прекратить"_cp, kContinue);
}

// What the spooler or the system said of a printer that is not ready, in the user's words and
// with what to do about it; empty when it said nothing.
std::string trouble_text(const platform::PrinterTrouble& t) {
  using Kind = platform::PrinterTrouble::Kind;
  const std::string name = "\"" + path_in_box(platform::utf8_to_cp866(t.name)) + "\"";
  switch (t.kind) {
    case Kind::none: return {};
    case Kind::no_spooler: return std::string("Не установлена служба печати CUPS (нет программы lpstat)"_cp);
    case Kind::spooler_silent: return std::string("Служба печати не отвечает"_cp);
    case Kind::no_scheduler:
      return std::string("Служба печати CUPS не запущена (scheduler is not running)"_cp);
    case Kind::no_default:
      return std::string("Не выбран принтер по умолчанию: задайте его в CUPS (lpadmin -d) или в ZUL_PRINTER"_cp);
    case Kind::unknown_queue: return std::string("В службе печати нет принтера "_cp) + name;
    case Kind::queue_disabled: return std::string("Принтер "_cp) + name + std::string(" остановлен (cupsenable)"_cp);
    case Kind::queue_rejecting:
      return std::string("Принтер "_cp) + name + std::string(" не принимает задания (cupsaccept)"_cp);
    case Kind::device: return name + ": " + support::ERROR_TEXT(static_cast<std::uint16_t>(t.dos_code));
  }
  return {};
}

// Reads the keys waiting; true when the stop key was among them (the rest is then dropped).
bool stop_key_pressed(std::uint8_t stop_key) {
  poll_interrupt();  // a long printout waits for no key: notice Ctrl-Break here
  platform::Console& console = *platform::current().console;
  while (console.key_waiting()) {
    const auto key = console.wait_key(0);
    if (!key) break;
    // An extended key whose scan code equals stop_key does not count. Keys read before the stop
    // key are lost, as are the waiting keys when it is not among them.
    if (!key->extended && key->code == stop_key) {
      FLUSH_KEYS();
      return true;
    }
  }
  return false;
}

// Stops at the first failed write and returns its code, so part of the text may already be out
// when the caller repeats it.
int write_all(support::PrintOutput& out, std::string_view text, std::uint8_t line_ends) {
  if (const int code = out.write(text)) return code;
  for (int i = 0; i < line_ends; ++i)
    if (const int code = out.write(kLineEnd)) return code;
  return 0;
}

// A file target has no readiness of its own: writing again is the test.
bool target_ready(support::PrintOutput& out) {
  return out.target() != support::PrintOutput::Target::printer || out.printer_ready();
}

}  // namespace

bool OPEN_PRINT(std::uint8_t /*time_out*/, std::string_view first_line) {
  support::PrintOutput& out = support::print_output();
  if (out.to_file) {
    for (;;) {
      const int code = out.open_file();
      if (code == 0) return true;
      BEEP_ERROR();
      const std::string text = std::string("/Не открыть для вывода файл/"_cp) + "\"" + path_in_box(out.file_name) +
                               "\"/" + support::ERROR_TEXT(static_cast<std::uint16_t>(code));
      if (ask(text) != kContinue) return false;
    }
  }
  for (;;) {
    const bool ready = out.printer_ready();
    if (ready && out.open_printer() == 0 && write_all(out, first_line, 1) == 0) return true;
    BEEP_ERROR();
    const std::string why = ready ? std::string() : trouble_text(out.printer_trouble());
    if (ask(std::string("/Принтер не готов"_cp) + (why.empty() ? "" : "/" + why)) != kContinue) {
      out.abort();
      return false;
    }
  }
}

int PRINT_TEXT(std::string_view text, std::uint8_t line_ends, std::uint8_t stop_key) {
  support::PrintOutput& out = support::print_output();
  // Only button 2 stops here and any other result goes on printing, unlike the error questions,
  // where anything but kContinue stops.
  if (stop_key != 0 && stop_key_pressed(stop_key) && ask("/Печать приостановлена"_cp) == 2) return 2;
  while (write_all(out, text, line_ends) != 0) {
    do {
      if (ask("/Ошибка печати"_cp) != kContinue) return 1;
    } while (!target_ready(out));
  }
  return 0;
}

bool PRINT_LINE(std::string_view text) { return PRINT_TEXT(text, 1, kPrintEsc) == 0; }

bool PRINT_LINES(std::string_view text, std::uint8_t n) { return PRINT_TEXT(text, n, kPrintEsc) == 0; }

int PRINT_TEXT_KEY(std::string_view text, std::uint8_t stop_key) { return PRINT_TEXT(text, 1, stop_key); }

bool END_PRINT() {
  support::PrintOutput& out = support::print_output();
  const bool to_file = out.target() == support::PrintOutput::Target::file;
  const std::string name = out.file_name;
  int code = out.finish();
  if (!to_file) {
    // A job the spooler did not take printed nothing: it is handed over again whole once the
    // printer is ready, or dropped when the user stops.
    while (code != 0 && out.job_refused()) {
      do {
        if (ask("/Ошибка печати"_cp) != kContinue) {
          out.abort();
          return false;
        }
      } while (!out.printer_ready());
      code = out.resend();
    }
    if (code != 0) WARNING_BOX("Ошибка печати"_cp);
    return code == 0;
  }
  if (code != 0) {
    WARNING_BOX(std::string("Ошибка вывода в файл "_cp) + name);
    return false;
  }
  SHOW_WRITTEN(name);
  return true;
}

bool ASK_CONTINUE(std::string_view text) { return ask(text) == kContinue; }

void SHOW_WRITTEN(std::string_view name) {
  BEEP_DONE();
  PUSH_SCREEN();
  MESSAGE_BOX(0, 0, kMessageColour, "Сообщение"_cp, std::string("/Данные выведены в файл /"_cp) + path_in_box(name));
  WAIT_ANY_KEY();
  POP_SCREEN();
}

void ABORT_PRINT() { support::print_output().abort(); }

bool PRINTER_READY() { return support::print_output().printer_ready(); }

}  // namespace ui
