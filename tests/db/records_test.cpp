#include <gtest/gtest.h>

#include "db/cache.h"
#include "db/current_record.h"
#include "db/errors.h"
#include "db/index.h"
#include "db/text.h"
#include "db_fixture.h"
#include "platform/cp866.h"

namespace db::testing {
namespace {

// KEY I, NAME S(10) by reference, CODE S(3) inline, VAL R: records of 24 bytes.
const std::vector<VarSpec> kVars = {
    {"KEY", kTypeI, 2, 4}, {"NAME", kTypeS, 11, 10}, {"CODE", kTypeS, 4, 3}, {"VAL", kTypeR, 6, 8, 2}};
// One mark byte, then the stored sizes 2 + 11 + 4 + 6. A stored string has a length byte in front,
// so NAME takes 11 bytes for 10 characters.
constexpr int kRecLen = 24;

class Records : public DbTest {
 protected:
  Records() { write_file("T.DEF", def_bytes(kVars)); }

  bool open_t(FileMode mode = RW, std::uint16_t max_rec = 0, std::uint16_t step = 10,
              const std::string& cash = "NAME/CODE/") {
    return open(f, "T", mode, cash, "-KEY/", max_rec, step);
  }
  void set(int key, const std::string& name, const std::string& code = "", double val = 0) {
    CLEAR_RECORD(f);
    put_int(f, 1, key);
    put_str(f, 2, name);
    put_str(f, 3, code);
    put_real(f, 4, val);
  }
  void append(int key, const std::string& name = "") {
    set(key, name);
    ASSERT_TRUE(APPEND_RECORD(f));
  }
  // Keys of the list in order.
  std::vector<int> keys() {
    std::vector<int> k;
    for (int i = 1; i <= f.NUMRECL; ++i) {
      EXPECT_TRUE(GET_RECORD(f, i));
      k.push_back(static_cast<int>(get_int(f, 1)));
    }
    return k;
  }
  void append_file_with_one_record() {
    ASSERT_TRUE(open_t());
    set(42, "answer", "A");
    ASSERT_TRUE(APPEND_RECORD(f));
    ASSERT_TRUE(CLOSE_FILE(f));
  }
  std::vector<int> list_map() const { return std::vector<int>(f.LISTMAP, f.LISTMAP + f.CAPACITY); }

  DBFILE f;
};

TEST_F(Records, AppendKeepsKeyOrderAndWritesRecordsAsStored) {
  ASSERT_TRUE(open_t());
  set(7, "Bob", "XY", 2.5);
  ASSERT_TRUE(APPEND_RECORD(f));
  append(3, "Al");
  EXPECT_EQ(f.NOWrecL, 1);  // the insertion point
  EXPECT_EQ(keys(), (std::vector<int>{3, 7}));
  EXPECT_EQ(f.NRL, 2u);
  const Bytes dat = read_file("T.DAT");
  ASSERT_EQ(dat.size(), 2u * kRecLen);
  // Physical order is order of arrival: key 7 was appended first and stays record 1, although key
  // 3 comes before it in the list.
  const Bytes first(dat.begin(), dat.begin() + kRecLen);
  // mark, KEY 7, NAME "Bob" in 11, CODE "XY" in 4, VAL 2.5 = 1.25 * 2^1
  const Bytes expect = {0, 7, 0, 3,   'B', 'o', 'b',  0, 0, 0, 0, 0,
                        0, 0, 2, 'X', 'Y', 0,   0x82, 0, 0, 0, 0, 0x20};
  EXPECT_EQ(first, expect);
}

TEST_F(Records, ReopenRebuildsTheIndexFromHandWrittenRecords) {
  Bytes dat;
  // Builds a record by hand: mark 0 is live and 1 deleted, the key's low byte comes first, and the
  // name follows its length byte. CODE and VAL stay zero.
  auto rec = [&](std::uint8_t mark, int key, const char* name) {
    Bytes r(kRecLen, 0);
    r[0] = mark;
    r[1] = static_cast<std::uint8_t>(key);
    r[3] = static_cast<std::uint8_t>(std::string(name).size());
    for (std::size_t i = 0; name[i]; ++i) r[4 + i] = static_cast<std::uint8_t>(name[i]);
    dat.insert(dat.end(), r.begin(), r.end());
  };
  rec(0, 30, "c");
  rec(1, 5, "deleted");
  rec(0, 10, "a");
  rec(0, 20, "b");
  dat.push_back(0x55);  // a partial record at the end is not a record
  write_file("T.DAT", dat);
  ASSERT_TRUE(open_t());
  // 97 bytes make 4 whole records of 24 with one byte over. NRL counts the deleted record too,
  // NUMRECL does not.
  EXPECT_EQ(f.NRL, 4u);
  EXPECT_EQ(f.NUMRECL, 3);
  EXPECT_EQ(f.CAPACITY, 14);
  // live in key order, then the free tail: the deleted number, then the never-used ones
  const std::vector<int> head(f.LISTMAP, f.LISTMAP + 6);
  // Keys 10, 20 and 30 are physical records 3, 4 and 1; record 2 is deleted, and 5 onwards have
  // never been written.
  EXPECT_EQ(head, (std::vector<int>{3, 4, 1, 2, 5, 6}));
  EXPECT_EQ(keys(), (std::vector<int>{10, 20, 30}));
  // keys() ended on key 30, which is physical record 1.
  EXPECT_EQ(f.HREC, 1u);
}

TEST_F(Records, DeleteThenAppendReusesTheNumberAndTheFileKeepsItsSize) {
  ASSERT_TRUE(open_t());
  append(1);
  append(2);
  append(3);
  // The argument is a list position, not a physical number; here both are 2. The current record
  // was key 3 at position 3.
  ASSERT_TRUE(DELETE_RECORD(f, 2));
  EXPECT_EQ(f.NUMRECL, 2);
  EXPECT_EQ(f.NOWrecL, 2);  // it was on the last record, which moved up
  EXPECT_EQ(f.HREC, 3u);
  EXPECT_EQ(read_file("T.DAT")[kRecLen], 1);      // the mark of record 2, written alone
  EXPECT_EQ(read_file("T.DAT")[kRecLen + 1], 2);  // the rest stays as it was
  // Takes the freed physical record 2 instead of extending the file, so the size stays at 72
  // bytes.
  append(9);
  EXPECT_EQ(f.HREC, 2u);
  EXPECT_EQ(size_of("T.DAT"), 3u * kRecLen);
  EXPECT_EQ(keys(), (std::vector<int>{1, 3, 9}));
}

TEST_F(Records, DeletingTheOnlyRecord) {
  ASSERT_TRUE(open_t());
  append(5);
  ASSERT_TRUE(GET_RECORD(f, 1));
  ASSERT_TRUE(DELETEC_RECORD(f));
  EXPECT_EQ(f.NUMRECL, 0);
  EXPECT_EQ(f.NOWrecL, 0);
  EXPECT_EQ(f.HREC, 0u);
  EXPECT_EQ(read_file("T.DAT")[0], 1);
  CLOSE_FILE(f);
  ASSERT_TRUE(open_t());
  EXPECT_EQ(f.NUMRECL, 0);
  // The deleted record still occupies its place in the file, so it is counted after reopening
  // although the list is empty.
  EXPECT_EQ(f.NRL, 1u);
}

TEST_F(Records, DeletingKeepsTheFreeTailAscending) {
  ASSERT_TRUE(open_t());
  for (int k = 1; k <= 5; ++k) append(k);
  ASSERT_TRUE(DELETE_RECORD(f, 4));
  // Positions shift after each deletion. Physical records 1, 2, 3, 5 are left after the first, 2,
  // 3, 5 after this one, so position 2 in the next call is physical record 3.
  ASSERT_TRUE(DELETE_RECORD(f, 1));
  ASSERT_TRUE(DELETE_RECORD(f, 2));  // key 3, physical 3
  const std::vector<int> m = list_map();
  EXPECT_EQ(std::vector<int>(m.begin(), m.begin() + 7), (std::vector<int>{2, 5, 1, 3, 4, 6, 7}));
  append(0);
  EXPECT_EQ(f.HREC, 1u);  // the lowest free number
}

// Position 0 is accepted here and means no record, whereas DELETE_RECORD refuses it.
TEST_F(Records, GetRecordZeroClearsWithoutTheDisk) {
  ASSERT_TRUE(open_t());
  append(4, "x");
  ASSERT_TRUE(GET_RECORD(f, 1));
  std::filesystem::remove(path("T.DAT"));  // our handle stays valid; nothing is read anyway
  ASSERT_TRUE(GET_RECORD(f, 0));
  EXPECT_EQ(f.NOWrecL, 0);
  EXPECT_EQ(f.HREC, 0u);
  EXPECT_EQ(get_int(f, 1), 0);
}

TEST_F(Records, RewritingAChangedKeyMovesTheRecord) {
  ASSERT_TRUE(open_t());
  for (int k : {10, 20, 30}) append(k);
  ASSERT_TRUE(GET_RECORD(f, 1));
  // Key 25 belongs between 20 and 30, so the record goes from position 1 to 2. Only the list
  // changes order; the physical record stays 1.
  put_int(f, 1, 25);
  ASSERT_TRUE(PUTC_RECORD(f));
  EXPECT_EQ(f.NOWrecL, 2);
  EXPECT_EQ(f.HREC, 1u);
  EXPECT_EQ(keys(), (std::vector<int>{20, 25, 30}));
}

TEST_F(Records, EqualKeysKeepPhysicalOrder) {
  ASSERT_TRUE(open_t());
  append(5, "first");
  append(5, "second");
  // The smaller key pushes the two equal ones to positions 2 and 3.
  append(1);
  ASSERT_TRUE(GET_RECORD(f, 2));
  EXPECT_EQ(get_str(f, 2), "first");
  ASSERT_TRUE(DELETE_RECORD(f, 2));  // physical 1
  // Ties are ordered by physical number, not by time of appending: the newest record gets number 1
  // and so precedes number 2.
  append(5, "again");                // reuses physical 1: in front of "second" again
  EXPECT_EQ(f.NOWrecL, 2);
  ASSERT_TRUE(GET_RECORD(f, 3));
  EXPECT_EQ(get_str(f, 2), "second");
}

TEST_F(Records, RefusedCallsLeaveEverythingAsItWas) {
  ASSERT_TRUE(open_t());
  append(1, "one");
  append(2, "two");
  ASSERT_TRUE(GET_RECORD(f, 2));
  const Bytes dat = read_file("T.DAT");
  const std::vector<int> map = list_map();
  const Bytes buffer(f.record(), f.record() + f.RECLEN);
  // The list has two records, so position 3 is the first one past its end.
  struct Case {
    std::function<void()> call;
    std::string message;
  } cases[] = {
      {[&] { GET_RECORD(f, 3); }, "ill irec in GET_RECORD:3 FROM " + path("T")},
      {[&] { GET_CASH(f, 3); }, "ill irec in GET_CASH :3 IN " + path("T")},
      {[&] { PUT_RECORD(f, 3); }, "ill irec in PUT_RECORD:3"},
      {[&] { DELETE_RECORD(f, 0); }, "ill IREC in DELETE_RECORD:0 IN " + path("T")},
      {[&] { DELETE_RECORD(f, 3); }, "ill IREC in DELETE_RECORD:3 IN " + path("T")},
      {[&] {
         f.NOWrecL = 0;
         PUTC_RECORD(f);
       },
       "ill NOWrecL in PUTC_RECORD:0"},
      {[&] {
         f.NOWrecL = 9;
         GETC_RECORD(f);
       },
       "ill NOWrecL in GETC_RECORD:9"},
      {[&] {
         f.NOWrecL = 9;
         DELETEC_RECORD(f);
       },
       "ill NOWrecL in DELETEC_RECORD:9"},
      {[&] { HSEEK(f, 4); }, "ill irec in HSEEK :4 IN " + path("T")},
  };
  for (auto& c : cases) {
    // Three of the cases set NOWrecL to a bad value themselves, so it is put back before the next
    // call and again after it.
    f.NOWrecL = 2;
    EXPECT_EQ(fatal_of(c.call), c.message);
    f.NOWrecL = 2;
    EXPECT_EQ(read_file("T.DAT"), dat) << c.message;
    EXPECT_EQ(list_map(), map) << c.message;
    EXPECT_EQ(Bytes(f.record(), f.record() + f.RECLEN), buffer) << c.message;
    EXPECT_EQ(f.NUMRECL, 2) << c.message;
  }
}

// A mode is enforced at different points: RDO and MEM open and then refuse single calls, while DEF
// is refused by the opening itself.
TEST_F(Records, ModesRefuseWhatTheyDoNotAllow) {
  append_file_with_one_record();
  DBFILE r;
  ASSERT_TRUE(open(r, "T", RDO, "NAME/", "KEY/"));
  EXPECT_EQ(fatal_of([&] { APPEND_RECORD(r); }), "PUT/DELETE ARE DISABLED IN MODE RDO IN FILE " + path("T"));
  EXPECT_EQ(fatal_of([&] { DELETE_RECORD(r, 1); }),
            "PUT/DELETE ARE DISABLED IN MODE RDO IN FILE " + path("T"));
  ASSERT_TRUE(GET_RECORD(r, 1));
  EXPECT_EQ(get_int(r, 1), 42);
  DBFILE m;
  ASSERT_TRUE(open(m, "T", MEM, "", "", 0, 0, "*"));
  EXPECT_EQ(m.CAPACITY, 0);
  EXPECT_FALSE(m.DATOPEN);
  // Position 0 would be accepted in the other modes, so it is the mode that is refused here and
  // not the position.
  EXPECT_EQ(fatal_of([&] { GET_RECORD(m, 0); }),
            "GET/PUT/INDEX/FILTER ARE DISABLED IN MODE MEM IN FILE " + path("T"));
  EXPECT_EQ(fatal_of([&] { PUT_RECORD(m, 0); }), "PUT/DELETE ARE DISABLED IN MODE MEM IN FILE " + path("T"));
  put_str(m, 2, "in memory");  // the buffer itself is there
  EXPECT_EQ(VAR_TEXT(m, 2), "in memory");
  DBFILE d;
  EXPECT_EQ(fatal_of([&] { open(d, "T", DEF, "", "KEY/"); }), "ILLEGAL FILE MODE :DEF IN FILE " + path("T"));
}

TEST_F(Records, AllCachedReadOnlyFileIsReadFromTheCaches) {
  append_file_with_one_record();
  DBFILE r;
  // With every variable cached and no writing allowed, the data file need not stay open: DATOPEN
  // is false and reads are served from memory.
  ASSERT_TRUE(open(r, "T", RDO, "*", "KEY/"));
  EXPECT_TRUE(r.ALLCASH);
  EXPECT_FALSE(r.DATOPEN);
  ASSERT_TRUE(GET_RECORD(r, 1));
  EXPECT_EQ(get_int(r, 1), 42);
  EXPECT_EQ(get_str(r, 2), "answer");
  EXPECT_EQ(get_str(r, 3), "A  ");  // inline: the display length, space-padded
}

TEST_F(Records, OpenChecksAndMessages) {
  ASSERT_TRUE(open_t());
  append(1);
  append(2);
  CLOSE_FILE(f);
  DBFILE g;
  EXPECT_EQ(fatal_of([&] { open(g, "T", RW, "", "KEY/", 1); }),
            std::string("В "_cp) + path("T") + " 2" + std::string(" апп. записи - много !"_cp));
  EXPECT_EQ(registry_.count(), 0);
  DBFILE h;
  ASSERT_TRUE(open(h, "T", RW, "", "KEY/", 0));
  EXPECT_EQ(h.MAXREC, 32760);
  CLOSE_FILE(h);
  DBFILE e;
  EXPECT_EQ(fatal_of([&] { open(e, "T", RDO, "", "KEY/", 0, 10, path("NO")); }),
            std::string("ОШИБКА ОТКРЫТИЯ #2 Файла "_cp) + path("NO") + ".DAT");
  EXPECT_EQ(fatal_of([&] { open(e, "T", RW, "", "NOPE/"); }), "INVALID LIST OF INDEX VARIABLES :NOPE/");
  EXPECT_EQ(fatal_of([&] { open(e, "T", RW, "ZZ/", "KEY/"); }), "INVALID LIST OF CASH VARIABLES :ZZ/");
  DBFILE n;
  ASSERT_TRUE(open(n, "T", RWN, "", "KEY/"));
  EXPECT_EQ(n.NUMRECL, 0);
  EXPECT_EQ(size_of("T.DAT"), 0u);
}

TEST_F(Records, StarDataPathAndTemporaryFiles) {
  DBFILE t;
  // A TMP file does exist on disk while it is open; closing it is what removes it. The "*"
  // resolves to the path of T itself.
  ASSERT_TRUE(open(t, "T", TMP, "", "KEY/", 0, 10, "*"));
  EXPECT_EQ(t.DATNAME, path("T"));
  EXPECT_TRUE(exists("T.DAT"));
  CLOSE_FILE(t);
  EXPECT_FALSE(exists("T.DAT"));
}

TEST_F(Records, TwentySecondFileIsRefusedBeforeAnythingIsRegistered) {
  std::vector<std::unique_ptr<DBFILE>> files;
  for (int i = 0; i < kMaxFiles; ++i) {
    files.push_back(std::make_unique<DBFILE>());
    ASSERT_TRUE(open(*files.back(), "T", TMM, "", "KEY/"));
    EXPECT_EQ(files.back()->SLOT, i + 1);
  }
  DBFILE extra;
  // The refused DBFILE is not spoiled by the failure: it is opened successfully below once a slot
  // is free.
  EXPECT_EQ(fatal_of([&] { open(extra, "T", TMM, "", "KEY/"); }), "TOO MANY FILES");
  EXPECT_EQ(registry_.count(), kMaxFiles);
  // A freed slot is taken again, the lowest first; LISTFILE keeps opening order.
  CLOSE_FILE(*files[4]);
  ASSERT_TRUE(open(extra, "T", TMM, "", "KEY/"));
  EXPECT_EQ(extra.SLOT, 5);
  EXPECT_EQ(registry_.LISTFILE().back(), 5);
  int slot = 0, ilit = 0;
  // Every open file has a CODE variable, so the answer shows the search order: the file opened
  // first wins, in slot 1, and CODE is its third variable.
  ASSERT_TRUE(find_var_anywhere("CODE", slot, ilit));
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(ilit, 3);
  CLOSE_ALL();
  EXPECT_EQ(registry_.count(), 0);
}

TEST_F(Records, MemoryModeTmmWritesNothingAndKeepsAllInTheCaches) {
  DBFILE t;
  // Only NAME is asked for, but the list becomes "*": with no data file, a variable left out of
  // the caches would have nowhere to be kept. The limit is 3 records, growing by 1.
  ASSERT_TRUE(open(t, "T", TMM, "NAME/", "KEY/", 3, 1, "*"));
  EXPECT_EQ(t.CASHLIST, "*");
  EXPECT_FALSE(exists("T.DAT"));
  for (int k : {3, 1, 2}) {
    CLEAR_RECORD(t);
    put_int(t, 1, k);
    put_str(t, 2, "n" + std::to_string(k));
    ASSERT_TRUE(APPEND_RECORD(t));
  }
  EXPECT_EQ(t.NRL, 3u);
  // The limit of 3 is reached, so a fourth record is refused.
  EXPECT_EQ(fatal_of([&] { APPEND_RECORD(t); }),
            std::string("Слишком много записей в файле "_cp) + path("T"));
  ASSERT_TRUE(GET_RECORD(t, 1));
  EXPECT_EQ(get_str(t, 2), "n1");
  ASSERT_TRUE(DELETE_RECORD(t, 1));
  // Deleting frees the physical number but does not lower the count.
  EXPECT_EQ(t.NRL, 3u);
  CLOSE_FILE(t);
  EXPECT_FALSE(exists("T.DAT"));
}

TEST_F(Records, CachesHoldInlineAndTrimmedStrings) {
  ASSERT_TRUE(open_t());
  set(1, "  AB  ", "AB");
  ASSERT_TRUE(APPEND_RECORD(f));
  std::string v;
  // The value comes with its length byte in front. The second argument is the variable's number in
  // the definition, so 3 is CODE.
  ASSERT_TRUE(GETCASHVAL(f, 3, 1, v));
  EXPECT_EQ(v, std::string("\x03"
                           "AB ",
                           4));  // inline CODE, display length 3
  ASSERT_TRUE(GETCASHVAL(f, 2, 1, v));
  EXPECT_EQ(v, std::string("\x02"
                           "AB",
                           3));  // by reference, trimmed
  ASSERT_TRUE(GET_CASH(f, 1));
  EXPECT_EQ(get_str(f, 2), "AB");
  EXPECT_EQ(get_str(f, 3), "AB ");
  // Here 3 is a place in the cache list instead, where NAME and CODE come before KEY. The text is
  // padded to KEY's display width of 4.
  EXPECT_EQ(CASHVAL_TEXT(f, 3, 1), "   1");  // KEY, cached third by the index: right-aligned
  // Variable 4 is VAL, which was not cached.
  EXPECT_EQ(fatal_of([&] { GETCASHVAL(f, 4, 1, v); }), "ILLEGAL GETCASHVAL :4 IN FILE " + path("T"));
  // This call takes a physical record number, and the file has only record 1.
  EXPECT_EQ(fatal_of([&] { GETALLCASH(f, 2); }), "ILLEGAL HREC IN GETALLCASH: 2 IN " + path("T"));
}

TEST_F(Records, GrowthWhenCapacityFills) {
  ASSERT_TRUE(open_t(RW, 0, 2));
  // An empty file starts with room for just the step. Three records then need 4 places and five
  // need 6.
  EXPECT_EQ(f.CAPACITY, 2);
  append(1);
  append(2);
  append(3);  // fills and grows by the step
  EXPECT_EQ(f.CAPACITY, 4);
  EXPECT_EQ(f.LISTMAP[3], 4);  // the new free number
  append(4);
  append(5);
  EXPECT_EQ(f.CAPACITY, 6);
  EXPECT_EQ(keys(), (std::vector<int>{1, 2, 3, 4, 5}));
  // The cached columns must grow along with the list, or the fifth record could not be read from
  // them.
  ASSERT_TRUE(GET_CASH(f, 5));
  EXPECT_EQ(get_int(f, 1), 5);
}

TEST_F(Records, CacheBoundsAndRefusals) {
  // 10921 records are more than a real column holds (65521 div 6 = 10920).
  write_file("T.DAT", Bytes(10921u * kRecLen, 0));
  // Zero bytes are records with a live mark, so all 10921 count. At 6 bytes each they need 65526
  // bytes, just over the bound, and the opening fails.
  EXPECT_EQ(fatal_of([&] { open_t(RW, 0, 10, "VAL/"); }),
            std::string("Ошибка кэширования CASH VAL IN FILE "_cp) + path("T"));
  write_file("T.DAT", {});
  DBFILE g;
  ASSERT_TRUE(open(g, "T", RW, "VAL/", "KEY/"));
  // An empty file does not exceed the column, so the opening succeeds and the limit is lowered
  // instead.
  EXPECT_EQ(g.MAXREC, 10920);  // lowered to the column's bound
  write_file("C.DEF", def_bytes({{"MC", kTypeC, 2, 3}}));
  DBFILE c;
  EXPECT_EQ(fatal_of([&] { open(c, "C", TMM, "", "MC/"); }),
            std::string("НЕУДОВЛЕТВОРЕННЫЙ КОДИФИКАТОР MC В "_cp) + path("C"));
}

TEST_F(Records, CurrentRecordScopeGivesBackTheRecordAsItWas) {
  ASSERT_TRUE(open_t());
  append(1, "one");
  append(2, "two");
  append(3, "three");
  ASSERT_TRUE(GET_RECORD(f, 2));
  put_str(f, 2, "edited");  // not written: the scope keeps the buffer as it is
  const std::uint32_t hrec = f.HREC;
  {
    // Both ways of loading a record are used inside the scope, since each replaces the buffer and
    // moves the current record.
    CurrentRecordScope keep(f);
    ASSERT_TRUE(GET_RECORD(f, 3));
    ASSERT_TRUE(GET_CASH(f, 1));
    EXPECT_EQ(f.NOWrecL, 1);
  }
  EXPECT_EQ(f.NOWrecL, 2);
  EXPECT_EQ(f.HREC, hrec);
  EXPECT_EQ(get_int(f, 1), 2);
  // The buffer comes back from a saved copy. Reading the record again would give "two" and lose
  // the unwritten edit.
  EXPECT_EQ(get_str(f, 2), "edited");
}

}  // namespace
}  // namespace db::testing
