// The institution name: the variable VNAZV of the service record, loaded at start-up from the
// first line of the file nazv in the program directory (so every data directory of one
// installation shares it) and written back there when the teacher changes it.
#pragma once

#include <string>
#include <string_view>

namespace app {

// The program directory + "nazv".
std::string institution_name_file();

// The name as start-up loads it: the first line of nazv (empty when there is none), every
// control character a blank, so that none reaches the screen or a printed report.
std::string load_institution_name();

// Writes the name as the only line of nazv. When that fails (a program directory the
// teacher may not write to, say) a warning box tells it with the DOS error text; the name
// then lives in VNAZV for this run only. True when the file was written.
bool save_institution_name(std::string_view name);

// EDIT_INSTITUTION_NAME: the one-line form "#VNAZV" titled "Введите название учебного
// заведения" at row 23, column 3. Enter with a changed text stores it trimmed and saves it;
// Esc gives back the name it found and leaves nazv alone.
void EDIT_INSTITUTION_NAME();

}  // namespace app
