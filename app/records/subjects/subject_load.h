// The current subject: the KAT record in its buffer with its topics (code, weight,
// questions) in the working file TMK, to which a student's card adds his results; blanked,
// loaded and saved together. The student screens, the recalculation and the examination
// sheet read the subject from there. A subject's code is its physical record number in KAT,
// which students keep through their codifier; its topic slots name topics of QLS by code.
#pragma once

#include <cstdint>
#include <string>

namespace app {

inline constexpr int kMaxSubjects = 20;

// GET_KAT modes.
enum SubjectRead : std::uint8_t { kBlankSubject = 0, kLoadSubject = 1 };
// PUT_KAT modes.
enum SubjectStore : std::uint8_t { kAppendSubject = 0, kRewriteSubject = 1 };

// CLEAR_KAT: a blank subject (part weights 1 and 1, no topics, no credits) and an empty
// TMK; the loaded weights are 1 and 1 and the change flag is clear.
void CLEAR_KAT();

// GET_KAT: the subject at position n of KAT's order becomes current with its topics in TMK
// (mode kLoadSubject), or a blank one (kBlankSubject, or n 0). A slot whose topic was deleted
// from QLS is dropped, and the subject is then saved at once (in manager mode: a testing
// station writes no subject) and the recalculation asked for; before a topic is taken for
// gone, the topics list is read afresh once, so that a station whose list is older than the
// subject does not drop a topic added since. A slot whose topic is missing without having
// been deleted (past the end of QLS.DAT, or its record damaged) is only left out of TMK and
// kept in the load's lost_topics: loading then writes nothing and asks for no recalculation,
// so that a damaged topics file costs no subject its topics. Fatal: n outside 0..NUMRECL,
// "ILLEGAL CKAT IN GET_KAT:" + n; more than 10 topics stored, "ОШИБКА 1 В КАТЕГОРИИ " + n (no
// slot is read; in a returning error mode the subject is left with no topics). False when the
// subject could not be read whole.
bool GET_KAT(int n, SubjectRead mode);

// What the subject card tells of the current subject's lost topics: how many, the topics
// file that lost them, and that they stay with the subject until the file is mended.
std::string lost_topics_warning();

// The subject of a code current (GET_KAT at the code's position by KAT's CMAP); a code of
// 0, above NRL or of no live record gives the blank subject.
bool load_subject_by_code(std::uint32_t code);

// PUT_KAT: TMK is copied back into the subject's slots, its lost topics after them as far as
// the slots go (slots above the count keep what they held), the credits in use recounted, and
// the record written: kRewriteSubject at position n (n 0 appends), otherwise appended.
// Rewriting an existing subject asks for the recalculation when its card reported a change or
// its part weights differ from those it was loaded with. n becomes the position written. An
// append when there are 20 subjects already is refused with "БОЛЬШЕ ПРЕДМЕТОВ НЕЛЬЗЯ"; a
// record deleted or written at another station meanwhile is told and the list read afresh;
// the write is the card's (card_store.h: on the disk when it returns, a refusal of the system
// warned of). True when the record was written.
bool PUT_KAT(int& n, SubjectStore mode);

// Whether the current subject has a credit in slot j (0-based): its name is not blank.
bool credit_named(int j);
// The credits in use of the current subject: its credit slots that are named.
int credits_in_use();

// The subjects in KAT.
int subject_count();

}  // namespace app
