// Subjects and students in the application's opened databases, with the print output and the
// institution name installed, for the screens of the students list.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/databases.h"
#include "app/shell/open_databases.h"
#include "db/filter.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "support/dates.h"
#include "support/print.h"
#include "tests/app/databases_fixture.h"

namespace app_test {

// A student's record as the tests write it (UTF-8 texts).
struct StudentRow {
  std::string surname, first_name, patronymic;
  int subject = 1;
  std::string exam, credit, final_grade;
  int final_percent = 0;
  std::uint16_t final_date = 0;
};

class RecordsTest : public DatabasesTest {
 protected:
  RecordsTest() {
    std::ofstream(h.program_dir() / "nazv") << platform::utf8_to_cp866("Школа №1") << "\r\n";
    print_ = std::make_unique<support::PrintOutput>();
    print_scope_ = std::make_unique<support::PrintOutputScope>(*print_);
    app::open_application_databases(s_, d_);
  }

  static std::string cp(const std::string& utf8) { return platform::utf8_to_cp866(utf8); }
  static std::string utf(const std::string& cp866) { return platform::cp866_to_utf8(cp866); }

  // Appends a subject; its code (the physical record number in KAT).
  int add_subject(const std::string& name) {
    db::CLEAR_RECORD(d_.KAT);
    const app::KatVars& k = d_.kat_vars;
    k.KN.put(d_.KAT, cp(name));
    k.KKURS.put(d_.KAT, "2");
    k.KGR.put(d_.KAT, cp("ИС-21"));
    k.KSPEC.put(d_.KAT, cp("Программирование"));
    k.KEXAM.put(d_.KAT, cp("Петров П.П."));
    k.KVE.put(d_.KAT, 1);
    k.KVZ.put(d_.KAT, 1);
    EXPECT_TRUE(db::APPEND_RECORD(d_.KAT));
    return static_cast<int>(d_.KAT.HREC);
  }

  void add_student(const StudentRow& r) {
    db::CLEAR_RECORD(d_.PERS);
    const app::PersVars& v = d_.pers_vars;
    v.P3.put(d_.PERS, cp(r.surname));
    v.P4.put(d_.PERS, cp(r.first_name));
    v.P5.put(d_.PERS, cp(r.patronymic));
    std::string initials;
    if (!r.first_name.empty()) initials += cp(r.first_name)[0];
    if (!r.patronymic.empty()) initials += cp(r.patronymic)[0];
    v.P6.put(d_.PERS, initials);
    v.PCK.put(d_.PERS, r.subject);
    v.B.put(d_.PERS, cp(r.exam));
    v.D.put(d_.PERS, cp(r.credit));
    v.F.put(d_.PERS, cp(r.final_grade));
    v.PI.put(d_.PERS, r.final_percent);
    v.PDT.put(d_.PERS, r.final_date);
    ASSERT_TRUE(db::APPEND_RECORD(d_.PERS));
  }

  // The students of this subject as the view (the student filter's predicate on PCK).
  void select_subject(int code) {
    const app::PersVars& v = d_.pers_vars;
    db::DBFILE& pers = d_.PERS;
    ASSERT_TRUE(db::set_filter(pers, [&v, &pers, code] { return v.PCK.get(pers) == code; }, false));
  }

  std::string file_bytes(const std::filesystem::path& p) const {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::unique_ptr<support::PrintOutput> print_;
  std::unique_ptr<support::PrintOutputScope> print_scope_;
};

}  // namespace app_test
