// The item analysis screen of a topic (the topics list's F2 "Анализ"): on the whole 80x25
// screen the title, whose tests and the topic's figures, the histogram of the results, and
// the table of the questions (scrolled with Up, Down, PgUp, PgDn, Home, End), each with the
// bar of its shares; under the table the variants of the current question as they were
// marked. F4 keeps to the students of a subject chosen from the list, F5 takes every student
// again, F6 prints the analysis (the form "ed-prtan": a file, or the printer when it is empty),
// F7 writes its table as a CSV file for a spreadsheet (the form "ed-csvan"; analysis_table.h),
// F1 is the help "анализ темы",
// Esc and F9 leave. The screen and the key bar's text are given back as they were.
#pragma once

namespace app {

// The analysis of the topic at QLS's list position `position`.
void ANALYSIS_SCREEN(int position);

}  // namespace app
