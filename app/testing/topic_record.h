// The topic fields of the question reader over the record buffer of "QLS", through its
// typed variables: what the test and the topics list hand the reader for the current topic.
#pragma once

#include <string>
#include <string_view>

#include "app/testing/topic_fields.h"
#include "app/variables.h"
#include "db/dbfile.h"
#include "support/case.h"
#include "support/strings.h"

namespace app {

inline constexpr int kMaxTopics = 99;  // topics "QLS" holds

// SFN as the topics keep it: trimmed, in upper case.
inline std::string file_name_as_kept(std::string_view typed) {
  std::string name = support::trimmed(typed);
  support::UPCASE_STR(name);
  return name;
}

class TopicRecord final : public TopicFields {
 public:
  // The buffer of `qls` (its current record) through `vars`; both must outlive this.
  TopicRecord(db::DBFILE& qls, const QlsVars& vars) : qls_(qls), vars_(vars) {}
  std::string name() const override { return vars_.SN.get(qls_); }
  void set_name(std::string_view name) override { vars_.SN.put(qls_, name); }
  std::string file_name() const override { return vars_.SFN.get(qls_); }
  void set_question_count(std::uint16_t count) override { vars_.SQ.put(qls_, count); }

 private:
  db::DBFILE& qls_;
  const QlsVars& vars_;
};

}  // namespace app
