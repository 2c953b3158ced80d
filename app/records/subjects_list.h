// The list of subjects ("Список предметов экзаменов"), from the main menu: Enter opens the
// card of the subject under the cursor, F3 a new one (at most 20 subjects), F8 deletes the
// subject after the question, with its students and their protocol files; F1 is the help
// "список предметов"; Esc and F9 leave, recalculating the results when a change asked for it.
#pragma once

namespace app {

void subjects_list();

// Deletes the subject at the position of KAT's order: its students first (under the student
// filter, each under his lock); the subject stays when the user gave up waiting for one. The
// students' filter stays selected, unless it was this subject's.
void delete_subject(int position);

}  // namespace app
