// Weights refused where they are typed: while a WeightChecks lives, a topic weight typed in
// the assigned-topics list, or a credit weight typed in the credits form, that would take
// its sum past 255 gets a warning and is not stored (the field is edited again).
#pragma once

#include <span>
#include <string_view>

#include "db/table.h"

namespace app {

// Whether the value a table's field would store keeps the subject's weight sums; false
// after the warning was shown. Fields of other variables are always accepted.
bool accept_topic_weight(const db::TBL& t, int field, std::span<const std::uint8_t> value);
bool accept_credit_weight(const db::TBL& t, int field, std::span<const std::uint8_t> value);

class WeightChecks {
 public:
  WeightChecks(db::TBL& credits, db::TBL& topics);
  ~WeightChecks();
  WeightChecks(const WeightChecks&) = delete;
  WeightChecks& operator=(const WeightChecks&) = delete;

 private:
  db::TBL& credits_;
  db::TBL& topics_;
};

}  // namespace app
