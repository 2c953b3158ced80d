// Topics, subjects and students put into the application's files as the screens would leave
// them (records_data), and a fixture with the databases open on a scratch data directory and
// test.FLG for the students' locks (RecordsTest).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/databases.h"
#include "app/shell/open_databases.h"
#include "app/workstation_flags.h"
#include "db/records.h"
#include "platform/cp866.h"
#include "support/file_access.h"
#include "support/locking.h"
#include "support/strings.h"
#include "tests/app/databases_fixture.h"

namespace app_test {

struct TopicSpec {
  TopicSpec(int code, int weight = 1) : code(code), weight(weight) {}
  int code = 0;  // physical record number in QLS
  int weight = 1;
};

struct CreditSpec {
  std::string name;  // UTF-8; empty: no credit
  int maximum = 0;
  int weight = 0;
};

struct SubjectSpec {
  SubjectSpec(std::string name, std::vector<TopicSpec> topics, std::vector<CreditSpec> credits = {},
              int exam_weight = 1, int credit_weight = 1)
      : name(std::move(name)),
        topics(std::move(topics)),
        credits(std::move(credits)),
        exam_weight(exam_weight),
        credit_weight(credit_weight) {}
  std::string name;  // UTF-8
  std::vector<TopicSpec> topics;
  std::vector<CreditSpec> credits;
  int exam_weight = 1;
  int credit_weight = 1;
};

struct SlotSpec {
  SlotSpec(int code = 0, int result = 0, std::uint16_t date = 0) : code(code), result(result), date(date) {}
  int code = 0;
  int result = 0;
  std::uint16_t date = 0;
  friend bool operator==(const SlotSpec&, const SlotSpec&) = default;
  friend void PrintTo(const SlotSpec& s, std::ostream* os) {
    *os << "{" << s.code << ", " << s.result << ", " << s.date << "}";
  }
};

struct StudentSpec {
  StudentSpec(std::string surname, std::string first_name, std::string patronymic, int subject,
              std::vector<SlotSpec> slots = {}, std::vector<int> scores = {}, std::string final_text = {})
      : surname(std::move(surname)),
        first_name(std::move(first_name)),
        patronymic(std::move(patronymic)),
        subject(subject),
        slots(std::move(slots)),
        scores(std::move(scores)),
        final_text(std::move(final_text)) {}
  std::string surname, first_name, patronymic;  // UTF-8, stored as given
  int subject = 0;                              // code in KAT
  std::vector<SlotSpec> slots;
  std::vector<int> scores;  // credit scores
  std::string final_text;   // F as stored (UTF-8)
};

namespace records_data {

inline std::string cp(const std::string& utf8) { return platform::utf8_to_cp866(utf8); }
inline std::string utf(const std::string& cp866) {
  return platform::cp866_to_utf8(support::trimmed_right(cp866));
}

// A topic; its code.
inline int add_topic(app::Databases& d, const std::string& name, int questions = 10) {
  db::CLEAR_RECORD(d.QLS);
  d.qls_vars.SN.put(d.QLS, cp(name));
  d.qls_vars.SFN.put(d.QLS, "T" + std::to_string(d.QLS.NUMRECL + 1));
  d.qls_vars.SQ.put(d.QLS, questions);
  EXPECT_TRUE(db::APPEND_RECORD(d.QLS));
  return static_cast<int>(d.QLS.HREC);
}

// The topic "Реки" of one typed question ("Лена"), its file RIVER.que written into `data_dir`;
// its code.
inline int add_river_topic(app::Databases& d, const std::filesystem::path& data_dir) {
  std::ofstream(data_dir / "RIVER.que", std::ios::binary)
      << cp("Реки") << "\r\n#1. " << cp("Самая длинная река России.") << "\r\n+ " << cp("Лена") << "\r\n";
  db::CLEAR_RECORD(d.QLS);
  d.qls_vars.SN.put(d.QLS, cp("Реки"));
  d.qls_vars.SFN.put(d.QLS, "RIVER");
  d.qls_vars.SQ.put(d.QLS, 1);
  EXPECT_TRUE(db::APPEND_RECORD(d.QLS));
  return static_cast<int>(d.QLS.HREC);
}

// The subject's fields into the KAT buffer.
inline void put_subject(app::Databases& d, const SubjectSpec& s) {
  const app::KatVars& k = d.kat_vars;
  k.KN.put(d.KAT, cp(s.name));
  k.KKT.put(d.KAT, static_cast<int>(s.topics.size()));
  for (std::size_t i = 0; i < app::kMaxSubjectTopics; ++i) {
    const TopicSpec t = i < s.topics.size() ? s.topics[i] : TopicSpec(0, 0);
    k.KTC[i].put(d.KAT, t.code);
    k.KTH[i].put(d.KAT, t.weight);
    k.KTQ[i].put(d.KAT, t.code ? 10 : 0);
  }
  for (std::size_t j = 0; j < app::kCreditSlots; ++j) {
    const CreditSpec c = j < s.credits.size() ? s.credits[j] : CreditSpec{};
    k.KZN[j].put(d.KAT, cp(c.name));
    k.KZM[j].put(d.KAT, c.maximum);
    k.KZV[j].put(d.KAT, c.weight);
  }
  k.KVE.put(d.KAT, s.exam_weight);
  k.KVZ.put(d.KAT, s.credit_weight);
}

// A subject; its code.
inline int add_subject(app::Databases& d, const SubjectSpec& s) {
  db::CLEAR_RECORD(d.KAT);
  put_subject(d, s);
  EXPECT_TRUE(db::APPEND_RECORD(d.KAT));
  return static_cast<int>(d.KAT.HREC);
}

// The student's fields into the PERS buffer.
inline void put_student(app::Databases& d, const StudentSpec& s) {
  const app::PersVars& v = d.pers_vars;
  v.P3.put(d.PERS, cp(s.surname));
  v.P4.put(d.PERS, cp(s.first_name));
  v.P5.put(d.PERS, cp(s.patronymic));
  std::string initials;  // the first letters, as the names are given
  for (const std::string* name : {&s.first_name, &s.patronymic})
    if (!name->empty()) initials.push_back(cp(*name)[0]);
  v.P6.put(d.PERS, initials);
  v.PCK.put(d.PERS, s.subject);
  for (std::size_t i = 0; i < app::kMaxSubjectTopics; ++i) {
    const SlotSpec slot = i < s.slots.size() ? s.slots[i] : SlotSpec{};
    v.PTC[i].put(d.PERS, slot.code);
    v.PTR[i].put(d.PERS, slot.result);
    v.PTD[i].put(d.PERS, slot.date);
  }
  for (std::size_t j = 0; j < app::kCreditSlots; ++j)
    v.PZ[j].put(d.PERS, j < s.scores.size() ? s.scores[j] : 0);
  v.F.put(d.PERS, cp(s.final_text));
}

// A student; his code.
inline int add_student(app::Databases& d, const StudentSpec& s) {
  db::CLEAR_RECORD(d.PERS);
  put_student(d, s);
  EXPECT_TRUE(db::APPEND_RECORD(d.PERS));
  return static_cast<int>(d.PERS.HREC);
}

// The position of a record (by physical number) in a file's list as it is now; 0 if absent.
inline int position_of(const db::DBFILE& f, int code) {
  for (int p = 1; p <= f.NUMRECL; ++p)
    if (f.LISTMAP[p - 1] == code) return p;
  return 0;
}

}  // namespace records_data

class RecordsTest : public DatabasesTest {
 protected:
  RecordsTest() {
    app::open_flag_file(s_.test_flag, s_.data_dir, app::kTestFlagName);
    app::open_application_databases(s_, d_);
    s_.recalculation = false;
  }

  static std::string cp(const std::string& utf8) { return records_data::cp(utf8); }
  static std::string utf(const std::string& cp866) { return records_data::utf(cp866); }
  int add_topic(const std::string& name) { return records_data::add_topic(d_, name); }
  int add_subject(const SubjectSpec& s) { return records_data::add_subject(d_, s); }
  int add_student(const StudentSpec& s) { return records_data::add_student(d_, s); }
  int position_of(int student) const { return records_data::position_of(d_.PERS, student); }

  // The subject of that code written again as s says.
  void rewrite_subject(int code, const SubjectSpec& s) {
    ASSERT_TRUE(db::GET_RECORD(d_.KAT, records_data::position_of(d_.KAT, code)));
    records_data::put_subject(d_, s);
    ASSERT_TRUE(db::PUTC_RECORD(d_.KAT));
  }

  // The student of that code read from the file into the buffer.
  void read_student(int code) { ASSERT_TRUE(db::GET_RECORD(d_.PERS, position_of(code))); }
  std::string text(const db::TextVar& v) { return utf(v.get(d_.PERS)); }

  // A file in the data directory with these lines (CP866, CR LF); its path.
  std::filesystem::path write_data_file(const std::string& name,
                                        const std::vector<std::string>& lines = {"line"}) {
    const std::filesystem::path p = h.data_dir() / name;
    std::ofstream out(p, std::ios::binary);
    for (const std::string& l : lines) out << cp(l) << "\r\n";
    return p;
  }
  bool data_file_exists(const std::string& name) const {
    return std::filesystem::exists(h.data_dir() / name);
  }

  // Bytes of a record of a .DAT as they are on disk, and written there as another
  // workstation would (the engine of this one does not know of it).
  std::vector<std::uint8_t> disk_record(const db::DBFILE& f, const std::string& dat, int record) {
    std::ifstream in(this->h.data_dir() / dat, std::ios::binary);
    std::vector<std::uint8_t> r(f.RECLEN);
    in.seekg(static_cast<std::streamoff>(record - 1) * f.RECLEN);
    in.read(reinterpret_cast<char*>(r.data()), f.RECLEN);
    return r;
  }
  void write_disk_record(const db::DBFILE& f, const std::string& dat, int record,
                         const std::vector<std::uint8_t>& r) {
    std::fstream out(this->h.data_dir() / dat, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(record - 1) * f.RECLEN);
    out.write(reinterpret_cast<const char*>(r.data()), f.RECLEN);
  }

  // Another workstation's handle on test.FLG holding a student's lock byte.
  void hold_student_elsewhere(int code) {
    ASSERT_TRUE(support::TRY_RESET_FILE(other_station_, cp((h.data_dir() / "test.FLG").string()), 1));
    ASSERT_TRUE(support::LOCK_FILE_RANGE(other_station_, static_cast<std::uint32_t>(code), 1));
  }

  support::DosFile other_station_;
};

}  // namespace app_test
