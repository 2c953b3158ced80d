// The application's forms as installed: each loads against the installed descriptors with the
// databases open as at start-up, binds every variable its screen edits or shows, and drawn
// where its screen opens it fits the screen beside what that screen shows; start-up loads the
// four card forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/databases.h"
#include "app/forms.h"
#include "app/shell/card_forms.h"
#include "app/shell/open_databases.h"
#include "db/registry.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "tests/app/app_fixture.h"
#include "tests/app/databases_fixture.h"
#include "ui/form.h"
#include "ui/form_editor.h"
#include "ui/form_moves.h"

namespace {

namespace fs = std::filesystem;
using platform::TextScreen;
using platform::utf8_to_cp866;

// A rectangle of screen cells, inclusive, 1-based.
struct Rect {
  const char* what;
  int top, left, bottom, right;
};

bool meet(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Where a screen opens a form and what stands around it there.
struct Place {
  const char* form;
  int row, column;
  int last_row;                    // the form's bottom frame at the latest on this row
  std::vector<Rect> beside;        // what the screen draws beside the form
  std::vector<const char*> edits;  // variables the screen edits in the form
  std::vector<const char*> shows;  // variables it shows without editing them
};

// The subject card: the header form at (1, 1), the credits form at (3, 52) under the caption
// "Зачеты :" (row 2, centred in columns 52..79), and the two topic windows from row 12 on.
const Rect kSubjectCreditsCaption{"credits caption", 2, 52, 2, 79};
const Rect kAvailableTopics{"available topics window", 12, 1, 23, 35};
const Rect kAssignedTopics{"assigned topics window", 12, 36, 23, 80};
const Rect kSubjectCreditsForm{"credits form ED-hkz", 3, 52, 11, 80};
const Rect kSubjectHeaderForm{"header form ED-hk2", 1, 1, 11, 51};

// The student card: the mode caption on row 1, "Зачеты" at (2, 51), the header form at (3, 1),
// the credits form at (3, 41), "Темы экзамена" centred over columns 31..80 on row 10, the
// topics list (10 lines from row 11, column 31: its border from row 11, the search row under
// it) and, in manager mode, three lines of help from row 22 at column 1.
const Rect kModeCaption{"mode caption", 1, 1, 1, 28};
const Rect kStudentCreditsCaption{"credits caption", 2, 51, 2, 56};
const Rect kTopicsCaption{"topics caption", 10, 31, 10, 80};
const Rect kTopicsList{"topics list", 11, 31, 23, 80};
const Rect kCardHelp{"help lines", 22, 1, 24, 30};
const Rect kStudentCreditsForm{"credits form ED-zch", 3, 41, 9, 80};
const Rect kStudentHeaderForm{"header form ED_hP2", 3, 1, 21, 40};

std::vector<std::string> numbered(const char* base, int n) {
  std::vector<std::string> names;
  for (int k = 1; k <= n; ++k) names.push_back(base + std::to_string(k));
  return names;
}

const std::vector<Place>& places() {
  static const std::vector<Place> kPlaces = {
      // The topics list's new topic; the trial test; printing a topic's materials; the
      // examination sheet. Each clears row 24 or keeps the key bar on row 25.
      {"ED-QLS", 5, 12, 23, {}, {"SN", "SFN", "SMQ", "SMP"}, {}},
      {"ed-tsto", 15, 10, 23, {}, {"VFQ", "VNQT", "VVAR", "VMRK"}, {"SN", "SQ"}},
      {"ed-prtq",
       5,
       5,
       23,
       {},
       {"VPVAR", "VPQ", "VPLN", "VPK1", "VPK2", "VPK3", "VPF1", "VPF2", "VPF3"},
       {"SN", "SQ"}},
      {"ed-prtvd", 5, 5, 23, {}, {"VSF", "VSD1", "VSD2"}, {}},
      // The item analysis of a topic: its printout and its CSV table.
      {"ed-prtan", 5, 5, 23, {}, {"VAF"}, {}},
      {"ed-csvan", 5, 5, 23, {}, {"VACF"}, {}},
      {"ed-csvvd", 5, 5, 23, {}, {"VCF", "VSD1", "VSD2"}, {}},
      {"ed-bank", 5, 5, 23, {}, {"VBF", "VBK"}, {"SN"}},
      {"ED-hk2",
       1,
       1,
       11,
       {kSubjectCreditsCaption, kAvailableTopics, kAssignedTopics, kSubjectCreditsForm},
       {"KN", "KKURS", "KGR", "KSPEC", "KEXAM", "KPER", "KFB", "KVE", "KVZ"},
       {}},
      {"ED-hkz",
       3,
       52,
       11,
       {kSubjectCreditsCaption, kAvailableTopics, kAssignedTopics, kSubjectHeaderForm},
       {"KZN1", "KZN2", "KZN3", "KZN4", "KZN5", "KZM1", "KZM2", "KZM3", "KZM4", "KZM5", "KZV1", "KZV2",
        "KZV3", "KZV4", "KZV5"},
       {}},
      {"ED_hP2",
       3,
       1,
       21,
       {kModeCaption, kStudentCreditsCaption, kTopicsCaption, kTopicsList, kCardHelp, kStudentCreditsForm},
       {"P3", "P4", "P5"},
       {"KN", "PE", "B", "PZP", "D", "PI", "F", "PS", "PDT"}},
      {"ED-zch",
       3,
       41,
       9,
       {kStudentCreditsCaption, kTopicsCaption, kTopicsList, kStudentHeaderForm},
       {"PZ1", "PZ2", "PZ3", "PZ4", "PZ5"},
       {"KZN1", "KZN2", "KZN3", "KZN4", "KZN5", "KZM1", "KZM2", "KZM3", "KZM4", "KZM5"}},
  };
  return kPlaces;
}

constexpr std::uint8_t kMarker = 0xB0;  // ░, on every cell before a form is drawn

class ApplicationForms : public app_test::DatabasesTest {
 protected:
  ApplicationForms() { app::open_application_databases(s_, d_); }

  bool load(db::TBL& t, const char* name) {
    try {
      return ui::LOAD_TBL(t, utf8_to_cp866(name));
    } catch (const support::ProgramExit& e) {
      ADD_FAILURE() << platform::cp866_to_utf8(e.message);
      return false;
    }
  }

  // The field of the table showing the variable, 0 when none does.
  static int field_of(const db::TBL& t, const std::string& name) {
    int slot = 0, ilit = 0;
    if (!db::find_var_anywhere(name, slot, ilit)) return 0;
    return db::field_number(t, slot, ilit);
  }

  // Every cell outside the rectangle still holds the marker.
  std::string marked_outside(const Rect& r) {
    for (int y = 1; y <= TextScreen::kRows; ++y)
      for (int x = 1; x <= TextScreen::kColumns; ++x) {
        const bool inside = y >= r.top && y <= r.bottom && x >= r.left && x <= r.right;
        if (!inside && h.screen().char_at(x, y) != kMarker)
          return "written outside its frame at row " + std::to_string(y) + ", column " + std::to_string(x);
      }
    return "";
  }
};

TEST_F(ApplicationForms, EachBindsItsVariablesAndFitsWhereItsScreenOpensIt) {
  ASSERT_EQ(places().size(), 12u) << "every form the application uses";
  for (const Place& p : places()) {
    SCOPED_TRACE(p.form);
    db::TBL t;
    ASSERT_TRUE(load(t, p.form));
    for (const char* name : p.edits) {
      const int i = field_of(t, name);
      ASSERT_NE(i, 0) << name << " is not in the form";
      const db::TableField& f = t.field(i);
      EXPECT_FALSE(f.display_only) << name << " is shown but cannot be edited";
      // The value editor works in the variable's display width, at the field's place.
      EXPECT_EQ(f.width, registry_.file(f.slot)->var(f.variable).length) << name;
    }
    for (const char* name : p.shows) {
      const int i = field_of(t, name);
      ASSERT_NE(i, 0) << name << " is not in the form";
      EXPECT_TRUE(t.field(i).display_only) << name << " is shown only, yet editable";
    }
    EXPECT_EQ(t.input_fields, p.edits.size()) << "a field edits what its screen does not ask for";

    const Rect frame{p.form, p.row, p.column, p.row + t.lines + 1, p.column + t.width + 1};
    EXPECT_LE(frame.right, TextScreen::kColumns);
    EXPECT_LE(frame.bottom, p.last_row);
    for (const Rect& r : p.beside) EXPECT_FALSE(meet(frame, r)) << "it covers the " << r.what;

    platform::TextScreen& screen = h.screen();
    for (int y = 1; y <= TextScreen::kRows; ++y)
      for (int x = 1; x <= TextScreen::kColumns; ++x) screen.put_cell(x, y, kMarker, 0x07);
    ui::SHOW_TBL_AT(t, static_cast<std::uint8_t>(p.row), static_cast<std::uint8_t>(p.column));
    EXPECT_EQ(marked_outside(frame), "");
    // The frame closes on the screen: both its corners are drawn.
    EXPECT_EQ(screen.char_at(frame.left, frame.top), 0xDA) << h.dump();      // ┌
    EXPECT_EQ(screen.char_at(frame.right, frame.bottom), 0xD9) << h.dump();  // ┘
    ui::FREE_TBL(t);
  }
}

TEST_F(ApplicationForms, CreditsStandOnePerLineInTheirColumns) {
  // The editors tell the five credits apart by their places: credit k on the k-th line of
  // its column, in both cards.
  for (const auto& [form, bases] : std::vector<std::pair<const char*, std::vector<const char*>>>{
           {"ED-hkz", {"KZV", "KZN", "KZM"}}, {"ED-zch", {"KZN", "PZ", "KZM"}}}) {
    SCOPED_TRACE(form);
    db::TBL t;
    ASSERT_TRUE(load(t, form));
    for (const char* base : bases) {
      const std::vector<std::string> names = numbered(base, app::kCreditSlots);
      const db::TableField first = t.field(field_of(t, names[0]));
      for (int k = 1; k < app::kCreditSlots; ++k) {
        const db::TableField& f = t.field(field_of(t, names[k]));
        EXPECT_EQ(f.line, first.line + k) << names[k];
        EXPECT_EQ(f.column, first.column) << names[k];
      }
    }
    ui::FREE_TBL(t);
  }
}

// The subject's header: Down goes from every field to the next one in reading order (line by
// line, left to right), from the last to the first, and Up goes back the same way.
TEST_F(ApplicationForms, SubjectHeaderIsWalkedByUpAndDownInReadingOrder) {
  db::TBL t;
  ASSERT_TRUE(load(t, "ED-hk2"));
  std::vector<std::uint16_t> order;
  for (int i = 1; i <= t.fields; ++i)
    if (!t.field(i).display_only) order.push_back(static_cast<std::uint16_t>(i));
  std::sort(order.begin(), order.end(), [&](std::uint16_t a, std::uint16_t b) {
    const db::TableField &fa = t.field(a), &fb = t.field(b);
    return std::pair(fa.line, fa.column) < std::pair(fb.line, fb.column);
  });
  ASSERT_EQ(order.size(), 9u);
  auto name = [&](std::uint16_t i) {
    return "the field on line " + std::to_string(t.field(i).line) + ", column " +
           std::to_string(t.field(i).column);
  };
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::uint16_t next = order[(k + 1) % order.size()];
    std::uint16_t field = order[k];
    ui::FIND_UPDOWN(t, field, platform::scan::kDown);
    EXPECT_EQ(field, next) << "Down from " << name(order[k]);
    ui::FIND_UPDOWN(t, field, platform::scan::kUp);
    EXPECT_EQ(field, order[k]) << "Up from " << name(next);
  }
  ui::FREE_TBL(t);
}

// Each form is edited where its screen opens it: Tab visits every input field once and comes
// back to the first, a value typed into the first reaches its variable, Esc ends the form.
TEST_F(ApplicationForms, EachCanBeEditedWhereItsScreenOpensIt) {
  for (const Place& p : places()) {
    SCOPED_TRACE(p.form);
    db::TBL t;
    ASSERT_TRUE(load(t, p.form));
    ASSERT_GT(t.input_fields, 0);
    const db::TableField first = t.field(t.first_input);
    const bool numeric = first.kind != db::kTypeS;
    h.script().type(numeric ? "7" : "Ж");
    for (int i = 0; i < t.input_fields; ++i) h.script().press("Tab");
    h.script().press("Esc");
    std::uint16_t key = 0;
    bool changed = false;
    ui::EDIT_TBL(t, ui::KeySet{platform::ascii::kEnter}, static_cast<std::uint8_t>(p.row),
                 static_cast<std::uint8_t>(p.column), key, changed);
    EXPECT_EQ(key, platform::ascii::kEsc);
    EXPECT_TRUE(changed);
    EXPECT_EQ(t.current, t.first_input) << "Tab went round every input field";
    db::DBFILE& f = *registry_.file(first.slot);
    EXPECT_EQ(platform::cp866_to_utf8(db::VAR_TEXT(f, first.variable)).find(numeric ? "7" : "Ж") !=
                  std::string::npos,
              true)
        << platform::cp866_to_utf8(db::VAR_TEXT(f, first.variable));
    ui::FREE_TBL(t);
  }
}

TEST_F(ApplicationForms, CardFormsLoadIntoTheirPlacesAndAreFreed) {
  app::Forms f;
  app::load_card_forms(f);
  const std::pair<const db::TBL*, const char*> loaded[] = {{&f.subject_header, "ED-hk2"},
                                                           {&f.subject_credits, "ED-hkz"},
                                                           {&f.student_header, "ED_hP2"},
                                                           {&f.student_credits, "ED-zch"}};
  for (const auto& [t, name] : loaded) {
    EXPECT_EQ(platform::cp866_to_utf8(t->name), name);
    EXPECT_GT(t->input_fields, 0) << name;
  }
  app::free_card_forms(f);
  for (const auto& [t, name] : loaded) EXPECT_TRUE(t->PARPOL.empty()) << name;
}

// The whole program: a card form missing from the program directory stops the start-up with
// the file's name; with forms k..4 missing, form k is the one named, so the four are loaded
// in their order.
class CardFormsAtStartup : public app_test::AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(CardFormsAtStartup, MissingFormStopsTheStartWithItsName) {
  const char* order[] = {"ED-hk2", "ED-hkz", "ED_hP2", "ED-zch"};
  const int k = GetParam();
  for (int i = k; i < 4; ++i) fs::remove(h.program_dir() / (std::string(order[i]) + ".TBL"));
  h.script().expect("ОШИБКА").expect(std::string(order[k]) + ".TBL").press("Enter");
  const app::ProgramEnd end = run(args("DUNKEL"));
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(app_test::count_of(after_exit(), "\"ЗОРНАВИТЕЛЬ\" V1.0"), 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, CardFormsAtStartup, ::testing::Values(0, 1, 2, 3));

}  // namespace
