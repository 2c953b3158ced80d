// A test's protocol shown on the whole screen and printed on request.
#pragma once

#include <string_view>

namespace app {

// Reads the protocol file (at most 510 lines of at most 79 characters, each trimmed, its control
// bytes blanks: the file lies in the shared directory and must not command the printer) and shows
// it in the menu "Протокол тестирования" (20 rows, keys Помощь, Печать, Выход): F1 its help, F7
// prints an empty line, the title and the lines (Esc stops the printing), Esc or F9 leaves. The
// printout goes where the last report form chose: the printer, or, when that was a file, a file of
// its own in the same directory named after the protocol ("0001-03.txt"), so that the report's file
// is never overwritten. A file that cannot be opened or read, or holds no line, gives the warning
// "Протокол утерян" (a link or FIFO in its place: the refusal naming it). A damaged one is shown as
// far as it goes, after a warning that says so: lines too long for the menu cut to what it shows,
// the lines before a read error.
// `note`, when given, is shown (and printed) as a last line after the file's: what the file
// does not say of itself (a test not finished yet).
void VIEW_PROTOCOL(std::string_view file_name, std::string_view note = {});

}  // namespace app
