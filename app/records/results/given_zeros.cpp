#include "app/records/results/given_zeros.h"

#include <string>

#include "app/databases.h"
#include "app/records/results/result_rules.h"
#include "support/strings.h"

namespace app {

namespace {

bool shows(const db::TBL& t, int field, const db::DBFILE& f, const db::Var& v) {
  const db::TableField& tf = t.field(field);
  return tf.slot == f.SLOT && tf.variable == v.number();
}

}  // namespace

bool percent_given(std::string_view grade_text) {
  const std::string text = support::trimmed(grade_text);
  return !text.empty() && text != kNoCreditsText;
}

bool topic_zero_shown(const db::TBL& topics, int field) {
  Databases& d = databases();
  return shows(topics, field, d.TMK, d.tmk_vars.MKR) && d.tmk_vars.MKD.get(d.TMK) != 0;
}

bool header_zero_shown(const db::TBL& header, int field) {
  Databases& d = databases();
  const PersVars& v = d.pers_vars;
  if (shows(header, field, d.PERS, v.PE)) return percent_given(v.B.get(d.PERS));
  if (shows(header, field, d.PERS, v.PZP)) return percent_given(v.D.get(d.PERS));
  if (shows(header, field, d.PERS, v.PI)) return percent_given(v.F.get(d.PERS));
  return false;
}

GivenZerosShown::GivenZerosShown(db::TBL& topics, db::TBL& header) : topics_(topics), header_(header) {
  topics_.shows_zero = [&t = topics_](int field) { return topic_zero_shown(t, field); };
  header_.shows_zero = [&t = header_](int field) { return header_zero_shown(t, field); };
}

GivenZerosShown::~GivenZerosShown() {
  topics_.shows_zero = nullptr;
  header_.shows_zero = nullptr;
}

}  // namespace app
