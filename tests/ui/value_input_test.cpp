// INPVAL and INPLITVAL over a file in memory, driven through the headless harness.
#include "ui/value_input.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "db/open.h"
#include "db/records.h"
#include "db/registry.h"
#include "platform/cp866.h"
#include "tests/db/db_fixture.h"
#include "tests/harness/harness.h"
#include "tests/ui/fatal_message.h"
#include "ui/toolkit.h"

namespace {

using platform::cp866_to_utf8;
using platform::utf8_to_cp866;

// Variables are numbered from 1 in the order of the vars list in the fixture, so the two must be
// changed together. Number 0 is no variable and serves as a bad one below.
enum Var { kN = 1, kR, kS, kD, kB, kH };
constexpr std::uint8_t kActive = 0x4E;
// 13 and 27 are the codes of Enter and Esc. 72 and 80 are the scan codes of Up and Down, which
// come back with extended set.
const ui::KeySet kKeys{13, 27, 72, 80};
const std::vector<platform::Tone> kBeep = {{1000, 100}, {734, 100}};

class ValueInput : public ::testing::Test {
 protected:
  ValueInput() {
    h.runtime().file_mode = 0x42;
    const std::vector<db::testing::VarSpec> vars = {
        {"N", db::kTypeI, 2, 6}, {"R", db::kTypeR, 6, 6, 2}, {"S", db::kTypeS, 11, 10},
        {"D", db::kTypeD, 2, 8}, {"B", db::kTypeB, 1, 3},    {"H", db::kTypeH, 2, 5},
    };
    const db::testing::Bytes def = db::testing::def_bytes(vars);
    const std::string path = (h.program_dir() / "VALS").string();
    std::ofstream(path + ".DEF", std::ios::binary)
        .write(reinterpret_cast<const char*>(def.data()), static_cast<std::streamsize>(def.size()));
    EXPECT_TRUE(db::OPEN_FILE(f_, {.def_path = path, .mode = db::MEM}));
    db::CLEAR_RECORD(f_);
    h.toolkit().CLEAR_ON_TYPE = true;  // as the program runs
    h.toolkit().STAY_IN_FIELD = true;
  }
  ~ValueInput() override { db::CLOSE_FILE(f_); }

  struct Result {
    bool taken;
    std::vector<std::uint8_t> bytes;
    std::uint16_t key;
    bool extended;
  };
  Result inpval(int variable, int decimals = 0, bool upcase = false, ui::KeySet keys = kKeys) {
    Result r{};
    // The 7 is the number that ends the message " ERROR IN INPVAL:7". The field starts at column
    // 20, row 10, and expect_at takes the row first.
    r.taken = ui::INPVAL({&f_, variable, decimals, upcase, kActive, 7, {}}, keys, 20, 10, r.bytes, r.key,
                         r.extended);
    return r;
  }
  // The bytes stored, as the caller of INPVAL does.
  void store(const Result& r, int variable) {
    // A failed ASSERT leaves just this helper, not the test that called it, but it does keep
    // PUT_VAR from reading an empty buffer.
    ASSERT_TRUE(r.taken);
    db::PUT_VAR(f_, variable, r.bytes.data());
  }
  int beeps() {
    int n = 0;
    for (const auto& p : h.speaker().played) n += p.tones == kBeep;
    return n;
  }

  harness::Harness h;
  platform::Installing<db::Registry> registry_;
  db::DBFILE f_;
};

TEST_F(ValueInput, ARealThatDoesNotFitIsRefusedAndEditedAgainFromTheStoredValue) {
  db::put_real(f_, kR, 12.5);
  // With 6 columns and 2 decimals the value must stay below 10^(6 - 2 - 1) = 1000, so 1000 is
  // refused and 999.99 is taken.
  h.script()
      .expect_at(10, 20, "12.50 ")
      .type("1000")
      .press("Enter")
      .expect_at(10, 20, "12.50 ")  // the typed text is dropped
      .type("999.99")
      .press("Enter");
  const Result r = inpval(kR, 2);
  EXPECT_EQ(beeps(), 1);
  store(r, kR);
  EXPECT_NEAR(db::get_real(f_, kR), 999.99, 1e-6);
  EXPECT_EQ(r.key, 13);
}

TEST_F(ValueInput, NegativeRealsKeepAColumnForTheSign) {
  // "-100.00" would need 7 columns and the field has 6, while "-99.99" fills it exactly.
  h.script().type("-100").press("Enter").type("-99.99").press("Enter");
  store(inpval(kR, 2), kR);
  EXPECT_EQ(beeps(), 1);
  EXPECT_NEAR(db::get_real(f_, kR), -99.99, 1e-9);
}

TEST_F(ValueInput, AnUnchangedFieldGivesNoValueAndTheCellsComeBack) {
  db::put_int(f_, kN, 42);
  // A cell with its own character and colour lies under the field, so the checks at the end can
  // see that INPVAL put it back.
  h.screen().put_cell(20, 10, 'x', 0x17);
  // Right moves the cursor but edits nothing, so the field still counts as unchanged when Down
  // leaves it.
  h.script().expect_at(10, 20, "42    ").press("Right").press("Down");
  const Result r = inpval(kN);
  EXPECT_FALSE(r.taken);
  EXPECT_EQ(r.key, 80);
  EXPECT_TRUE(r.extended);
  EXPECT_EQ(h.screen().char_at(20, 10), 'x');
  EXPECT_EQ(h.screen().attr_at(20, 10), 0x17);
}

TEST_F(ValueInput, IntegersAndBytesMustFitTheirType) {
  // 40000 is above 32767 and "1-2" is no number, which makes two beeps before -123 is taken. The
  // sounds add up over the test, so 256 in the byte field brings the count to 3.
  h.script().type("40000").press("Enter").type("1-2").press("Enter").type("-123").press("Enter");
  store(inpval(kN), kN);
  EXPECT_EQ(db::get_int(f_, kN), -123);
  EXPECT_EQ(beeps(), 2);
  h.script().type("256").press("Enter").type("255").press("Enter");
  store(inpval(kB), kB);
  EXPECT_EQ(db::get_int(f_, kB), 255);
  EXPECT_EQ(beeps(), 3);
  h.script().press("Ctrl-Backspace").press("Enter");  // emptied: 0
  store(inpval(kN), kN);
  EXPECT_EQ(db::get_int(f_, kN), 0);
}

TEST_F(ValueInput, ADateFieldTakesAFourDigitYear) {
  h.script().type("1.2.2028").press("Enter").type("1.2.1995").press("Enter");
  store(inpval(kD), kD);
  EXPECT_EQ(beeps(), 1) << "2028 does not fit the packed date";
  EXPECT_EQ(db::get_int(f_, kD), 95 * 512 + 2 * 32 + 1);
  EXPECT_EQ(cp866_to_utf8(db::VAR_TEXT(f_, kD)), " 1.02.95");
}

TEST_F(ValueInput, TypingThroughTheFieldAdvancesWhenStayInFieldIsOff) {
  // The third digit fills the 3 columns of B and ends the input without Enter. The key reported is
  // 77, extended, as if Right had been pressed.
  h.toolkit().STAY_IN_FIELD = false;
  h.script().type("123");
  const Result r = inpval(kB);
  EXPECT_EQ(r.key, 77);
  EXPECT_TRUE(r.extended);
  store(r, kB);
  EXPECT_EQ(db::get_int(f_, kB), 123);
}

TEST_F(ValueInput, StringsAreUpperCasedWhenTheFieldAsks) {
  h.script().type("Иванов").press("Enter");
  store(inpval(kS, 0, true), kS);
  EXPECT_EQ(cp866_to_utf8(db::get_str(f_, kS)), "ИВАНОВ    ");
}

TEST_F(ValueInput, ARefusedValueAtTheTimeOutIsDroppedWithKeyZero) {
  // The clock runs out at the third key wait, after "1-" was typed.
  int polls = 0;
  // "1" and "-" use up the first two waits. At the third the text "1-" is refused with a beep, and
  // instead of another round of editing the call ends with nothing taken.
  h.toolkit().time_over = [&] { return ++polls == 3; };
  db::put_int(f_, kN, 5);
  h.script().type("1-");
  const Result r = inpval(kN, 0, false, {13, 27, 0});
  EXPECT_FALSE(r.taken);
  EXPECT_EQ(r.key, 0);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(db::get_int(f_, kN), 5);
}

TEST_F(ValueInput, FieldsOfOtherTypesAndBadVariablesAreFatal) {
  h.script().press("Enter");
  EXPECT_EQ(uitest::fatal_message([&] { inpval(99); }), " ERROR IN INPVAL:7");
  // An H variable can be passed over; a change is fatal.
  h.script().press("Down");
  EXPECT_FALSE(inpval(kH).taken);
  // The first two keys empty the field and leave it, which makes a change that H cannot take. The
  // last Enter is there for the fatal message, as in the calls that fail before any editing.
  h.script().press("Ctrl-Backspace").press("Enter").press("Enter");
  EXPECT_EQ(uitest::fatal_message([&] { inpval(kH); }), " ERROR IN INPVAL:7");
  h.script().press("Enter");
  EXPECT_EQ(uitest::fatal_message([&] {
              std::uint16_t key = 0;
              ui::INPLITVAL(f_, 0, kActive, kKeys, key);
            }),
            "INPLITVAL: ILLEGAL ILIT");
}

TEST_F(ValueInput, InplitvalEditsAtTheCursor) {
  // INPLITVAL is given no position and takes the cursor's. gotoxy is column then row, the reverse
  // of expect_at.
  h.screen().gotoxy(5, 3);
  db::put_str(f_, kS, utf8_to_cp866("abc"));
  h.script().expect_at(3, 5, "abc       ").press("Enter");
  std::uint16_t key = 0;
  ui::INPLITVAL(f_, kS, 0x70, kKeys, key);
  EXPECT_EQ(key, 13);
  EXPECT_EQ(db::get_str(f_, kS), "abc");
  // The field stays on the screen in its colour, whereas INPVAL restores the cells it covered.
  EXPECT_EQ(h.screen().attr_at(5, 3), 0x70);
}

TEST_F(ValueInput, InplitvalRefusesAnEmptyNumberAndKeepsARealAsTyped) {
  h.screen().gotoxy(1, 1);
  // Enter on the empty field is refused, though a form would take it as 0. The value then keeps
  // its third decimal although R has two.
  h.script().press("Enter").type("2.346").press("Enter");
  std::uint16_t key = 0;
  ui::INPLITVAL(f_, kR, 0x70, kKeys, key);
  EXPECT_EQ(beeps(), 1) << "an empty real";
  EXPECT_NEAR(db::get_real(f_, kR), 2.346, 1e-9);
  h.script().press("Enter").type("17").press("Enter");
  ui::INPLITVAL(f_, kN, 0x70, kKeys, key);
  EXPECT_EQ(beeps(), 2) << "an empty integer";
  EXPECT_EQ(db::get_int(f_, kN), 17);
}

TEST_F(ValueInput, InplitvalStoresNoByte) {
  h.screen().gotoxy(1, 1);
  h.script().type("9").press("Enter");
  std::uint16_t key = 0;
  ui::INPLITVAL(f_, kB, 0x70, kKeys, key);
  EXPECT_EQ(db::get_int(f_, kB), 0);
}

}  // namespace
