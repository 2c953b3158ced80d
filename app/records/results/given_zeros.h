// A result of 0 % that was given reads as 0 on the student card, not as the blank that every
// 0 of a table is: a topic's result beside its date, and a part's percent beside its grade.
// A slot without a date and a part without a grade stay blank. While a GivenZerosShown
// lives, the card's topics list and header form draw their zeros so.
#pragma once

#include <string_view>

#include "db/table.h"

namespace app {

// Whether a part's percent stands for a grade: its text is a grade of the scale (neither
// empty, nor the "-" of a subject without credits).
bool percent_given(std::string_view grade_text);

// Whether field `field` of the topics list (over TMK's current row) or of the header form
// (over PERS's current record) shows a 0 it holds.
bool topic_zero_shown(const db::TBL& topics, int field);
bool header_zero_shown(const db::TBL& header, int field);

class GivenZerosShown {
 public:
  GivenZerosShown(db::TBL& topics, db::TBL& header);
  ~GivenZerosShown();
  GivenZerosShown(const GivenZerosShown&) = delete;
  GivenZerosShown& operator=(const GivenZerosShown&) = delete;

 private:
  db::TBL& topics_;
  db::TBL& header_;
};

}  // namespace app
