// Forms on the screen: drawing a table in its colour slots, clipped to the screen; what each
// field shows (FIELD_TEXT); loading by name from the program directory; the helpers around
// forms; and every shipped form loaded against the shipped descriptors and drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/open.h"
#include "db/registry.h"
#include "db/table.h"
#include "db/variables.h"
#include "platform/cp866.h"
#include "tests/db/db_fixture.h"
#include "tests/harness/harness.h"
#include "ui/field_text.h"
#include "ui/form.h"
#include "ui/form_draw.h"
#include "ui/list_template.h"

namespace {

namespace fs = std::filesystem;
using db::testing::VarSpec;

std::string cp(std::string_view utf8) { return platform::utf8_to_cp866(utf8); }

// Variables of file F, the only open file.
const std::vector<VarSpec> kVars = {
    {"SN", db::kTypeS, 31, 30},  {"FIO", db::kTypeS, 21, 20}, {"MKH", db::kTypeB, 1, 3},
    {"RV", db::kTypeR, 6, 6, 2}, {"IV", db::kTypeI, 2, 4},    {"BV", db::kTypeB, 1, 3},
    {"CV", db::kTypeC, 2, 3},    {"HV", db::kTypeH, 2, 5},    {"TV", db::kTypeT, 2, 10},
    {"TVN", db::kTypeB, 1, 3},   {"UV", db::kTypeU, 4, 4},    {"DV", db::kTypeD, 2, 8},
    {"PZ1", db::kTypeB, 1, 3},   {"PZ2", db::kTypeB, 1, 3},   {"PZ3", db::kTypeB, 1, 3},
};

class Form : public harness::HarnessTest {
 protected:
  Form() {
    h.runtime().program_path = (h.program_dir() / "Zul_MAIN.PRG").string();
    const db::testing::Bytes def = db::testing::def_bytes(kVars, 64);
    std::ofstream(h.program_dir() / "F.DEF", std::ios::binary)
        .write(reinterpret_cast<const char*>(def.data()), static_cast<std::streamsize>(def.size()));
    const std::string base = (h.program_dir() / "F").string();
    EXPECT_TRUE(db::OPEN_FILE(f_, {.def_path = base, .mode = db::MEM}));
  }

  // Writes NAME.TBL (UTF-8 lines) into the program directory.
  void write_form(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream o(h.program_dir() / (name + ".TBL"), std::ios::binary);
    for (const auto& l : lines) o << cp(l) << "\r\n";
  }
  int var(const char* name) { return db::find_var(f_, name); }
  std::string cells(int y, int from, int to) {
    std::string out;
    for (int x = from; x <= to; ++x)
      platform::append_utf8(out, platform::cp866_screen_glyph(h.screen().char_at(x, y)));
    return out;
  }
  std::uint8_t attr(int x, int y) { return h.screen().attr_at(x, y); }
  void fill_screen() {
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) h.screen().put_cell(x, y, 'x', 0x07);
  }

  platform::Installing<db::Registry> registry_;
  db::DBFILE f_;
  db::TBL t_;
};

TEST_F(Form, DrawsFrameTitleTextAndFieldsInTheirSlots) {
  write_form("CARD", {"Карточка\\1F 70 E0 4E 3F", "SN:__________", "FIO|~~~~~~ 3#mkh"});
  ASSERT_TRUE(ui::LOAD_TBL(t_, "card"));  // the name is looked up in any letter case
  db::put_str(f_, var("SN"), cp("Иванов"));
  db::put_str(f_, var("FIO"), cp("Пётр"));
  db::put_int(f_, var("MKH"), 7);
  h.screen().text_attr = 0x07;

  ui::SHOW_TBL_AT(t_, 3, 5);
  EXPECT_EQ(t_.row, 3);
  EXPECT_EQ(t_.column, 5);
  EXPECT_EQ(cells(3, 5, 22), "┌────Карточка────┐");
  EXPECT_EQ(cells(4, 5, 22), "│SN:Иванов       │");
  EXPECT_EQ(cells(5, 5, 22), "│FIO|Пётр     7  │");
  EXPECT_EQ(cells(6, 5, 22), "└────────────────┘");
  EXPECT_EQ(attr(5, 3), 0x1F);   // single frame: slot 1
  EXPECT_EQ(attr(10, 3), 0x3F);  // title: slot 5
  EXPECT_EQ(attr(6, 4), 0x1F);   // template text: slot 1
  EXPECT_EQ(attr(9, 4), 0x70);   // input field: slot 2
  EXPECT_EQ(attr(19, 4), 0x1F);  // the inside past the line, cleared in slot 1
  EXPECT_EQ(attr(10, 5), 0x4E);  // display-only field: slot 4
  EXPECT_EQ(attr(17, 5), 0x70);
  EXPECT_EQ(h.screen().text_attr, 0x07);

  t_.colours[db::kColourDouble - 1] = 0x2E;
  std::bitset<256> marked;
  marked.set(2);
  ui::MARK_TBL_FIELDS(t_, marked, 0x5A);
  ui::draw_form(t_, ui::FormFrame::double_line);
  EXPECT_EQ(cells(3, 5, 9), "╔════");
  EXPECT_EQ(attr(5, 3), 0x2E);   // double frame: slot 6
  EXPECT_EQ(attr(10, 5), 0x5A);  // marked display-only field: slot 7
  t_.colours[db::kColourDouble - 1] = 0;
  ui::draw_form(t_, ui::FormFrame::double_line);
  EXPECT_EQ(attr(5, 3), 0x1F);  // slot 6 empty: slot 1
}

TEST_F(Form, NothingIsWrittenPastTheScreen) {
  write_form("WIDE", {"Широкая форма", std::string(30, 'w'), "SN:~~~~~~~~~~~~~~~~~~~~~~~~~", "a", "b", "c"});
  ASSERT_TRUE(ui::LOAD_TBL(t_, "WIDE"));
  const struct {
    int row, column;
    int x1, y1, x2, y2;  // the frame as drawn; x1 > x2: nothing drawn
  } cases[] = {
      {22, 60, 60, 22, 80, 25},  // closed at the right and bottom edges
      {1, 1, 1, 1, 32, 7},       // fits
      {30, 5, 1, 0, 0, 0},       // below the screen
      {3, 81, 1, 0, 0, 0},       // right of it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    fill_screen();
    ui::SHOW_TBL_AT(t_, static_cast<std::uint8_t>(c.row), static_cast<std::uint8_t>(c.column));
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) {
        const bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
        if (!inside) {
          ASSERT_EQ(h.screen().char_at(x, y), 'x') << x << "," << y;
        }
      }
    if (c.x1 <= c.x2) {
      EXPECT_EQ(cells(c.y1, c.x1, c.x1), "┌");
      EXPECT_EQ(cells(c.y2, c.x2, c.x2), "┘");
      EXPECT_EQ(cells(c.y1 + 1, c.x2, c.x2), "│");  // the frame, not the template, at the edge
    }
  }
}

// The frame writes its title through the cursor: a backspace read from a .TBL must not move it.
TEST_F(Form, TitleControlsShowAsBlanks) {
  write_form("CTRL", {std::string("\b\b\b\b\bТ\aТ"), "abcdefgh"});
  ASSERT_TRUE(ui::LOAD_TBL(t_, "CTRL"));
  fill_screen();
  ui::SHOW_TBL_AT(t_, 5, 20);
  EXPECT_EQ(cells(5, 19, 30), "x┌     Т Т┐x");
  EXPECT_EQ(cells(4, 19, 30), std::string(12, 'x'));
}

TEST_F(Form, FieldTextByType) {
  write_form("TYPES", {"T", " #RV #RV #RV #RV #IV #IV #BV #CV #HV #HV", " #UV #SN #DV #DV [ OK ] #TV"});
  ASSERT_TRUE(ui::LOAD_TBL(t_, "TYPES"));
  db::DBFILE& f = f_;
  std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { db::put_real(f, var("RV"), 0.004); }, "      "},  // below half of 0.01: blank
      {[&] { db::put_real(f, var("RV"), 0.006); }, "  0.01"},
      {[&] { db::put_real(f, var("RV"), -0.006); }, " -0.01"},
      {[&] { db::put_real(f, var("RV"), 1234.567); }, "1234.5"},  // wider than the field: cut
      {[&] { db::put_int(f, var("IV"), 0); }, "    "},            // 0 is blank
      {[&] { db::put_int(f, var("IV"), -5); }, "  -5"},
      {[&] { db::put_int(f, var("BV"), 200); }, "200"},
      {[&] { db::put_int(f, var("CV"), 17); }, " 17"},
      {[&] { db::put_int(f, var("HV"), 65535); }, "65535"},  // H: the unsigned number
      {[&] { db::put_int(f, var("HV"), 0); }, "     "},
      {[&] {
         const std::uint8_t u[4] = {3, 0xFF, 0x07, 0x01};
         db::PUT_VAR(f, var("UV"), u);
       },
       "    "},  // U: bytes of no defined form, blank
      {[&] { db::put_str(f, var("SN"), cp("  Петров  ")); }, cp("Петров") + std::string(24, ' ')},
      {[&] { db::put_int(f, var("DV"), 95 * 512 + 2 * 32 + 1); }, " 1.02.95"},
      {[&] { db::put_int(f, var("DV"), 0); }, "  .  .  "},
      {[] {}, "[ OK ]"},                                              // unbound: the template text
      {[&] { db::put_int(f, var("TV"), 3); }, std::string(10, ' ')},  // T: a block number, blank
  };
  ASSERT_EQ(t_.fields, static_cast<int>(cases.size()));
  for (int i = 1; i <= t_.fields; ++i) {
    SCOPED_TRACE(i);
    cases[static_cast<std::size_t>(i - 1)].first();
    EXPECT_EQ(ui::FIELD_TEXT(t_, i), cases[static_cast<std::size_t>(i - 1)].second);
  }
}

TEST_F(Form, TextFieldShowsTheFirstLinesOfItsText) {
  write_form("TEXT", {"T", "Текст: 20.3&TV"});
  ASSERT_TRUE(ui::LOAD_TBL(t_, "TEXT"));
  ASSERT_TRUE(f_.TXD);
  f_.TXD->holder.lines = {cp("раз"), cp("два два два"), cp("три"), cp("четыре")};
  ui::SHOW_TBL_AT(t_, 2, 3);
  EXPECT_EQ(t_.lines, 3);
  EXPECT_EQ(cells(3, 3, 21), "│Текст: раз       │");
  EXPECT_EQ(cells(4, 3, 21), "│       два два д │");  // 9 of the window's 10 columns
  EXPECT_EQ(cells(5, 3, 21), "│       три       │");
  EXPECT_EQ(cells(6, 3, 21), "└─────────────────┘");
  EXPECT_EQ(attr(10, 4), 0x1B);
  EXPECT_EQ(attr(11, 4), 0x70);
  EXPECT_EQ(attr(20, 4), 0x70);
}

// Repeats share one place: painted in field order, the last one shows at rest.
TEST_F(Form, RepeatsShareOnePlace) {
  write_form("REP", {"Зачёты", " 3#pz*3 баллы"});
  ASSERT_TRUE(ui::LOAD_TBL(t_, "REP"));
  for (int k = 1; k <= 3; ++k) db::put_int(f_, var(("PZ" + std::to_string(k)).c_str()), 10 * k);
  ui::SHOW_TBL_AT(t_, 1, 1);
  EXPECT_EQ(cells(2, 1, 15), "│  30    баллы│");
  EXPECT_EQ(t_.lines, 1);
  ui::PAINT_FIELD(t_, 1, 0x70);
  EXPECT_EQ(cells(2, 1, 15), "│  10    баллы│");
}

TEST_F(Form, ListTypeTablesHaveNoFrameAndTheirOriginOneLess) {
  ASSERT_TRUE(ui::LIST_TBL(t_, cp(". #SN")));
  db::put_str(f_, var("SN"), cp("Алгебра"));
  fill_screen();
  ui::SHOW_TBL_AT(t_, 10, 20);
  EXPECT_EQ(t_.row, 9);
  EXPECT_EQ(t_.column, 19);
  EXPECT_EQ(cells(10, 19, 51), "x.Алгебра" + std::string(23, ' ') + "x");
  EXPECT_EQ(cells(9, 19, 21), "xxx");

  ASSERT_TRUE(ui::LINE_FORM(t_, cp(" #SN"), 0x4F, 0x30, 0x17));
  EXPECT_EQ(t_.kind, db::kForm);
  EXPECT_EQ(t_.colour(db::kColourText), 0x17);
  EXPECT_EQ(t_.colour(db::kColourTitle), 0x17);
  EXPECT_EQ(t_.colour(db::kColourInput), 0x30);
  EXPECT_EQ(t_.colour(db::kColourActive), 0x4F);
}

TEST_F(Form, ClearTblVarsZeroesOnlyTheShownVariables) {
  write_form("CLR", {"T", " #SN 3#mkh"});
  ASSERT_TRUE(ui::LOAD_TBL(t_, "CLR"));
  db::put_str(f_, var("SN"), "abc");
  db::put_int(f_, var("MKH"), 9);
  db::put_int(f_, var("IV"), 4);
  ui::CLEAR_TBL_VARS(t_);
  EXPECT_EQ(db::get_str(f_, var("SN")), "");
  EXPECT_EQ(db::get_int(f_, var("MKH")), 0);
  EXPECT_EQ(db::get_int(f_, var("IV")), 4);
  ui::FREE_TBL(t_);
  EXPECT_EQ(t_.fields, 0);
  EXPECT_EQ(t_.lines, 0);
  EXPECT_TRUE(t_.PARPOL.empty());
}

// Every form the build installs loads against the installed descriptors, opened as the
// application opens them, and draws.
TEST(ShippedForms, LoadAndDraw) {
  harness::Harness h;
  h.runtime().program_path = ZUL_PROGRAM_DIR "/Zul_MAIN.PRG";
  const platform::Installing<db::Registry> registry;
  std::vector<std::unique_ptr<db::DBFILE>> files;
  for (const char* name : {"OC", "SERV", "QLS", "KAT", "TMK", "PERS"}) {
    auto f = std::make_unique<db::DBFILE>();
    ASSERT_TRUE(db::OPEN_FILE(*f, {.def_path = std::string(ZUL_PROGRAM_DIR "/") + name, .mode = db::MEM}))
        << name;
    files.push_back(std::move(f));
  }
  int forms = 0;
  for (const auto& e : fs::directory_iterator(ZUL_PROGRAM_DIR)) {
    if (e.path().extension() != ".TBL") continue;
    ++forms;
    const std::string name = e.path().stem().string();
    SCOPED_TRACE(name);
    db::TBL t;
    try {
      ASSERT_TRUE(ui::LOAD_TBL(t, cp(name)));
    } catch (const support::ProgramExit& x) {
      FAIL() << platform::cp866_to_utf8(x.message);
    }
    EXPECT_GT(t.lines, 0);
    ui::SHOW_TBL_AT(t, 1, 1);
  }
  if (forms == 0) GTEST_SKIP() << "no forms installed yet";
}

}  // namespace
