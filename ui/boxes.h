// Message boxes, questions and the report of an abnormal end. Every box is a double frame
// sized to its text; in a box's text (not in the error and warning boxes) "/" starts a new
// line, except inside a path put in with path_in_box (box_text.h). All texts are CP866.
//
// No box cuts its text: a line wider than the box can be (76 characters in the error and
// warning boxes, 78 in the others) is continued on the following rows of the same box, each
// of that full width, its last row starting at the left like the others (box_text.h,
// continued_rows). Texts that fit keep their geometry.
//
// Error mode (Toolkit::error_mode, see ErrorModeScope):
//   normal  - ERROR_BOX shows its box, beeps, waits for a key and throws support::ProgramExit
//             (the top of the program then runs the exit routine);
//   warning - ERROR_BOX shows the message as WARNING_BOX does, sets Toolkit::error_flag and
//             returns;
//   silent  - ERROR_BOX shows nothing, sets Toolkit::error_flag and returns.
// Code that runs under a non-normal mode looks at the flag after each step that may fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/fatal.h"
#include "ui/box_text.h"  // path_in_box: paths inside a box's text
#include "ui/toolkit.h"

namespace ui {

// The fatal error box "ОШИБКА" on rows 11..13, as wide as the message (one line: "/" does
// not split it). A message over 76 characters takes the full width and further rows: the
// box grows downwards from row 11, moving up once it reaches row 25 (at most 23 rows).
// Returns only in the silent and warning error modes.
void ERROR_BOX(std::string_view msg);

// The box "ПРЕДУПРЕЖДЕНИЕ" in 4Fh, placed as the error box; waits for a key, restores the
// screen and leaves the full-screen window.
void WARNING_BOX(std::string_view msg);

// Draws a framed text box and returns at once; y or x of 0 centres it on that axis. The box
// stays on the screen in its colour (which stays the current colour); only the window is
// restored.
void MESSAGE_BOX(std::uint8_t y, std::uint8_t x, std::uint8_t colour, std::string_view title,
                 std::string_view text);

// A centred box with text lines and a row of buttons ("Да/Нет"). Returns the chosen button
// (1-based): Enter takes the current one, a letter the first button starting with it (either
// case) at once, and so does the key of that letter on the Russian layout while the Latin one
// is on ("l" for "Да"); Left/Right move with wrap-around; Esc gives 0. The time limit of a test does
// not end it. Screen and window are restored.
std::uint8_t BUTTON_BOX(std::uint8_t y, std::uint8_t box_colour, std::uint8_t sel_colour,
                        std::string_view title, std::string_view text, std::string_view buttons,
                        std::uint8_t default_button);

// "Да/Нет": true for "Да".
bool ASK_YES_NO(std::string_view question, bool default_yes);
// "Да" 1, "Нет" -1, Esc 0.
int ASK_YES_NO_ESC(std::string_view question, bool default_yes);

// "Подтвердите выход ", default yes.
bool CONFIRM_EXIT();
// "Удалять " + what + "?", default yes (what is cut to 79 characters).
bool CONFIRM_DELETE(std::string_view what);
// The same question before deleting many records at once, default "Нет": a single Enter
// deletes nothing.
bool CONFIRM_DELETE_ALL(std::string_view what);
// "Данные изменены. Записывать их ": 1 write, -1 discard, 0 back to editing.
int CONFIRM_SAVE();

// What the exit routine knows about why the program ends: exit code 0 for a normal end (or
// after a fatal error box), 255 for Ctrl-Break, otherwise a DOS or run-time error number
// with the address where it happened.
struct ExitReason {
  std::uint16_t exit_code = 0;
  std::uint16_t error_segment = 0;
  std::uint16_t error_offset = 0;
};

// Shows the reason of an abnormal end with MESSAGE_BOX at the row, centred, 4Fh, untitled:
// "Программа прервана по Ctrl-Break" for 255, else "Ошибка " + ERROR_TEXT(code) +
// "//По адресу " + ADDR_TEXT(segment, offset). Nothing for exit code 0.
void CTRL_BREAK_EXIT(std::uint8_t row, const ExitReason& reason);

// Sets the error mode for the lifetime of the scope and clears the error flag on entry; the
// previous mode comes back at its end (the flag is left as the work under it set it).
class ErrorModeScope {
 public:
  explicit ErrorModeScope(ErrorMode mode);
  ~ErrorModeScope();
  ErrorModeScope(const ErrorModeScope&) = delete;
  ErrorModeScope& operator=(const ErrorModeScope&) = delete;

 private:
  ErrorMode previous_;
};

// The error reporter backed by the boxes: support::fatal_error goes to ERROR_BOX (and so
// follows the error mode), support::warning to WARNING_BOX. Installed for the scope's life;
// the start-up creates one after the toolkit.
class BoxErrorReporter final : public support::ErrorReporter {
 public:
  BoxErrorReporter();
  void fatal(std::string_view message) override;
  void warning(std::string_view message) override;

 private:
  support::ErrorReporterScope scope_;
};

}  // namespace ui
