#include "app/records/students/student_filter.h"

#include <string>

#include "app/databases.h"
#include "app/records/records_state.h"
#include "db/cache.h"
#include "db/current_record.h"
#include "db/filter.h"
#include "platform/cp866.h"
#include "support/number_agreement.h"
#include "support/numbers.h"

namespace app {

namespace {

// The subject's cached values (name, topics) in the KAT buffer for `use`, which is given back.
template <class Use>
std::string from_cached_subject(Databases& d, int code, Use use) {
  if (code <= 0 || static_cast<std::uint32_t>(code) > d.KAT.NRL) return {};
  const db::CurrentRecordScope keep(d.KAT);
  if (!db::GETALLCASH(d.KAT, static_cast<std::uint32_t>(code))) return {};
  return use();
}

std::string caption_of(Databases& d, int code) {
  return from_cached_subject(d, code, [&] {
    return "\"" + d.kat_vars.KN.get(d.KAT) + "\" :" + support::counted(d.kat_vars.KKT.get(d.KAT), support::words::kTopics);
  });
}

}  // namespace

void SET_KAT_FILTER(int code) {
  Databases& d = databases();
  StudentView& view = records_state().student_view;
  view.subject = code;
  if (code != 0) {
    db::DBFILE& pers = d.PERS;
    const db::IntVar pck = d.pers_vars.PCK;
    db::set_filter(
        pers,
        [&pers, pck, code] {
          const int subject = pck.get(pers);
          return subject == code && subject >= 0;
        },
        false);
  } else {
    db::reset_filter(d.PERS);
  }
  view.caption = caption_of(d, code);
}

std::string subject_name(int code) {
  Databases& d = databases();
  return from_cached_subject(d, code, [&] { return d.kat_vars.KN.get(d.KAT); });
}

AllStudentsScope::AllStudentsScope() : selected_(records_state().student_view.subject) {
  if (selected_ != 0) SET_KAT_FILTER(0);
}

AllStudentsScope::~AllStudentsScope() {
  if (selected_ != 0) SET_KAT_FILTER(selected_);
}

}  // namespace app
