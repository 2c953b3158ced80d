// Long random runs of appends, writes with key changes, deletes, index switches, filters on
// and off, and master changes (moves, deletes, index switches) checked after every step
// against a plain model: each index is the live records sorted by its keys with the
// physical-number tie-break (codes by their master's place in its order), a filter is a
// stable partition, new records take the lowest free number.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "db/cache.h"
#include "db/codifier.h"
#include "db/filter.h"
#include "db/index.h"
#include "db/search.h"
#include "db_fixture.h"

namespace db::testing {
namespace {

// Slave: NM S(10) by reference, AG I, SC R, BT B, DT D, CD C (-> master), FL S(3) inline.
const std::vector<VarSpec> kSlave = {{"NM", kTypeS, 11, 10}, {"AG", kTypeI, 2, 4}, {"SC", kTypeR, 6, 6, 2},
                                     {"BT", kTypeB, 1, 3},   {"DT", kTypeD, 2, 8}, {"CD", kTypeC, 2, 3},
                                     {"FL", kTypeS, 4, 3}};
// These are the 1-based places of the variables in kSlave, passed as variable numbers to put_int,
// get_str and the like, so both lists must change together.
enum { NM = 1, AG, SC, BT, DT, CD, FL };
// Master: MK S(6) inline, MV I.
const std::vector<VarSpec> kMaster = {{"MK", kTypeS, 7, 6}, {"MV", kTypeI, 2, 4}};

// The model's copy of one slave record. cd holds the physical number of a master record, not its
// place in the master's order, and 0 means no code.
struct Rec {
  std::string nm;  // as written
  int ag = 0;
  double sc = 0;
  int bt = 0, dt = 0, cd = 0;
  std::string fl;  // as written, at most 3
};
struct MRec {
  std::string mk;
  int mv = 0;
};

struct Key {
  int var;
  bool desc;
};
// Entry i spells out kSlaveLists[i]: a slash after a name is an ascending key, a backslash a
// descending one, so "AG\\NM/" is {AG, true}, {NM, false}. Entry 0 is the main index and the other
// five are sx[0] to sx[4]; the two tables must stay in step.
const std::vector<std::vector<Key>> kSlaveKeys = {{{NM, false}, {AG, false}}, {{AG, true}, {NM, false}},
                                                  {{CD, false}, {NM, false}}, {{BT, false}, {SC, true}},
                                                  {{DT, false}, {FL, false}}, {{FL, true}, {CD, false}}};
const char* const kSlaveLists[] = {"NM/AG/", "AG\\NM/", "CD/NM/", "BT/SC\\", "DT/FL/", "FL\\CD/"};
// Entry 0 is the main index MK/ and entry 1 is mx, MV\MK/, as open_files installs them.
const std::vector<std::vector<Key>> kMasterKeys = {{{1, false}}, {{2, true}, {1, false}}};

// Strips spaces and zero bytes from both ends. The explicit length 2 is needed because a plain
// literal would end at its zero byte.
std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(std::string(" \0", 2));
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(std::string(" \0", 2)) - b + 1);
}
// Fills with spaces or cuts to exactly n bytes, so "AB" at width 3 becomes "AB ".
std::string padded(const std::string& s, std::size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

// Alphabetical order of the model's bytes, independent of the engine: each letter as its
// capital, ё as Е; texts that read alike go by their bytes; a prefix first.
int alphabetical(const std::string& a, const std::string& b) {
  const auto letter = [](char c) -> unsigned char {
    switch (static_cast<unsigned char>(c)) {
      case 'a': return 'A';
      case 'z': return 'Z';
      case 0xA0: return 0x80;  // а
      case 0xAF: return 0x8F;  // п
      case 0xE0: return 0x90;  // р
      case 0xEF: return 0x9F;  // я
      case 0xF1: return 0x85;  // ё
      default: return static_cast<unsigned char>(c);
    }
  };
  std::vector<unsigned char> x, y;
  for (char c : a) x.push_back(letter(c));
  for (char c : b) y.push_back(letter(c));
  if (x != y) return x < y ? -1 : 1;
  const std::vector<unsigned char> ra(a.begin(), a.end()), rb(b.begin(), b.end());
  return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

class Model : public DbTest {
 public:
  Model() {
    write_file("S.DEF", def_bytes(kSlave));
    write_file("M.DEF", def_bytes(kMaster));
  }

  // The master is opened and tied to CD by PRESET_COD before the slave is opened. The extra
  // indexes are installed next, and both files then go back to their main index so that m_index
  // and s_index can start at 0.
  void open_files() {
    ASSERT_TRUE(open(m, "M", RW, "", "-MK/", 0, 3));
    ASSERT_TRUE(SET_INDEX(m, mx, "MV\\MK/", "V"));
    USE_MAIN_INDEX(m);
    m_index = 0;
    ASSERT_TRUE(PRESET_COD("CD", m, from_disk, rule));
    ASSERT_TRUE(open(s, "S", RW, "NM/", std::string("-") + kSlaveLists[0], 0, 4));
    for (int i = 1; i < 6; ++i) ASSERT_TRUE(SET_INDEX(s, sx[i - 1], kSlaveLists[i], std::to_string(i)));
    USE_MAIN_INDEX(s);
    s_index = 0;
  }

  // The master's full current order, and each live master number's place in it.
  std::vector<int> master_order() const {
    std::vector<int> v;
    for (const auto& [h, r] : mrecs) v.push_back(h);
    const auto& keys = kMasterKeys[m_index];
    std::sort(v.begin(), v.end(), [&](int a, int b) {
      for (const Key& k : keys) {
        const MRec &x = mrecs.at(a), &y = mrecs.at(b);
        int c = k.var == 1 ? alphabetical(padded(x.mk, 6), padded(y.mk, 6)) : (x.mv < y.mv ? -1 : x.mv > y.mv);
        c = c < 0 ? -1 : c > 0;
        if (k.desc) c = -c;
        if (c) return c < 0;
      }
      return a < b;
    });
    return v;
  }
  std::map<int, int> master_places() const {
    std::map<int, int> p;
    const auto order = master_order();
    for (std::size_t i = 0; i < order.size(); ++i) p[order[i]] = static_cast<int>(i) + 1;
    return p;
  }
  int compare_slave(const Rec& x, const Rec& y, int var, const std::map<int, int>& places) const {
    const auto sign = [](auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); };
    switch (var) {
      case NM: {
        return alphabetical(trimmed(x.nm), trimmed(y.nm));
      }
      case AG: return sign(x.ag, y.ag);
      case SC: return sign(x.sc, y.sc);
      case BT: return sign(x.bt, y.bt);
      case DT: return sign(x.dt, y.dt);
      case CD: {
        if (x.cd == y.cd) return 0;
        const auto px = places.count(x.cd) ? places.at(x.cd) : 0,
                   py = places.count(y.cd) ? places.at(y.cd) : 0;
        return sign(px, py);
      }
      default: return alphabetical(padded(x.fl, 3), padded(y.fl, 3));
    }
  }
  bool satisfies(const Rec& r) const { return filter_on && r.ag % filter_mod == filter_rest; }
  std::vector<int> slave_order(int index, bool partitioned) const {
    const auto places = master_places();
    std::vector<int> v;
    for (const auto& [h, r] : recs) v.push_back(h);
    std::sort(v.begin(), v.end(), [&](int a, int b) {
      for (const Key& k : kSlaveKeys[index]) {
        int c = compare_slave(recs.at(a), recs.at(b), k.var, places);
        if (k.desc) c = -c;
        if (c) return c < 0;
      }
      return a < b;
    });
    if (partitioned && filter_on)
      std::stable_partition(v.begin(), v.end(), [&](int h) { return satisfies(recs.at(h)); });
    return v;
  }
  INDEX& slave_index(int i) { return i == 0 ? s.main_index : sx[i - 1]; }

  template <class M>
  static int lowest_free_of(const M& live) {
    // With 1, 2 and 4 live this gives 3; with nothing live it gives 1.
    int h = 1;
    while (live.count(h)) ++h;
    return h;
  }

  // Reads the engine's lists first and the records last, because reading them overwrites the
  // buffer that the current-record check needs.
  void check(const std::string& step) {
    SCOPED_TRACE(step);
    // Every slave index, partitioned while the filter is on; the saved maps unpartitioned.
    for (int i = 0; i < 6; ++i) {
      INDEX& x = slave_index(i);
      ASSERT_EQ(std::vector<int>(x.positions(), x.positions() + s.NUMRECL), slave_order(i, true))
          << "index " << i;
      if (filter_on) {
        const auto* saved = reinterpret_cast<const std::uint16_t*>(x.saved_map.data());
        ASSERT_EQ(std::vector<int>(saved, saved + s.NUMRECL), slave_order(i, false)) << "saved map " << i;
      }
    }
    ASSERT_EQ(s.NUMRECL, recs.size());
    // Compares pointers, not contents: LISTMAP must be the current index's own list.
    ASSERT_EQ(s.LISTMAP, slave_index(s_index).positions());
    int count = 0;
    // satisfies is false for every record while the filter is off, so count is then 0 and the
    // record count is expected instead.
    for (const auto& [h, r] : recs) count += satisfies(r);
    ASSERT_EQ(s.filter_on, filter_on);
    ASSERT_EQ(s.filtered_count(), filter_on ? count : static_cast<int>(recs.size()));
    // The free tail: every number not in use, ascending.
    std::vector<int> tail, want;
    for (int p = s.NUMRECL + 1; p <= s.CAPACITY; ++p) tail.push_back(s.LISTMAP[p - 1]);
    for (int h = 1; h <= s.CAPACITY; ++h)
      if (!recs.count(h)) want.push_back(h);
    ASSERT_EQ(tail, want);
    ASSERT_GE(s.NRL, recs.empty() ? 0u : static_cast<std::uint32_t>(recs.rbegin()->first));
    // The current record.
    ASSERT_LE(s.NOWrecL, s.NUMRECL);
    // After a filter drops the current record, HREC and NOWrecL speak of different records, so the
    // comparison is skipped until buffer_is_current is set again.
    if (s.NOWrecL && buffer_is_current) {
      ASSERT_EQ(s.HREC, s.LISTMAP[s.NOWrecL - 1]);
    }
    // The master: its order and CMAP.
    const auto order = master_order();
    ASSERT_EQ(std::vector<int>(m.LISTMAP, m.LISTMAP + m.NUMRECL), order);
    // Starts at 0 because code 0 must map to place 0, like the number of any record that is not
    // live.
    for (int h = 0; h <= m.CAPACITY; ++h) {
      const auto it = std::find(order.begin(), order.end(), h);
      ASSERT_EQ(m.cmap_at(h), it == order.end() ? 0 : it - order.begin() + 1) << "CMAP " << h;
    }
    // Contents: the disk and the caches agree with the model.
    const Bytes buffer(s.record(), s.record() + s.RECLEN);
    // read_physical works in the same buffer, so the buffer and HREC are put back after the loop;
    // otherwise the check itself would change what the next step starts from.
    const std::uint32_t hrec = s.HREC;
    for (const auto& [h, r] : recs) {
      ASSERT_TRUE(read_physical(s, h));
      ASSERT_EQ(s.record()[0], 0);
      ASSERT_EQ(get_str(s, NM), r.nm);
      ASSERT_EQ(get_int(s, AG), r.ag);
      // Exact equality holds because random_rec makes only multiples of 0.25, which binary reals
      // store without rounding.
      ASSERT_EQ(get_real(s, SC), r.sc);
      ASSERT_EQ(get_int(s, CD), r.cd) << "record " << h;
      ASSERT_EQ(CASHVAL_TEXT(s, 1, h), trimmed(r.nm));
    }
    std::copy(buffer.begin(), buffer.end(), s.record());
    s.HREC = hrec;
  }

  // Gives 0 to 10 bytes, which fits NM. Spaces may fall at either end, so the stored text and its
  // trimmed key can differ.
  std::string random_name() {
    static const char kBytes[] = {' ',    'A',    'B',    'a',    'z',    '0',    '\x80',
                                  '\x8F', '\x9F', '\xA0', '\xAF', '\xE0', '\xEF', '\xF1'};
    std::string n;
    const int len = static_cast<int>(rng() % 11);
    for (int i = 0; i < len; ++i) n.push_back(kBytes[rng() % sizeof kBytes]);
    return n;
  }
  // The ranges are narrow, so equal keys are common and the tie-break is exercised.
  Rec random_rec() {
    Rec r;
    r.nm = random_name();
    r.ag = static_cast<int>(rng() % 21) - 10;
    r.sc = static_cast<int>(rng() % 9) * 0.25;
    r.bt = static_cast<int>(rng() % 4);
    r.dt = static_cast<int>(rng() % 5) * 300;
    r.fl = random_name().substr(0, 3);
    // A code from the master's list (0: none), as the application sets it.
    const int at = m.NUMRECL ? static_cast<int>(rng() % (m.NUMRECL + 1)) : 0;
    r.cd = at ? master_order()[at - 1] : 0;
    return r;
  }
  // Needs m_index to match the master's current index, since the place written to NOWrecL is taken
  // from master_order. It leaves the master's NOWrecL changed without reading a master record.
  void to_buffer(const Rec& r) {
    put_str(s, NM, r.nm);
    put_int(s, AG, r.ag);
    put_real(s, SC, r.sc);
    put_int(s, BT, r.bt);
    put_int(s, DT, r.dt);
    put_str(s, FL, r.fl);
    // The application points the master at the record, then copies its number.
    m.NOWrecL = static_cast<std::uint16_t>(r.cd ? position_in(master_order(), r.cd) : 0);
    ASSERT_TRUE(SET_CC(s));
    ASSERT_EQ(get_int(s, CD), r.cd);
  }
  // Goes through LISTMAP and not HREC, which may still name a record the filter has dropped.
  std::uint16_t current_h() const { return s.NOWrecL ? s.LISTMAP[s.NOWrecL - 1] : 0; }
  int position_in(const std::vector<int>& list, int h) const {
    const auto it = std::find(list.begin(), list.end(), h);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin()) + 1;
  }

  void master_step(int op) {
    // An empty master always gets an append, so the branches below can take a remainder by
    // NUMRECL.
    if (op == 0 || mrecs.empty()) {
      if (mrecs.size() >= 12) return;
      MRec r{random_name().substr(0, 6), static_cast<int>(rng() % 5)};
      CLEAR_RECORD(m);
      put_str(m, 1, r.mk);
      put_int(m, 2, r.mv);
      ASSERT_TRUE(APPEND_RECORD(m));
      ASSERT_EQ(static_cast<int>(m.HREC), lowest_free_of(mrecs));
      mrecs[static_cast<int>(m.HREC)] = r;
    } else if (op == 1) {
      const int p = static_cast<int>(rng() % m.NUMRECL) + 1;
      ASSERT_TRUE(GET_RECORD(m, p));
      MRec r{random_name().substr(0, 6), static_cast<int>(rng() % 5)};
      put_str(m, 1, r.mk);
      put_int(m, 2, r.mv);
      ASSERT_TRUE(PUTC_RECORD(m));
      mrecs[static_cast<int>(m.HREC)] = r;
    } else if (op == 2) {
      const int p = static_cast<int>(rng() % m.NUMRECL) + 1;
      const int h = m.LISTMAP[p - 1];
      ASSERT_TRUE(DELETE_RECORD(m, p));
      mrecs.erase(h);
      // Repeats in the model what the rule does to slaves of the deleted master record: they are
      // erased or their code becomes 0. erase returns the next iterator, so that branch must not
      // advance it.
      for (auto it = recs.begin(); it != recs.end();) {
        if (it->second.cd != h) {
          ++it;
        } else if (rule == kDeleteSlaves) {
          it = recs.erase(it);
        } else {
          it->second.cd = 0;
          ++it;
        }
      }
    } else {
      m_index = 1 - m_index;
      if (m_index)
        USE_INDEX(m, mx);
      else
        USE_MAIN_INDEX(m);
    }
  }

  void slave_step(int op) {
    // An append at the 60-record cap does nothing, so the flag keeps its value then.
    if (op < 8 && !(recs.size() >= 60 && (op < 3 || recs.empty()))) buffer_is_current = true;
    if (op < 3 || recs.empty()) {  // append
      if (recs.size() >= 60) return;
      const Rec r = random_rec();
      CLEAR_RECORD(s);
      to_buffer(r);
      ASSERT_TRUE(APPEND_RECORD(s));
      const int h = lowest_free_of(recs);
      ASSERT_EQ(static_cast<int>(s.HREC), h);
      recs[h] = r;
      ASSERT_EQ(s.NOWrecL, position_in(slave_order(s_index, true), h));
    } else if (op < 6) {  // rewrite, keys changed or not
      const int p = static_cast<int>(rng() % s.NUMRECL) + 1;
      ASSERT_TRUE(GET_RECORD(s, p));
      const int h = static_cast<int>(s.HREC);
      // About one rewrite in four puts back the same values, so the record must keep its place.
      Rec r = rng() % 4 ? random_rec() : recs[h];
      to_buffer(r);
      ASSERT_TRUE(PUTC_RECORD(s));
      recs[h] = r;
      ASSERT_EQ(s.NOWrecL, position_in(slave_order(s_index, true), h));
      ASSERT_EQ(static_cast<int>(s.HREC), h);
    } else if (op < 8) {  // delete
      const int p = static_cast<int>(rng() % s.NUMRECL) + 1;
      const int before = s.NOWrecL;
      // The physical number must be read from LISTMAP before DELETE_RECORD shifts the list.
      recs.erase(s.LISTMAP[p - 1]);
      ASSERT_TRUE(DELETE_RECORD(s, p));
      // The current position keeps its number, whichever record was deleted, unless the list is
      // now shorter: 5 with 4 records left becomes 4.
      ASSERT_EQ(s.NOWrecL, std::min<int>(before, static_cast<int>(recs.size())));
      ASSERT_EQ(s.HREC, s.NOWrecL ? s.LISTMAP[s.NOWrecL - 1] : 0u);
    } else if (op == 8) {  // another index
      const int was = current_h();
      s_index = static_cast<int>(rng() % 6);
      if (s_index)
        USE_INDEX(s, sx[s_index - 1]);
      else
        USE_MAIN_INDEX(s);
      ASSERT_EQ(s.NOWrecL, was ? position_in(slave_order(s_index, true), was) : 0);
    } else {  // filter on or off
      const int was = current_h();
      if (filter_on && rng() % 2) {
        filter_on = false;
        ASSERT_TRUE(reset_filter(s));
        ASSERT_EQ(s.NOWrecL, was ? position_in(slave_order(s_index, true), was) : 0);
      } else {
        filter_on = true;
        filter_mod = static_cast<int>(rng() % 3) + 2;
        filter_rest = static_cast<int>(rng() % filter_mod);
        // Copied into the predicate by value, so an installed filter keeps its own numbers when
        // the fields take new ones.
        const int mod = filter_mod, rest = filter_rest;
        ASSERT_TRUE(set_filter(
            s, [this, mod, rest] { return get_int(s, AG) % mod == rest; }, rng() % 2));
        int count = 0;
        for (const auto& [h, r] : recs) count += satisfies(r);
        const bool keeps = was && satisfies(recs[was]);
        ASSERT_EQ(s.NOWrecL, !was ? 0 : keeps ? position_in(slave_order(s_index, true), was) : count);
        // A current record filtered out leaves NOWrecL on the last satisfying one, the buffer
        // (and HREC) on the record it was.
        if (was && !keeps && count) buffer_is_current = false;
      }
    }
  }

  void run(unsigned seed, int steps) {
    rng.seed(seed);
    open_files();
    for (int i = 0; i < 4; ++i) master_step(0);
    for (int step = 0; step < steps; ++step) {
      const int what = static_cast<int>(rng() % 14);
      const std::string name =
          "seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " + std::to_string(what);
      if (what < 10)
        slave_step(what);
      else
        master_step(what - 10);
      // A failed ASSERT returns only from the helper it stands in, so the run has to ask before it
      // goes on.
      if (HasFatalFailure()) return;
      check(name);
      if (HasFatalFailure()) return;
    }
    // Reopened, every index is built again from the .DAT: the same orders.
    filter_on = false;
    CLOSE_FILE(s);
    CLOSE_FILE(m);
    mrecs_order_index_reset();
    open_files();
    check("reopened, seed " + std::to_string(seed));
  }
  void mrecs_order_index_reset() { m_index = 0; }

  std::mt19937 rng;
  // from_disk and rule are handed to PRESET_COD by open_files, so a test sets them before run.
  bool from_disk = false;
  std::uint8_t rule = kClearCodes;
  DBFILE m, s;
  INDEX mx;
  INDEX sx[5];
  int m_index = 0, s_index = 0;
  std::map<int, Rec> recs;
  std::map<int, MRec> mrecs;
  bool filter_on = false;
  bool buffer_is_current = true;
  int filter_mod = 2, filter_rest = 0;
};

TEST_F(Model, RandomRunsWithCodesClearedAgreeWithTheModel) {
  rule = kClearCodes;
  // random_seed is 0 unless googletest shuffles the tests, so a plain run repeats the same steps.
  run(::testing::UnitTest::GetInstance()->random_seed() + 1, 700);
}

TEST_F(Model, RandomRunsWithSlavesDeletedAgreeWithTheModel) {
  rule = kDeleteSlaves;
  from_disk = true;
  run(::testing::UnitTest::GetInstance()->random_seed() + 2, 700);
}

}  // namespace
}  // namespace db::testing
