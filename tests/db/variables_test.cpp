// A record buffer's variables: display texts and the typed handles resolved by name.
#include <gtest/gtest.h>

#include "db/variables.h"
#include "db_fixture.h"
#include "platform/cp866.h"

namespace db::testing {
namespace {

// One variable of each type the handles take, and a numbered run N1..N3.
const std::vector<VarSpec> kVars = {{"I", kTypeI, 2, 5}, {"R", kTypeR, 6, 7, 2}, {"B", kTypeB, 1, 3},
                                    {"D", kTypeD, 2, 8}, {"S", kTypeS, 6, 5},    {"C", kTypeC, 2, 3},
                                    {"H", kTypeH, 2, 5}, {"N1", kTypeB, 1, 3},   {"N2", kTypeB, 1, 3},
                                    {"N3", kTypeB, 1, 3}};

class Variables : public DbTest {
 protected:
  Variables() {
    write_file("V.DEF", def_bytes(kVars));
    EXPECT_TRUE(open(v, "V", MEM, "", ""));
  }
  DBFILE v;
};

TEST_F(Variables, VarTextFormsEachType) {
  put_int(v, 1, -12);
  put_real(v, 2, 3.14159);
  put_int(v, 3, 7);
  // A date packs year * 512 + month * 32 + day: 48640 + 96 + 5 = 48741 is 5 March 95, shown with a
  // blank before the one-digit day.
  put_int(v, 4, 95 * 512 + 3 * 32 + 5);
  put_str(v, 5, "ab");
  // Numbers are padded on the right to the display width of the descriptor, here 5. The string in
  // variable 5 comes back without padding, though its capacity is 5.
  EXPECT_EQ(VAR_TEXT(v, 1), "-12  ");
  EXPECT_EQ(VAR_TEXT(v, 2), "3.14   ");
  EXPECT_EQ(VAR_TEXT(v, 3), "7  ");
  EXPECT_EQ(VAR_TEXT(v, 4), " 5.03.95");
  EXPECT_EQ(VAR_TEXT(v, 5), "ab");
  // After the clear, zero numbers show as blanks of the full width, not as "0".
  CLEAR_RECORD(v);
  put_real(v, 2, 0.004);  // below half of the last decimal: nothing shown
  EXPECT_EQ(VAR_TEXT(v, 1), "     ");
  EXPECT_EQ(VAR_TEXT(v, 2), "       ");
  EXPECT_EQ(VAR_TEXT(v, 3), "   ");
  // Exactly half of the last decimal already counts: it rounds up to 0.01 and is shown.
  put_real(v, 2, 0.005);
  EXPECT_EQ(VAR_TEXT(v, 2), "0.01   ");
}

TEST_F(Variables, HandlesReadAndWriteTheirVariablesInTheRecordsOwnForm) {
  // IntVar takes four storage types, I, B, C and H, so one handle class is tried on each of them.
  const IntVar i(v, "I"), b(v, "B"), c(v, "C"), h(v, "H");
  const RealVar r(v, "R");
  const DateVar d(v, "D");
  const TextVar s(v, "S");
  // The array counts from 0 but the names from 1: n[0] is N1 and n[2] is N3.
  const auto n = numbered_vars<IntVar, 3>(v, "N");
  EXPECT_EQ(i.number(), 1);
  EXPECT_EQ(s.number(), 5);
  EXPECT_EQ(n[2].number(), 10);
  i.put(v, -12);
  b.put(v, 200);
  c.put(v, 32760);
  h.put(v, 65535);
  r.put(v, 2.5);
  d.put(v, 95 * 512 + 3 * 32 + 5);
  s.put(v, "abcdefgh");  // cut to the capacity of 5
  n[1].put(v, 9);
  EXPECT_EQ(i.get(v), -12);
  EXPECT_EQ(b.get(v), 200);
  EXPECT_EQ(c.get(v), 32760);
  EXPECT_EQ(h.get(v), 65535);
  EXPECT_EQ(r.get(v), 2.5);
  EXPECT_EQ(d.get(v), 95 * 512 + 3 * 32 + 5);
  EXPECT_EQ(s.get(v), "abcde");
  EXPECT_EQ(n[1].get(v), 9);
  // N1 was never written, so its 0 shows that the put to its neighbour N2 stayed within its own
  // byte.
  EXPECT_EQ(n[0].get(v), 0);
  EXPECT_EQ(d.text(v), " 5.03.95");
  // The bytes as the record holds them: I little-endian, then the real 2.5 = 1.25 * 2^1.
  EXPECT_EQ(v.record()[1], 0xF4);
  EXPECT_EQ(v.record()[2], 0xFF);
  EXPECT_EQ(v.record()[3], 0x82);
}

TEST_F(Variables, AMissingNameOrAnotherTypeIsFatalAndNamed) {
  const struct {
    // The lookup is kept as a callable so that it fails inside fatal_of, not while the table is
    // being built.
    std::function<void()> resolve;
    std::string message;
  } cases[] = {
      {[&] { IntVar(v, "NONE"); }, "VARIABLE NONE NOT FOUND IN " + path("V")},
      {[&] { IntVar(v, "i"); }, "VARIABLE i NOT FOUND IN " + path("V")},  // names are exact
      {[&] { TextVar(v, "I"); }, "VARIABLE I MUST BE OF TYPE S IN " + path("V")},
      {[&] { IntVar(v, "S"); }, "VARIABLE S MUST BE OF TYPE IBCH IN " + path("V")},
      {[&] { RealVar(v, "D"); }, "VARIABLE D MUST BE OF TYPE R IN " + path("V")},
      {[&] { DateVar(v, "I"); }, "VARIABLE I MUST BE OF TYPE D IN " + path("V")},
      {[&] { numbered_vars<IntVar, 4>(v, "N"); }, "VARIABLE N4 NOT FOUND IN " + path("V")},
  };
  for (const auto& c : cases) EXPECT_EQ(fatal_of(c.resolve), c.message);
}

}  // namespace
}  // namespace db::testing
