// The item analysis as a table for a spreadsheet (support/csv_table.h): the topic's figures in
// the first rows, then a row of headings and one row per question of the file with its figures
// and how often each of its variants was marked.
#pragma once

#include <vector>

#include "app/records/results/topic_analysis.h"
#include "support/csv_table.h"

namespace app {

std::vector<support::CsvRow> analysis_table(const TopicAnalysis& a);

}  // namespace app
