// Indexes, key searches, prefix searches and filters.
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "db/cache.h"
#include "db/errors.h"
#include "db/filter.h"
#include "db/index.h"
#include "db/search.h"
#include "db_fixture.h"
#include "platform/cp866.h"

namespace db::testing {
namespace {

// F S(4) inline, P3 S(20) by reference, P6 S(2) inline, N I(5), SQ I(4), RT R, DT D, BB B,
// TX T + TN B, HH H, UU U.
const std::vector<VarSpec> kVars = {{"F", kTypeS, 5, 4},  {"P3", kTypeS, 21, 20}, {"P6", kTypeS, 3, 2},
                                    {"N", kTypeI, 2, 5},  {"SQ", kTypeI, 2, 4},   {"RT", kTypeR, 6, 6, 1},
                                    {"DT", kTypeD, 2, 8}, {"BB", kTypeB, 1, 3},   {"TX", kTypeT, 2, 0},
                                    {"TN", kTypeB, 1, 3}, {"HH", kTypeH, 2, 4},   {"UU", kTypeU, 2, 0}};
enum { F = 1, P3, P6, N, SQ, RT, DT, BB, TX, TN, HH, UU };

class Indexes : public DbTest {
 public:
  Indexes() { write_file("P.DEF", def_bytes(kVars, 16)); }

  void open_p(const std::string& keys = "N/", const std::string& cash = "") {
    ASSERT_TRUE(open(f, "P", RW, cash, keys));
  }
  void add(int n, const std::string& p3 = "", const std::string& fv = "", int sq = 0) {
    CLEAR_RECORD(f);
    put_int(f, N, n);
    put_str(f, P3, p3);
    put_str(f, F, fv);
    put_int(f, SQ, sq);
    ASSERT_TRUE(APPEND_RECORD(f));
  }
  // The list as physical numbers, positions 1..NUMRECL.
  std::vector<int> list() const { return std::vector<int>(f.LISTMAP, f.LISTMAP + f.NUMRECL); }
  std::vector<int> ns() {
    std::vector<int> v;
    for (int i = 1; i <= f.NUMRECL; ++i) {
      EXPECT_TRUE(GET_CASH(f, i));
      v.push_back(static_cast<int>(get_int(f, N)));
    }
    return v;
  }

  DBFILE f;
};

TEST_F(Indexes, EqualKeysGoByPhysicalNumberAndAReusedNumberTakesTheSamePlace) {
  open_p("F/P3/");
  add(1, "IVANOV", std::string("Отл"_cp));
  add(2, "IVANOV", std::string("Отл"_cp));
  add(3, "AAA", std::string("Хор"_cp));
  add(4, "IVANOV", std::string("Отл"_cp));
  // CP866: "О" 0x8E before "Х" 0x95.
  EXPECT_EQ(list(), (std::vector<int>{1, 2, 4, 3}));
  ASSERT_TRUE(DELETE_RECORD(f, 2));         // physical 2
  add(9, "IVANOV", std::string("Отл"_cp));  // takes number 2 and its old place
  EXPECT_EQ(f.HREC, 2u);
  EXPECT_EQ(f.NOWrecL, 2);
  EXPECT_EQ(list(), (std::vector<int>{1, 2, 4, 3}));
}

TEST_F(Indexes, DescendingKeyPutsTheLargestFirstWithTiesAscending) {
  open_p("SQ\\N/");
  add(1, "", "", 5);
  add(2, "", "", 9);
  add(3, "", "", 5);
  add(4, "", "", 7);
  add(5, "", "", 5);
  EXPECT_EQ(list(), (std::vector<int>{2, 4, 1, 3, 5}));
  // The equal run is found by its leftmost position in the descending order.
  put_int(f, SQ, 5);
  int first = 0, last = 0;
  FIND_RANGE(f, 1, first, last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 5);
}

TEST_F(Indexes, KeyListsAndTheirMessages) {
  open_p();
  add(2);
  add(1);
  INDEX a, b, c;
  ASSERT_TRUE(SET_INDEX(f, a, "P3/P6", "a"));  // "P6" has no separator: ignored
  EXPECT_EQ(a.postfix, "A");
  EXPECT_EQ(a.key_count, 1);
  EXPECT_EQ(f.CURINDEX, 1);
  EXPECT_EQ(fatal_of([&] { SET_INDEX(f, b, "N/", "A"); }),
            "INDEX A ALREADY INSTALLED IN FILE " + path("P") + " AS #1");
  EXPECT_EQ(fatal_of([&] { SET_INDEX(f, b, "N/", "A-"); }), "SET_INDEX: ILLEGAL POSTFIX: A-");
  EXPECT_EQ(fatal_of([&] { SET_INDEX(f, b, "N/XX/", "B"); }), "INVALID LIST OF INDEX VARIABLES :N/XX/");
  struct Case {
    const char* keys;
    const char* name;
    char letter;
  } no_order[] = {{"TX/", "TX", 'T'}, {"N/HH/", "HH", 'H'}, {"UU\\", "UU", 'U'}};
  for (const Case& k : no_order)
    EXPECT_EQ(
        fatal_of([&] { SET_INDEX(f, b, k.keys, "B"); }),
        std::string("SET_INDEX: ") + k.name + " OF TYPE " + k.letter + " CAN'T BE A KEY IN FILE " + path("P"))
        << k.keys;
  EXPECT_EQ(f.NINDEX, 1);  // nothing of the refused ones was installed
  INDEX more[4];
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(SET_INDEX(f, more[i], "N/", std::to_string(i + 1)));
  EXPECT_EQ(fatal_of([&] { SET_INDEX(f, c, "N/", "Z"); }), "TOO MANY INDEXES");
  // Switching keeps the current record and the free tail.
  USE_MAIN_INDEX(f);
  ASSERT_TRUE(GET_RECORD(f, 2));  // N 2, physical 1
  USE_INDEX(f, a);
  EXPECT_EQ(f.LISTMAP[f.NOWrecL - 1], 1);
  EXPECT_EQ(f.LISTMAP[2], 3);
  EXPECT_TRUE(set_filter(
      f, [] { return true; }, false));
  EXPECT_EQ(fatal_of([&] { SET_INDEX(f, c, "N/", "Z"); }),
            "SET_INDEX: ЗАПРЕЩЕНА УСТАНОВКА НОВЫХ ИНДЕКСОВ ПРИ УСТАНОВЛЕННОМ ФИЛЬТРЕ"_cp);
}

TEST_F(Indexes, FindRecordGivesTheLeftmostAndFindRangeTheRun) {
  open_p("N/P3/");
  // In index order: 1, 3, 5, 5, 5, 5, 8 (the equal keys in physical order).
  for (int n : {5, 3, 5, 8, 5, 1, 5}) add(n, "x" + std::to_string(n));
  const struct {
    int n, first, last;  // the key searched; the run of positions equal on it, 0 for none
  } cases[] = {{5, 3, 6}, {1, 1, 1}, {8, 7, 7}, {4, 0, 0}, {9, 0, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    CLEAR_RECORD(f);
    put_int(f, N, c.n);
    EXPECT_EQ(LOCATE_RECORD(f, 1), c.first) << c.n;
    int first = -1, last = -1;
    FIND_RANGE(f, 1, first, last);
    EXPECT_EQ(first, c.first) << c.n;
    EXPECT_EQ(last, c.last) << c.n;
    // FIND_RECORD reads what it finds, and clears the buffer when it finds nothing.
    EXPECT_EQ(FIND_RECORD(f, 1), c.first) << c.n;
    EXPECT_EQ(f.NOWrecL, c.first) << c.n;
    EXPECT_EQ(get_str(f, P3), c.first ? "x" + std::to_string(c.n) : "") << c.n;
  }
  // Both keys.
  put_str(f, P3, "x8");
  put_int(f, N, 8);
  EXPECT_EQ(LOCATE_RECORD(f, 0), 7);
}

TEST_F(Indexes, SixRecordFilterExampleWithAppendsWritesAndDeletes) {
  open_p();
  for (int n = 1; n <= 6; ++n) add(n * 10);  // r1..r6, physical 1..6
  ASSERT_TRUE(GET_RECORD(f, 4));             // current: r4
  // Satisfied by r2 and r5 (and by the 35 appended below).
  const auto chosen = [this] { return get_int(f, N) == 20 || get_int(f, N) == 35 || get_int(f, N) == 50; };
  ASSERT_TRUE(set_filter(f, chosen, true));
  EXPECT_EQ(list(), (std::vector<int>{2, 5, 1, 3, 4, 6}));
  EXPECT_EQ(f.filtered_count(), 2);
  EXPECT_EQ(f.NUMRECL, 6);
  EXPECT_EQ(f.NOWrecL, 2);       // r4 is filtered out: the last satisfying record
  EXPECT_EQ(get_int(f, N), 40);  // the buffer is given back
  // A satisfying record between r2 and r5 goes to position 2.
  add(35);
  EXPECT_EQ(f.NOWrecL, 2);
  EXPECT_EQ(f.filtered_count(), 3);
  EXPECT_EQ(list(), (std::vector<int>{2, 7, 5, 1, 3, 4, 6}));
  // A search stays in the satisfying part unless BEYOND is on.
  CLEAR_RECORD(f);
  put_int(f, N, 10);
  EXPECT_EQ(FIND_RECORD(f, 1), 0);
  SET_ACCESS(f, kBeyondFilter);
  put_int(f, N, 10);
  EXPECT_EQ(FIND_RECORD(f, 1), 4);
  SET_ACCESS(f, kWithinFilter);
  // A record written out of the satisfying part, one written into it, one deleted.
  ASSERT_TRUE(GET_RECORD(f, 1));  // r2 (20)
  put_int(f, N, 21);
  ASSERT_TRUE(PUTC_RECORD(f));
  EXPECT_EQ(f.filtered_count(), 2);
  EXPECT_EQ(f.NOWrecL, 4);
  ASSERT_TRUE(GET_RECORD(f, 7));  // r6 (60)
  put_int(f, N, 20);
  ASSERT_TRUE(PUTC_RECORD(f));
  EXPECT_EQ(f.NOWrecL, 1);
  EXPECT_EQ(f.filtered_count(), 3);
  ASSERT_TRUE(DELETE_RECORD(f, 3));  // r5 (50)
  EXPECT_EQ(f.filtered_count(), 2);
  EXPECT_EQ(ns(), (std::vector<int>{20, 35, 10, 21, 30, 40}));
  ASSERT_TRUE(GET_RECORD(f, 2));
  ASSERT_TRUE(reset_filter(f));
  EXPECT_EQ(f.NOWrecL, 5);  // 35 keeps its place
  EXPECT_EQ(ns(), (std::vector<int>{10, 20, 21, 30, 35, 40}));
  EXPECT_FALSE(f.filter_on);
  EXPECT_EQ(f.filtered_count(), f.NUMRECL);
}

TEST_F(Indexes, FilterFromAGivenBitmapAndWithoutACurrentRecord) {
  open_p();
  for (int n = 1; n <= 4; ++n) add(n);
  CLEAR_RECORD(f);
  put_int(f, N, 77);  // a record being made: kept
  f.NOWrecL = 0;
  const Bytes bits = {0b00010100, 0xFF};  // physical 2 and 4; bits past NRL mean nothing
  ASSERT_TRUE(set_filter(f, nullptr, false, bits));
  EXPECT_EQ(list(), (std::vector<int>{2, 4, 1, 3}));
  EXPECT_EQ(f.filtered_count(), 2);
  EXPECT_EQ(f.NOWrecL, 0);
  EXPECT_EQ(get_int(f, N), 77);
}

// Strings go in the order of the alphabet: Ё among Е (not after Я), small letters among
// capitals; texts that read alike go Е before Ё. The search by letters follows that order.
TEST_F(Indexes, StringsGoInAlphabeticalOrderAndTheLetterSearchFindsTheFirstOfAPrefix) {
  open_p("P3/");
  const std::vector<std::string> added = {"ЯКОВЛЕВ", "ЁЛКИН",  "ЕРМАКОВ",  "ЕГОРОВ",  "ЁЖИКОВ", "ЖУКОВ",
                                          "ЕЛЬЦОВ",  "ЕЖИКОВ", "алексеев", "БАРАНОВ", "ёлкина"};
  for (const std::string& name : added) add(0, platform::utf8_to_cp866(name));
  std::vector<std::string> order;
  for (int p = 1; p <= f.NUMRECL; ++p) {
    ASSERT_TRUE(GET_CASH(f, p));
    order.push_back(platform::cp866_to_utf8(get_str(f, P3)));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"алексеев", "БАРАНОВ", "ЕГОРОВ", "ЕЖИКОВ", "ЁЖИКОВ", "ЁЛКИН",
                                             "ёлкина", "ЕЛЬЦОВ", "ЕРМАКОВ", "ЖУКОВ", "ЯКОВЛЕВ"}));

  const struct {
    const char* typed;
    int position;
  } searches[] = {
      {"Е", 3},   {"Ё", 3},  {"ЕЖ", 4}, {"ЁЖ", 4}, {"ЁЛ", 6}, {"ЕЛК", 6}, {"ЁЛКИНА", 7},
      {"ЕЛЬ", 8}, {"ЕР", 9}, {"Ж", 10}, {"Я", 11}, {"А", 1},  {"ЁЮ", 0},  {"ЮР", 0},
  };
  for (const auto& s : searches)
    EXPECT_EQ(SFIND_IP(f, 0, 0, platform::utf8_to_cp866(s.typed)), s.position) << s.typed;
}

TEST_F(Indexes, PrefixSearchOnStringsNumbersAndTheirBounds) {
  open_p("P3/");
  for (const char* s : {"Петров", "Иванов", "Иванова", "Сидоров", "Абрамов"})
    add(0, platform::utf8_to_cp866(s));
  // Letter case does not count, in the record texts or in the search text.
  EXPECT_EQ(SFIND_IP(f, 0, 0, "ИВАН"_cp), 2);
  EXPECT_EQ(SFIND_IP(f, 3, 0, "ИВАН"_cp), 3);
  EXPECT_EQ(SFIND_IP(f, 0, 0, "иван"_cp), 2);
  EXPECT_EQ(SFIND_IP(f, 0, 0, "Я"_cp), 0);
  CLOSE_FILE(f);

  std::filesystem::remove(path("P.DAT"));
  open_p("N/");
  for (int n : {1, 12, 120, 125, 1200, 3, 12000}) add(n);
  EXPECT_EQ(ns(), (std::vector<int>{1, 3, 12, 120, 125, 1200, 12000}));
  // Width 5 ("   12") finds 12 itself; without it width 4 ("  12") finds 120.
  EXPECT_EQ(SFIND_IP(f, 0, 0, "12"), 3);
  ASSERT_TRUE(DELETE_RECORD(f, 3));
  EXPECT_EQ(SFIND_IP(f, 0, 0, "12"), 3);
  EXPECT_EQ(ns()[2], 120);
  ASSERT_TRUE(DELETE_RECORD(f, 3));
  ASSERT_TRUE(DELETE_RECORD(f, 3));
  EXPECT_EQ(SFIND_IP(f, 0, 0, "12"), 3);  // 1200 by width 3, then 12000 would be width 2
  EXPECT_EQ(ns()[2], 1200);
  EXPECT_EQ(SFIND_IP(f, 0, 0, "123456"), 0);  // longer than the key's display length
  INDEX none;
  ASSERT_TRUE(SET_INDEX(f, none, "", "0"));
  EXPECT_EQ(fatal_of([&] { SFIND_IP(f, 0, 0, "1"); }), "INDEX NOT DEFINED IN SFIND_IP");
}

TEST_F(Indexes, EveryKeyTypeOrdersItsValues) {
  struct Case {
    const char* keys;
    int var;
    std::function<void(int)> put;
  } cases[] = {
      {"RT/", RT, [this](int v) { put_real(f, RT, v / 4.0); }},
      {"DT/", DT, [this](int v) { put_int(f, DT, 90 * 512 + v); }},
      {"BB/", BB, [this](int v) { put_int(f, BB, v + 100); }},
      {"N/", N, [this](int v) { put_int(f, N, v - 30); }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path("P.DAT"));
    open_p(c.keys);
    for (int v : {40, 3, 25, 60, 3, 11}) {
      CLEAR_RECORD(f);
      c.put(v);
      put_int(f, SQ, v);
      ASSERT_TRUE(APPEND_RECORD(f));
    }
    std::vector<int> got;
    for (int i = 1; i <= f.NUMRECL; ++i) {
      ASSERT_TRUE(GET_CASH(f, i));
      ASSERT_TRUE(GET_RECORD(f, i));
      got.push_back(static_cast<int>(get_int(f, SQ)));
    }
    EXPECT_EQ(got, (std::vector<int>{3, 3, 11, 25, 40, 60})) << c.keys;
    EXPECT_EQ(list()[0], 2) << c.keys;  // the tie: physical 2 before 5
    CLOSE_FILE(f);
  }
}

// A write that keeps every key where the caches have it stays at its place in each index,
// its other values written; one that changes a key moves.
TEST_F(Indexes, AWriteThatKeepsItsKeysKeepsItsPlacesAndStoresTheRest) {
  open_p("P3/", "P3/N/SQ/");
  INDEX by_sq;
  for (const auto& [n, name, sq] : std::vector<std::tuple<int, std::string, int>>{
           {1, "BORISOV", 3}, {2, "ANTONOV", 1}, {3, "VOLKOV", 2}, {4, "ANTONOV", 1}})
    add(n, name, "", sq);
  ASSERT_TRUE(SET_INDEX(f, by_sq, "SQ/", "Q"));
  USE_MAIN_INDEX(f);
  const std::vector<int> names = list();
  ASSERT_TRUE(GET_RECORD(f, 3));  // BORISOV, physical 1
  put_int(f, N, 77);
  ASSERT_TRUE(PUT_RECORD(f, 3));
  EXPECT_EQ(f.NOWrecL, 3);
  EXPECT_EQ(list(), names);
  ASSERT_TRUE(GET_CASH(f, 3));
  EXPECT_EQ(get_int(f, N), 77);
  USE_INDEX(f, by_sq);
  EXPECT_EQ(list(), (std::vector<int>{2, 4, 3, 1}));
  USE_MAIN_INDEX(f);
  ASSERT_TRUE(GET_RECORD(f, 3));
  put_int(f, SQ, 0);  // a key of the other index: it moves there, and only there
  ASSERT_TRUE(PUT_RECORD(f, 3));
  EXPECT_EQ(list(), names);
  USE_INDEX(f, by_sq);
  EXPECT_EQ(list(), (std::vector<int>{1, 2, 4, 3}));
  CLOSE_FILE(f);
  open_p("P3/", "P3/N/SQ/");
  ASSERT_TRUE(GET_RECORD(f, 3));
  EXPECT_EQ(get_int(f, N), 77) << "on the disk";
}

// The order an index is sorted in at open (resolved once for the sort) is the order of
// comparing its records one pair at a time: strings that differ in case, in Ё and Е, past
// their eighth letter, as prefixes of each other, with a 0 letter; negative numbers, reals,
// dates, bytes; descending keys; ties by physical number.
TEST_F(Indexes, AnIndexSortedAtOpenHoldsTheOrderOfComparingItsRecordsPairByPair) {
  const std::string_view pieces[] = {
      "ЕЛ"_cp, "ёл"_cp, "ЁЛ"_cp, "Ел"_cp, "АБВГДЕЖЗ"_cp, "ИК"_cp, "и"_cp, std::string_view("\0", 1),
      "",      "Я"_cp,  "a",     "A"};
  std::mt19937 rng(34);
  const auto text = [&](std::size_t most) {
    std::string t;
    for (int i = 0, n = static_cast<int>(rng() % 4); i < n; ++i)
      t += std::string(pieces[rng() % std::size(pieces)]);
    return t.substr(0, most);
  };
  open_p("N/", "F/P3/P6/N/SQ/RT/DT/BB/");
  for (int i = 0; i < 600; ++i) {
    CLEAR_RECORD(f);
    put_str(f, F, text(4));
    put_str(f, P3, text(20));
    put_str(f, P6, text(2));
    put_int(f, N, static_cast<long>(rng() % 7) - 3);
    put_int(f, SQ, static_cast<long>(rng() % 3));
    put_real(f, RT, (static_cast<int>(rng() % 9) - 4) / 8.0);
    put_int(f, DT, 90 * 512 + static_cast<int>(rng() % 4));
    put_int(f, BB, static_cast<long>(rng() % 3));
    ASSERT_TRUE(APPEND_RECORD(f));
  }
  CLOSE_FILE(f);
  for (const char* keys : {"P3/", "P3\\N/", "F/P6/P3/", "N\\RT/DT/", "BB/P3\\SQ/", "RT\\F/BB\\"}) {
    open_p(keys, "F/P3/P6/N/SQ/RT/DT/BB/");
    for (int i = 1; i < f.NUMRECL; ++i)
      ASSERT_EQ(compare_records(f, f.main_index, f.LISTMAP[i - 1], f.LISTMAP[i]), '<') << keys << " at " << i;
    CLOSE_FILE(f);
  }
}

}  // namespace
}  // namespace db::testing

namespace db::testing {
namespace {

TEST_F(DbTest, StarKeyListIsEveryVariableUpperCased) {
  write_file("A.DEF", def_bytes({{"K1", kTypeI, 2, 3}, {"K2", kTypeS, 4, 3}}));
  DBFILE a;
  ASSERT_TRUE(open(a, "A", TMM, "", "*"));
  for (const auto& [k1, k2] : std::vector<std::pair<int, std::string>>{{2, "b"}, {1, "z"}, {2, "a"}}) {
    CLEAR_RECORD(a);
    put_int(a, 1, k1);
    put_str(a, 2, k2);
    ASSERT_TRUE(APPEND_RECORD(a));
  }
  EXPECT_EQ(a.main_index.key_count, 2);
  EXPECT_EQ(std::vector<int>(a.LISTMAP, a.LISTMAP + 3), (std::vector<int>{2, 3, 1}));
  // Names are looked up exactly: a lower-case name upper-cased by "*" is not found.
  write_file("L.DEF", def_bytes({{"k1", kTypeI, 2, 3}}));
  DBFILE l;
  EXPECT_EQ(fatal_of([&] { open(l, "L", RW, "", "*"); }), "INVALID LIST OF INDEX VARIABLES :*");
}

}  // namespace
}  // namespace db::testing
