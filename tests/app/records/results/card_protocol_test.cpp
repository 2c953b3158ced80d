// A test's protocol and the card that annuls its result or replaces it by hand, in the whole
// program: the protocol goes only with the store of the card that holds the change; a card
// left without storing, reloaded, or turned to the next student keeps it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/dates.h"
#include "tests/app/program_data_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace data = app_test::records_data;
using harness::ScriptedConsole;
using app_test::SlotSpec;

std::string cp(const char* utf8) { return platform::utf8_to_cp866(utf8); }

const std::uint16_t kTestDay = support::PACK_DATE(29, 12, 25);
constexpr char kOldProtocol[] = "old test of ИВАНОВ";

// ИВАНОВ with 100 % on "Реки" (one typed question, "Лена") and its protocol; ПЕТРОВ after
// him with no result.
class CardProtocol : public app_test::ProgramDataTest {
 protected:
  CardProtocol() {
    with_databases([&](app::Databases& d) {
      topic_ = data::add_river_topic(d, h.data_dir());
      const int subject = data::add_subject(d, {"География", {{topic_}}});
      student_ = data::add_student(d, {"ИВАНОВ", "Иван", "", subject, {{topic_, 100, kTestDay}}});
      data::add_student(d, {"ПЕТРОВ", "Пётр", "", subject});
    });
    char name[32];
    std::snprintf(name, sizeof name, "%04d-%02d.PRT", student_, topic_);
    protocol_ = h.data_dir() / name;
    std::ofstream(protocol_, std::ios::binary) << cp(kOldProtocol) << "\r\n";
  }

  // The manager opens ИВАНОВ's card on its topics; `keys` leave the card; the program ends.
  void run_card(const std::function<void(ScriptedConsole&)>& keys) {
    ScriptedConsole& s = h.script();
    s.press("Down").press("Down").press("Down").press("Enter");
    s.expect("С п и с о к   с т у д е н т о в").press("Enter");
    s.expect("Р Е Д А К Т И Р О В А Н И Е").expect("ИВАНОВ").press("Tab").press("Tab");
    keys(s);
    s.expect("С п и с о к   с т у д е н т о в").press("Esc");
    s.press("Esc").expect("Подтвердите выход").press("Enter");
    run(args("LAMPOR"));
  }

  SlotSpec stored_slot() {
    SlotSpec slot;
    with_databases([&](app::Databases& d) {
      EXPECT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, student_)));
      slot = {d.pers_vars.PTC[0].get(d.PERS), d.pers_vars.PTR[0].get(d.PERS), d.pers_vars.PTD[0].get(d.PERS)};
    });
    return slot;
  }
  std::string protocol_text() const {
    std::ifstream in(protocol_, std::ios::binary);
    return platform::cp866_to_utf8(std::string(std::istreambuf_iterator<char>(in), {}));
  }

  int topic_ = 0, student_ = 0;
  fs::path protocol_;
};

void annul(ScriptedConsole& s) { s.press("F6").expect("Аннулировать результаты").type("Д"); }
void enter_90(ScriptedConsole& s) {
  s.press(harness::key_named("Alt-F6").value()).expect("Введите результат(0-100 %)").type("90").press("Enter");
}
void leave_without_storing(ScriptedConsole& s) { s.press("Esc").expect("Данные изменены").type("Н"); }

struct CardCase {
  const char* what;
  std::function<void(ScriptedConsole&)> keys;
  bool protocol_kept;
  int result;  // stored on the topic; 100 is the old test's (its day), anything else today's
};

TEST_F(CardProtocol, ProtocolGoesOnlyWithTheStoreOfTheChange) {
  const CardCase cases[] = {
      {"annulled, not stored",
       [](ScriptedConsole& s) {
         annul(s);
         leave_without_storing(s);
       },
       true, 100},
      {"by hand, not stored",
       [](ScriptedConsole& s) {
         enter_90(s);
         leave_without_storing(s);
       },
       true, 100},
      {"annulled, stored",
       [](ScriptedConsole& s) {
         annul(s);
         s.press("F2");
       },
       false, 0},
      {"by hand, stored on leaving",
       [](ScriptedConsole& s) {
         enter_90(s);
         s.press("Esc").expect("Данные изменены").type("Д");
       },
       false, 90},
      {"annulled, reloaded, stored",
       [](ScriptedConsole& s) {
         annul(s);
         s.press("F7").press("F2");
       },
       true, 100},
      {"annulled, the subject chosen again (its results read again), stored",
       [](ScriptedConsole& s) {
         annul(s);
         s.press("F4").expect("Выберите предмет").press("Enter").press("F2");
       },
       true, 100},
      {"by hand, the next student without storing",
       [](ScriptedConsole& s) {
         enter_90(s);
         s.press("PgDn").expect("Данные изменены").type("Н");
         s.expect("ПЕТРОВ").press("Esc");
       },
       true, 100},
      {"annulled, stored on turning to the next student",
       [](ScriptedConsole& s) {
         annul(s);
         s.press("PgDn").expect("Данные изменены").type("Д");
         s.expect("ПЕТРОВ").press("Esc");
       },
       false, 0},
      {"by hand twice, stored",
       [](ScriptedConsole& s) {
         enter_90(s);
         enter_90(s);
         s.press("F2");
       },
       false, 90},
  };
  for (const CardCase& c : cases) {
    SCOPED_TRACE(c.what);
    with_databases([&](app::Databases& d) {
      ASSERT_TRUE(db::GET_RECORD(d.PERS, data::position_of(d.PERS, student_)));
      d.pers_vars.PTR[0].put(d.PERS, 100);
      d.pers_vars.PTD[0].put(d.PERS, kTestDay);
      ASSERT_TRUE(db::PUTC_RECORD(d.PERS));
    });
    std::ofstream(protocol_, std::ios::binary) << cp(kOldProtocol) << "\r\n";
    run_card(c.keys);
    EXPECT_EQ(fs::exists(protocol_), c.protocol_kept);
    const std::uint16_t day = c.result == 100 ? kTestDay : c.result == 0 ? 0 : support::TODAY(h.clock());
    EXPECT_EQ(stored_slot(), (SlotSpec{topic_, c.result, day}));
  }
}

// A retake in the card writes its protocol beside the stored result's: that one stays until
// the card holding the new result is stored, and goes with it when the card is given up.
TEST_F(CardProtocol, ARetakesProtocolReplacesTheStoredOneOnlyWithTheStore) {
  const struct {
    const char* what;
    std::function<void(ScriptedConsole&)> leave;
    bool replaced;
  } cases[] = {
      {"not stored", leave_without_storing, false},
      {"stored", [](ScriptedConsole& s) { s.press("F2"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(protocol_, std::ios::binary) << cp(kOldProtocol) << "\r\n";
    run_card([&](ScriptedConsole& s) {
      s.press("Enter").expect("Будете сдавать тест ?").press("Enter");
      s.expect("Самая длинная река России.").type("Лена").press("Enter");
      s.expect("Результат: 100%").press("Enter");
      c.leave(s);
    });
    const std::string text = protocol_text();
    EXPECT_EQ(text.find(kOldProtocol) == std::string::npos, c.replaced) << text;
    EXPECT_FALSE(fs::exists(fs::path(protocol_).replace_extension(".NEW")));
  }
}

// An annulled result retaken before the card is stored: the store keeps the new test's
// protocol, which took the old one's name.
TEST_F(CardProtocol, ARetakeAfterTheAnnulKeepsTheNewProtocol) {
  run_card([](ScriptedConsole& s) {
    annul(s);
    s.press("Enter").expect("Будете сдавать тест ?").press("Enter");
    s.expect("Самая длинная река России.").type("Лена").press("Enter");
    s.expect("Результат: 100%").press("Enter");
    s.press("F2");
  });
  EXPECT_EQ(stored_slot(), (SlotSpec{topic_, 100, support::TODAY(h.clock())}));
  const std::string text = protocol_text();
  EXPECT_NE(text.find("ИВАНОВ Иван"), std::string::npos) << text;
  EXPECT_EQ(text.find(kOldProtocol), std::string::npos) << text;
}

}  // namespace
