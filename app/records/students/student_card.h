// The student card: three tables on one screen, one of them active at a time:
//   1 the header, form ED_hP2 at (3, 1): the names, the subject and the grades;
//   2 the credit scores, form ED-zch at (3, 41) under "Зачеты";
//   3 the topics of his subject with his results, 10 rows from row 11, column 31, under
//     "Темы экзамена": Enter starts the test on the topic, or goes on with the one its
//     station broke off (resume_state.h: never a new variant in its place, whatever the
//     retakes); in manager mode F5 shows its protocol (a broken-off test's as far as it goes,
//     marked unfinished), F6 annuls its result, Alt-F6 enters one by hand (the protocol of a
//     result annulled or replaced, and a broken-off test under it, go when the card is stored,
//     and only then), Alt-F5 gives the leave to go on that LEAVE.FLG asks for.
// In manager mode Tab and Shift-Tab go between the tables, F2 stores and leaves, F3 stores
// and goes on with a new student (at most STUDENT_LIMIT(), the data directory's setting), F4
// chooses his subject, F7 reloads, F8 blanks the card, PgUp and PgDn go to the neighbouring students of the view (a chirp at
// either end), Esc and F9 leave asking to store a changed card; F1 is the help "карточка
// студента". At a testing station only the topics table is active, a test broken off is
// offered to go on (rows 23-24), Esc leaves, a topic
// passed is refused unless the subject allows retakes, and the card is stored after each
// test and on leaving. Before a test the station reads the subject and its topics afresh: a
// topic the manager took out of the subject or deleted meanwhile is refused with "Тема " +
// '"' + name + '"' + " удалена из предмета. Список тем обновлен.", and the card shows the
// subject as it is now.
#pragma once

namespace app {

// The card of the student at `position` of the students list (existing), or of a new one.
// position: on return the student last shown or stored.
void student_card(int& position, bool existing, bool testing);

}  // namespace app
