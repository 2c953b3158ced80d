// Print output of the reports: the one channel that test materials, protocols and
// examination sheets are printed through (support/print.h moves the bytes; the questions to
// the user are here). The target (printer or file, and the file's name) is set in
// support::print_output() by the report's form before OPEN_PRINT. Printer and file errors
// never end the program: the user retries or stops, and the report stops when a call
// returns false or a non-zero result.
#pragma once

#include <cstdint>
#include <string_view>

namespace ui {

inline constexpr std::uint8_t kPrintEsc = 27;

// Opens the target. A file is created (or truncated); when that fails: the error beep and
// "/Не открыть для вывода файл/" + the name in quotes + "/" + the system's reason, "Продолжить"
// tries again. The printer: when it is ready (PRINTER_READY: the spooler's queue exists, is
// enabled and accepts jobs), a job is started with first_line and a line end; when it is not
// ready or that fails: the error beep and "/Принтер не готов" (+ "/" + what the spooler said
// when it was not ready), and "Продолжить" tries again (in a new job). False when
// the user stops. The time-out is the DOS printer's; the spooler keeps its own, so it is not
// used.
bool OPEN_PRINT(std::uint8_t time_out, std::string_view first_line);

// Writes text and then line_ends line ends. With a stop key (non-zero), the keys waiting are
// read first; the stop key among them empties the buffer and asks "/Печать приостановлена":
// "Прекратить" gives 2. A failed write asks "/Ошибка печати": anything but "Продолжить" gives 1;
// "Продолжить" asks again until the printer is ready, then the text and its line ends are
// written again whole (to the printer in a new job: the failed one is given up). 0 when all
// went out.
int PRINT_TEXT(std::string_view text, std::uint8_t line_ends, std::uint8_t stop_key);
bool PRINT_LINE(std::string_view text);                            // PRINT_TEXT(text, 1, Esc) == 0
bool PRINT_LINES(std::string_view text, std::uint8_t n);           // PRINT_TEXT(text, n, Esc) == 0
int PRINT_TEXT_KEY(std::string_view text, std::uint8_t stop_key);  // PRINT_TEXT(text, 1, key)

// Finishes a printout normally. A file is closed: an error gives the warning
// "Ошибка вывода в файл " + name; otherwise the "done" beep and the box "Сообщение" (2Fh)
// "/Данные выведены в файл /" + name until a key. The printer's job goes to the spooler; a
// spooler that does not take it asks "/Ошибка печати": "Продолжить" asks again until the
// printer is ready and then hands the whole job over anew, anything else drops it. A device
// that fails at the end gives the warning "Ошибка печати". True when the printout is whole in
// the file or with the spooler (or the device).
bool END_PRINT();
// Finishes a stopped printout: a file is closed, errors ignored; a spooler's job is dropped
// unprinted (a device keeps what it was sent).
void ABORT_PRINT();

// The question after a failed output: the error box with text (its lines separated by "/")
// and the buttons "Продолжить/Прекратить"; true for "Продолжить".
bool ASK_CONTINUE(std::string_view text);
// The "done" beep and the box "Сообщение" "/Данные выведены в файл /" + name until a key.
void SHOW_WRITTEN(std::string_view name);

// The printer accepts work now.
bool PRINTER_READY();

}  // namespace ui
