// The application's databases open as at start-up, for the subjects' tests: topics added to
// QLS, subjects saved through PUT_KAT, and their stored fields read back from KAT.
#pragma once

#include <string>
#include <vector>

#include "app/databases.h"
#include "app/forms.h"
#include "app/records/subjects/subject_load.h"
#include "app/shell/card_forms.h"
#include "app/shell/open_databases.h"
#include "db/physical.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "support/strings.h"
#include "tests/app/databases_fixture.h"

namespace app_test {

class SubjectsTest : public DatabasesTest {
 protected:
  SubjectsTest() {
    app::open_application_databases(s_, d_);
    s_.recalculation = false;          // the empty grade scale asked for it
    h.toolkit().CLEAR_ON_TYPE = true;  // as the program runs
    h.toolkit().STAY_IN_FIELD = true;
  }

  static std::string cp(const std::string& utf8) { return platform::utf8_to_cp866(utf8); }
  static std::string utf8(const std::string& cp866) { return platform::cp866_to_utf8(cp866); }

  // A topic with its question count; returns its code.
  int add_topic(const std::string& name, int questions = 10) {
    db::CLEAR_RECORD(d_.QLS);
    d_.qls_vars.SN.put(d_.QLS, cp(name));
    d_.qls_vars.SQ.put(d_.QLS, questions);
    EXPECT_TRUE(db::APPEND_RECORD(d_.QLS));
    return static_cast<int>(d_.QLS.HREC);
  }
  // The position of a topic in QLS's order (by name).
  int topic_position(int code) const { return d_.QLS.cmap_at(static_cast<std::uint32_t>(code)); }

  // A new subject of that name saved; returns its position.
  int add_subject(const std::string& name) {
    app::CLEAR_KAT();
    d_.kat_vars.KN.put(d_.KAT, cp(name));
    int n = 0;
    EXPECT_TRUE(app::PUT_KAT(n, app::kAppendSubject));
    return n;
  }

  // For every record of f in its order, read from the caches with the master records it
  // names, the text variable v of `holder` (f itself, or a master), as UTF-8.
  std::vector<std::string> texts(db::DBFILE& f, db::DBFILE& holder, const db::TextVar& v) {
    std::vector<std::string> out;
    for (int i = 1; i <= f.NUMRECL; ++i) {
      EXPECT_TRUE(db::GET_CASH(f, i));
      out.push_back(utf8(v.get(holder)));
    }
    return out;
  }
  // The names of the TMK records, in their order (through the codifier to QLS).
  std::vector<std::string> assigned_names() { return texts(d_.TMK, d_.QLS, d_.qls_vars.SN); }

  // A text variable of the subject in KAT's buffer, trimmed, as UTF-8.
  std::string subject_text(const db::TextVar& v) {
    std::string t = v.get(d_.KAT);
    support::TRIM(t);
    return utf8(t);
  }

  // The stored record at a position of KAT, read into the buffer.
  void read_subject(int position) { ASSERT_TRUE(db::GET_RECORD(d_.KAT, position)); }
};

// The same with the card forms loaded, as start-up loads them, for the screens.
class SubjectScreensTest : public SubjectsTest {
 protected:
  SubjectScreensTest() { app::load_card_forms(forms_); }
  ~SubjectScreensTest() override { app::free_card_forms(forms_); }

  app::Forms& forms_ = program_.forms();
};

}  // namespace app_test
