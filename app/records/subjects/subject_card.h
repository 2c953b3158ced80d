// The subject card: four tables on one screen, one of them active at a time (Tab, Shift-Tab):
//   1 the header, form ED-hk2 at (1, 1);
//   2 the topics it may take, QLS in rows 12..23 of columns 1..35 (Enter assigns one);
//   3 the topics assigned to it with their weights, TMK in columns 36..80 (F6 removes one;
//     the weight is edited in place);
//   4 the credits, form ED-hkz at (3, 52) under "Зачеты :" and their number.
// F2 saves and leaves, F3 saves and goes on with a new subject, F7 reloads, F8 blanks the
// subject, Esc and F9 leave (asking to save a changed card), PgUp and PgDn go to the
// neighbouring subject of an existing one, where there is one; F1 is the help "предметов".
// Weights whose sums would pass 255 are refused where they are typed.
#pragma once

#include <cstdint>

namespace app {

// Card modes.
enum SubjectCardMode : std::uint8_t { kNewSubjectCard = 0, kExistingSubjectCard = 1 };

// The card of the subject at `position` of KAT's order (kExistingSubjectCard), or of a new
// one. position: on return the subject last shown or written (0 when a new card wrote
// nothing).
void subject_card(int& position, SubjectCardMode mode);

}  // namespace app
