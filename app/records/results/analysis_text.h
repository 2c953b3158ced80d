// The item analysis as text: the lines its screen shows and its printout prints, with the
// pictures (the results' histogram, a bar per question) drawn in the code page's block
// characters. Pure functions of the figures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/records/results/topic_analysis.h"

namespace app {

// The blocks of the pictures: a right answer's share, an incomplete one's, a wrong one's.
inline constexpr char kRightBlock = '\xDB';       // █
inline constexpr char kIncompleteBlock = '\xB2';  // ▓
inline constexpr char kWrongBlock = '\xB0';       // ░
inline constexpr char kHalfBlock = '\xDC';        // ▄

inline constexpr int kShareBarWidth = 20;  // the bar of a question's shares
inline constexpr int kHistogramRows = 5;   // the height of the histogram on the screen
inline constexpr int kHistogramColumn = 7;  // the width of one bin's column on the screen

// A number with the decimal comma and `places` decimals, halves away from zero.
std::string decimal_comma(double value, int places);

// "Анализ результатов по теме "X"".
std::string analysis_title(const TopicAnalysis& a);
// Whose tests: "Все студенты" or "Студенты предмета "Y"".
std::string analysis_students(const TopicAnalysis& a);
// The topic's figures in one line: tests, mean, median, reliability.
std::string analysis_summary(const TopicFigures& t);
// What the replay could not check, or "" when every protocol was checked whole.
std::string analysis_unchecked(const TopicAnalysis& a);

// The table's header and a question's row: number, times asked, per cents right, incomplete
// and wrong, facility, discrimination, the bar of its shares and the marks of what deserves a
// look (analysis_marks).
std::string question_table_header();
std::string question_row(const QuestionFigures& q);
// Where the bar starts in a row (0-based) and how it is made (kShareBarWidth blocks).
inline constexpr std::size_t kShareBarAt = 45;
std::string share_bar(const QuestionFigures& q);
// "Л" too easy, "Т" too hard, "Р" negative discrimination, "В" a wrong variant marked more
// often than a correct one.
std::string analysis_marks(const QuestionFigures& q);
// How often each variant was marked, by its letter, the correct ones in brackets: "а 3  б[5]
// в 1"; "ответ вводится" for a typed question.
std::string variant_counts(const QuestionFigures& q);
// The same in lines of at most `width` characters, broken between variants.
std::vector<std::string> variant_count_lines(const QuestionFigures& q, int width);

// The histogram's rows, top first, kHistogramColumn characters a bin, the tallest bin
// kHistogramRows high (a half block for an odd half); then the counts row and the bins' row.
std::vector<std::string> histogram_picture(const TopicFigures& t);

// The whole printout, each line within 80 characters.
std::vector<std::string> analysis_printout(const TopicAnalysis& a);

// The legend of the marks and the name of the discrimination index, as printed.
std::vector<std::string> analysis_legend();

}  // namespace app
