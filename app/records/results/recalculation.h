// Recomputing the students' grades, when the rules changed (the grade scale, the topics, a
// subject) or RECALC.FLG asked for it at start-up, and when the teacher asks for it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace app {

// The file of the data directory that says a recalculation of all results is owed: the
// start-up recalculates when it finds it, then erases it.
inline constexpr std::string_view kRecalcFlagName = "RECALC.FLG";

// When the recalculation flag is set: the box "ПОДОЖДИТЕ./Пересчитываю результаты..." while
// every student is recomputed, whatever subject the students list shows (the rules changed
// for all of them), half a second more, then the flag cleared. Nothing otherwise. A
// recalculation that lasts longer than a blink (kRecalcBlinkMs) shows in its box how far it
// has come (recalc_progress_text), afresh each blink, and ends with all of them done.
//
// Every recalculation (this one, and recalc_on_request's) is marked as owed by kRecalcFlagName
// from its start to its end (unless the file is there already, the start-up's or another's,
// and not this one's to erase), so that one stopped half-way, its grades half updated, is done
// again, for every student, at the next start.
void RECALC();

// "Пересч" in the students list: the students of its view recomputed under the same box. A
// recalculation the flag still owes covers every student and clears it (RECALC); the view
// alone leaves the flag as it was.
void recalc_on_request();

// Every student of the current view (the filter's subject, or all), each locked and read
// afresh with his subject (GET_PERS kLoadStudent: a student held at another workstation asks
// whether to wait, and is passed over on "Нет"), his grades computed and, when they changed,
// his record rewritten. The students are taken as the view held them at the start, each
// found again by his code: rewriting one moves him in a list ordered by final grade, and
// loading a subject may move students in a list ordered by subject.
// progress, when given, is told before each student after the first how many of the view
// are done.
using RecalcProgress = std::function<void(int done, int total)>;
void recalc_view(const RecalcProgress& progress = {});

inline constexpr int kRecalcBlinkMs = 100;
// The box's line of progress: "Пересчитано: " + done + " из " + total.
std::string recalc_progress_text(int done, int total);

}  // namespace app
