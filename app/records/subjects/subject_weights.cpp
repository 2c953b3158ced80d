#include "app/records/subjects/subject_weights.h"

#include "app/databases.h"
#include "app/records/subjects/subject_topics.h"
#include "ui/boxes.h"

namespace app {

namespace {

bool shows(const db::TBL& t, int field, const db::DBFILE& f, const db::Var& v) {
  const db::TableField& tf = t.field(field);
  return tf.slot == f.SLOT && tf.variable == v.number();
}

bool within(int sum, std::string_view refusal) {
  if (sum <= kMaxWeightSum) return true;
  ui::WARNING_BOX(refusal);
  return false;
}

}  // namespace

bool accept_topic_weight(const db::TBL& t, int field, std::span<const std::uint8_t> value) {
  const Databases& d = databases();
  if (value.empty() || !shows(t, field, d.TMK, d.tmk_vars.MKH)) return true;
  return within(topic_weight_sum(d.TMK.NOWrecL) + value[0], kTopicWeightsRefusal);
}

bool accept_credit_weight(const db::TBL& t, int field, std::span<const std::uint8_t> value) {
  const Databases& d = databases();
  if (value.empty()) return true;
  for (int slot = 0; slot < kCreditSlots; ++slot)
    if (shows(t, field, d.KAT, d.kat_vars.KZV[static_cast<std::size_t>(slot)]))
      return within(credit_weight_sum(slot) + value[0], kCreditWeightsRefusal);
  return true;
}

WeightChecks::WeightChecks(db::TBL& credits, db::TBL& topics) : credits_(credits), topics_(topics) {
  credits_.accept_value = [&c = credits_](int field, std::span<const std::uint8_t> v) {
    return accept_credit_weight(c, field, v);
  };
  topics_.accept_value = [&t = topics_](int field, std::span<const std::uint8_t> v) {
    return accept_topic_weight(t, field, v);
  };
}

WeightChecks::~WeightChecks() {
  credits_.accept_value = nullptr;
  topics_.accept_value = nullptr;
}

}  // namespace app
