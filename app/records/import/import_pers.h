// Filling a subject's students from a list file, one student a line (the students list's
// Alt-F3), instead of typing each card.
#pragma once

namespace app {

// Imports into the subject selected as the student filter; without one, the warning "Для
// ввода из файла нужно установить предмет", and with "PERS" full (STUDENT_LIMIT) a warning that
// says so, before anything is asked. The file's name is asked in a one-line form over SERV's
// VANS (kept there for the next time), titled "Вводим студентов по предмету " + the subject's
// name in quotes; Esc leaves. A file that does not open gives "Нет файла списка: " + name; a
// device or a FIFO (refused before it is opened, as reading one may never end), a file too
// big (read no further than the limit), unreadable or no text its own warning; and the form
// again. Its lines (list_file.h, list_line.h) are stored as list_store.h says, then the
// summary (import_summary.h) is shown until a key when it has anything to say.
// The splitter's trimming switch is on while the lines are read and then as it was before;
// PERS's searches are kept to the filter; PERS's sort order is the one it had.
void IMPORT_PERS();

}  // namespace app
