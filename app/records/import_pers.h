// Filling a subject's students from a list file, one student a line (the students list's
// Alt-F3), instead of typing each card.
#pragma once

namespace app {

// Imports into the subject selected as the student filter; without one, the warning "Для
// ввода из файла нужно установить предмет". The file's name is asked in a one-line form over
// SERV's VANS (kept there for the next time), titled "Вводим студентов по предмету " + the
// subject's name in quotes; Esc leaves. A file that does not open gives "Нет файла списка: " +
// name, one that is too big, unreadable or no text its own warning, and the form again. Its
// lines (list_file.h, list_line.h) are stored as list_store.h says, then the summary
// (import_summary.h) is shown until a key when a student was read or a line was refused.
// The splitter's trimming switch is left on and PERS's searches kept to the filter; PERS's
// sort order is the one it had.
void IMPORT_PERS();

}  // namespace app
