// Codifier links: students (slave) of subjects (master), a working list of topics deleted with
// its topics, orders that follow the master, the queue and the closing checks.
#include <gtest/gtest.h>

#include "db/cache.h"
#include "db/codifier.h"
#include "db/errors.h"
#include "db/filter.h"
#include "db/index.h"
#include "db/search.h"
#include "db_fixture.h"
#include "platform/cp866.h"

namespace db::testing {
namespace {

// Subjects K: KN S(10) by reference. Students S: P3 S(10), PCK C, AGE I.
const std::vector<VarSpec> kSubjects = {{"KN", kTypeS, 11, 10}};
const std::vector<VarSpec> kStudents = {{"P3", kTypeS, 11, 10}, {"PCK", kTypeC, 2, 3}, {"AGE", kTypeI, 2, 3}};

class Codifiers : public DbTest {
 public:
  Codifiers() {
    write_file("K.DEF", def_bytes(kSubjects));
    write_file("S.DEF", def_bytes(kStudents));
  }
  void open_both(std::uint8_t rule = kClearCodes, bool from_disk = false) {
    ASSERT_TRUE(open(k, "K", RW, "", "-KN/"));
    ASSERT_TRUE(PRESET_COD("PCK", k, from_disk, rule));
    ASSERT_TRUE(open(s, "S", RW, "P3/PCK/", "-P3/"));
  }
  void subject(const std::string& name) {
    CLEAR_RECORD(k);
    put_str(k, 1, name);
    ASSERT_TRUE(APPEND_RECORD(k));
  }
  // A student of the subject at list position `at` of K (0: none).
  void student(const std::string& name, int at) {
    k.NOWrecL = static_cast<std::uint16_t>(at);
    CLEAR_RECORD(s);
    put_str(s, 1, name);
    ASSERT_TRUE(SET_CC(s));
    ASSERT_TRUE(APPEND_RECORD(s));
  }
  std::vector<std::string> names(DBFILE& f) {
    std::vector<std::string> v;
    for (int i = 1; i <= f.NUMRECL; ++i) {
      EXPECT_TRUE(GET_CASH(f, i));
      v.push_back(get_str(f, 1));
    }
    return v;
  }
  // PCK of every student, in physical order.
  std::vector<int> codes() {
    std::vector<int> v;
    for (std::uint32_t h = 1; h <= s.NRL; ++h) v.push_back(std::stoi(CASHVAL_TEXT(s, 2, h)));
    return v;
  }

  DBFILE k, s;
};

TEST_F(Codifiers, ReadingAStudentLoadsHisSubject) {
  open_both();
  subject("MATH");
  subject("ART");  // K order: ART (2), MATH (1)
  student("IVANOV", 2);
  EXPECT_EQ(get_int(s, 2), 1);
  student("PETROV", 0);
  EXPECT_EQ(get_int(s, 2), 0);
  ASSERT_TRUE(GET_RECORD(s, 1));  // IVANOV
  EXPECT_EQ(get_str(k, 1), "MATH");
  EXPECT_EQ(k.NOWrecL, 2);
  EXPECT_EQ(k.HREC, 1u);
  ASSERT_TRUE(GET_CASH(s, 2));  // PETROV, no subject
  EXPECT_EQ(get_str(k, 1), "");
  EXPECT_EQ(k.NOWrecL, 0);
  EXPECT_EQ(k.HREC, 0u);
  // A code that names a deleted subject reads as an empty subject.
  CLOSE_FILE(s);
  CLOSE_FILE(k);
  DBFILE k2, s2;
  ASSERT_TRUE(open(k2, "K", RW, "", "-KN/"));
  ASSERT_TRUE(DELETE_RECORD(k2, 2));  // MATH, no users now
  ASSERT_TRUE(PRESET_COD("PCK", k2, true, kClearCodes));
  ASSERT_TRUE(open(s2, "S", RW, "P3/PCK/", "-P3/"));
  ASSERT_TRUE(GET_RECORD(s2, 1));
  EXPECT_EQ(get_int(s2, 2), 1);
  EXPECT_EQ(get_str(k2, 1), "");
  EXPECT_EQ(k2.NOWrecL, 0);
  CLOSE_FILE(s2);
  CLOSE_FILE(k2);
}

TEST_F(Codifiers, DeletingASubjectClearsItsCodeInEveryStudent) {
  open_both(kClearCodes);
  subject("MATH");
  subject("ART");
  student("A", 1);  // ART, physical 2
  student("B", 2);  // MATH
  student("C", 1);
  student("D", 0);
  EXPECT_EQ(codes(), (std::vector<int>{2, 1, 2, 0}));
  ASSERT_TRUE(DELETE_RECORD(k, 1));  // ART
  EXPECT_EQ(codes(), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(s.NUMRECL, 4);
  // Written to the disk: a reopen sees the same codes.
  CLOSE_FILE(s);
  ASSERT_TRUE(PRESET_COD("PCK", k, false, kClearCodes));
  ASSERT_TRUE(open(s, "S", RW, "P3/PCK/", "-P3/"));
  EXPECT_EQ(codes(), (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(Codifiers, DeletingATopicDeletesItsWorkingListRecords) {
  // The working list is held in memory (TMM) and keyed on the code.
  ASSERT_TRUE(open(k, "K", RW, "", "-KN/"));
  subject("T1");
  subject("T2");
  subject("T3");
  ASSERT_TRUE(PRESET_COD("PCK", k, false, kDeleteSlaves));
  ASSERT_TRUE(open(s, "S", TMM, "", "PCK/"));
  for (int at : {1, 2, 1, 3, 1}) student("w", at);
  EXPECT_EQ(s.NUMRECL, 5);
  ASSERT_TRUE(DELETE_RECORD(k, 1));  // T1
  EXPECT_EQ(s.NUMRECL, 2);
  for (int i = 1; i <= s.NUMRECL; ++i) {
    ASSERT_TRUE(GET_CASH(s, i));
    EXPECT_NE(get_int(s, 2), 1);
  }
  EXPECT_EQ(k.NUMRECL, 2);
}

TEST_F(Codifiers, AnIndexOnTheCodeFollowsTheMastersOrder) {
  open_both();
  subject("BIO");
  subject("CHEM");
  subject("ART");    // K order: ART(3) BIO(1) CHEM(2)
  student("x1", 3);  // CHEM
  student("x2", 1);  // ART
  student("x3", 2);  // BIO
  student("x4", 1);  // ART
  INDEX by_subject;
  ASSERT_TRUE(SET_INDEX(s, by_subject, "PCK/P3/", "K"));
  EXPECT_EQ(names(s), (std::vector<std::string>{"x2", "x4", "x3", "x1"}));
  // BIO becomes ZOO and moves to the end of K: the students' index follows at once.
  ASSERT_TRUE(GET_RECORD(k, 2));
  put_str(k, 1, "ZOO");
  ASSERT_TRUE(PUTC_RECORD(k));
  EXPECT_EQ(k.NOWrecL, 3);
  EXPECT_EQ(names(s), (std::vector<std::string>{"x2", "x4", "x1", "x3"}));
  // A search on the subject's name goes through the code.
  EXPECT_EQ(SFIND_IP(s, 0, 0, "CH"), 3);
  EXPECT_EQ(SFIND_IP(s, 0, 0, "Z"), 4);
  EXPECT_EQ(SFIND_IP(s, 0, 0, "Q"), 0);
  // A key search on the code compares by the master's order.
  k.NOWrecL = 2;  // CHEM
  ASSERT_TRUE(SET_CC(s));
  EXPECT_EQ(LOCATE_RECORD(s, 1), 3);
  // Another order of the master reorders the students too.
  INDEX desc;
  ASSERT_TRUE(SET_INDEX(k, desc, "KN\\", "D"));
  EXPECT_EQ(names(s), (std::vector<std::string>{"x3", "x1", "x2", "x4"}));
  // The same with a filter on the students: each part follows.
  ASSERT_TRUE(set_filter(
      s, [this] { return get_str(s, 1) != "x1"; }, false));
  EXPECT_EQ(names(s), (std::vector<std::string>{"x3", "x2", "x4", "x1"}));
  USE_MAIN_INDEX(k);
  EXPECT_EQ(names(s), (std::vector<std::string>{"x2", "x4", "x3", "x1"}));
  ASSERT_TRUE(reset_filter(s));
  EXPECT_EQ(names(s), (std::vector<std::string>{"x2", "x4", "x1", "x3"}));
}

TEST_F(Codifiers, QueueSetCcAndLinkMessages) {
  ASSERT_TRUE(open(k, "K", RW, "", "-KN/"));
  for (int i = 0; i < kMaxLinks; ++i) ASSERT_TRUE(PRESET_COD("PCK", k, false, 0));
  EXPECT_EQ(fatal_of([&] { PRESET_COD("PCK", k, false, 0); }), "ПЕРЕПОЛНЕНИЕ СПИСКА КОДИФИКАТОРОВ"_cp);
  registry_.preset_queue.resize(1);
  ASSERT_TRUE(open(s, "S", RW, "P3/PCK/", "-P3/"));
  EXPECT_TRUE(registry_.preset_queue.empty());
  EXPECT_EQ(s.link_count, 1);
  EXPECT_EQ(k.user_count, 1);
  EXPECT_TRUE(k.CMAPON);
  // No current subject stores code 0; a position past the list is refused.
  put_int(s, 2, 77);
  k.NOWrecL = 0;
  ASSERT_TRUE(SET_CC(s));
  EXPECT_EQ(get_int(s, 2), 0);
  k.NOWrecL = 5;
  EXPECT_EQ(fatal_of([&] { SET_CC(s); }), "SET_CC: ILL. NR 5 IN " + path("K"));
  k.NOWrecL = 0;
  DBFILE other;
  struct Case {
    const char* name;
    std::string message;
  } cases[] = {
      {"NONE", "SET_COD: NONE NOT FOUND IN " + path("S")},
      {"AGE", "SET_COD: AGE MUST BE COD IN" + path("S")},
  };
  for (const Case& c : cases) EXPECT_EQ(fatal_of([&] { SET_COD(s, c.name, k, false, 0); }), c.message);
  EXPECT_EQ(fatal_of([&] { BREAK_CON(s, 2); }), "BREAK_CON: ПОТЕРЯНА ССЫЛКА НА УПРАВЛЕНИЕ КОДИФИКАТОРОМ"_cp);
  // Closing the master first is refused; the slave, then the master, close.
  EXPECT_EQ(fatal_of([&] { CLOSE_FILE(k); }), std::string("Закрытие кодификатора "_cp) + path("K") +
                                                  std::string(" с неразорванными связями"_cp));
  EXPECT_EQ(k.user_count, 1);
  ASSERT_TRUE(CLOSE_FILE(s));
  EXPECT_EQ(k.user_count, 0);
  ASSERT_TRUE(CLOSE_FILE(k));
  EXPECT_EQ(registry_.count(), 0);
}

TEST_F(Codifiers, FailedOpenLeavesNoLinkAndCloseAllSkipsTheChecks) {
  ASSERT_TRUE(open(k, "K", RW, "", "-KN/"));
  ASSERT_TRUE(PRESET_COD("PCK", k, false, 0));
  EXPECT_NE(fatal_of([&] { open(s, "S", RW, "NOPE/", "-P3/"); }), "");
  EXPECT_EQ(k.user_count, 0);
  EXPECT_TRUE(registry_.preset_queue.empty());
  // Without a link the code cannot be cached.
  EXPECT_EQ(fatal_of([&] { open(s, "S", RW, "PCK/", "-P3/"); }),
            std::string("НЕУДОВЛЕТВОРЕННЫЙ КОДИФИКАТОР PCK В "_cp) + path("S"));
  ASSERT_TRUE(PRESET_COD("PCK", k, false, 0));
  ASSERT_TRUE(open(s, "S", RW, "PCK/", "-P3/"));
  INDEX by_code;
  ASSERT_TRUE(SET_INDEX(s, by_code, "PCK/", "C"));
  subject("A");
  student("x", 1);
  // At exit the slave goes first; the master then goes back to its main index, which must
  // not touch the closed slave's orders.
  INDEX desc;
  ASSERT_TRUE(SET_INDEX(k, desc, "KN\\", "D"));
  CLOSE_ALL();
  EXPECT_EQ(registry_.count(), 0);
}

TEST_F(Codifiers, ChainsOfMastersAreFollowedAndLinkCountsAreBounded) {
  // C (cities) <- K (subjects, with a city code) <- S (students).
  write_file("C.DEF", def_bytes({{"CN", kTypeS, 11, 10}}));
  write_file("K.DEF", def_bytes({{"KN", kTypeS, 11, 10}, {"KC", kTypeC, 2, 3}}));
  DBFILE c;
  ASSERT_TRUE(open(c, "C", RW, "", "-CN/"));
  CLEAR_RECORD(c);
  put_str(c, 1, "MINSK");
  ASSERT_TRUE(APPEND_RECORD(c));
  ASSERT_TRUE(PRESET_COD("KC", c, true, 0));
  ASSERT_TRUE(open(k, "K", RW, "KC/", "-KN/"));
  CLEAR_RECORD(k);
  put_str(k, 1, "MATH");
  ASSERT_TRUE(SET_CC(k));  // c's NOWrecL is 1 after the append
  ASSERT_TRUE(APPEND_RECORD(k));
  ASSERT_TRUE(PRESET_COD("PCK", k, false, 0));
  ASSERT_TRUE(open(s, "S", RW, "PCK/", "-P3/"));
  student("x", 1);
  CLEAR_RECORD(k);
  CLEAR_RECORD(c);
  ASSERT_TRUE(GET_RECORD(s, 1));
  EXPECT_EQ(get_str(k, 1), "MATH");
  EXPECT_EQ(get_str(c, 1), "MINSK");
  EXPECT_EQ(c.NOWrecL, 1);
  // Twelve links per slave and twelve users per master.
  for (int i = 1; i < kMaxLinks; ++i) ASSERT_TRUE(SET_COD(s, "PCK", k, false, 0));
  EXPECT_EQ(fatal_of([&] { SET_COD(s, "PCK", k, false, 0); }), "SET_COD: TOO MANY SLAVES IN " + path("S"));
  EXPECT_EQ(k.user_count, kMaxLinks);
  EXPECT_EQ(fatal_of([&] { SET_COD(c, "CN", k, false, 0); }), "SET_COD: CN MUST BE COD IN" + path("C"));
  write_file("X.DEF", def_bytes({{"XC", kTypeC, 2, 3}}));
  DBFILE x;
  ASSERT_TRUE(open(x, "X", MEM, "", "", 0, 0, "*"));
  EXPECT_EQ(fatal_of([&] { SET_COD(x, "XC", k, false, 0); }),
            "SET_COD: TOO MANY FILES USES " + path("K") + " AS CODIFICATOR");
  EXPECT_EQ(x.link_count, 0);
  ASSERT_TRUE(CLOSE_FILE(s));
  EXPECT_EQ(k.user_count, 0);
  CLOSE_ALL();
}

}  // namespace
}  // namespace db::testing
