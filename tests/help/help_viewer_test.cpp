// The help window and the help's history, on the screen buffer of the headless harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help.h"
#include "help/help_window.h"
#include "help/menu_help.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "tests/help/help_fixture.h"
#include "ui/draw.h"

namespace {

using helptest::Article;
using helptest::numbered_lines;
using helptest::shown_hint;

// Lines of numbered_lines are 20 wide: the window is columns 30..50, the text from column 31,
// the frame in columns 29 and 51; the first text row is 2, the frame's top row 1.
constexpr int kText = 31;
constexpr int kBar = 51;

const std::string kHintPlain = shown_hint(" Помощь- F1/   Возврат- ESC/  Выход- F9");
const std::string kHintPagedFirst = shown_hint(" Помощь- F1/ ↑ / ↓ / Возврат- ESC/ Выход- F9/ PgDn/");
const std::string kHintPagedLast = shown_hint(" Помощь- F1/ ↑ / ↓ / Возврат- ESC/ Выход- F9/ PgUp/");

class HelpWindow : public helptest::HelpTest {};

TEST_F(HelpWindow, OpensArticleByNameInAnotherCaseAndGivesTheScreenBack) {
  install({{"Главное меню", "Меню", numbered_lines(3)}});
  ui::PUT_STRING(1, 10, "под помощью"_cp);
  h.script()
      .expect_at(1, 38, "Меню")  // centred in the 21 inner cells of the top border
      .expect_at(2, kText, "Строка 01")
      .expect_at(4, kText, "Строка 03")
      .expect_at(5, 29, "╚═════════════════════╝")
      .expect_at(24, 2, kHintPlain)
      .press("Esc");
  help::HELP("ГЛАВНОЕ МЕНЮ"_cp);
  EXPECT_TRUE(h.screen_has_at(10, 1, "под помощью"));
  EXPECT_FALSE(h.screen_has("Строка"));
  EXPECT_TRUE(h.screen().cursor_visible());
}

TEST_F(HelpWindow, ArticleOfTwentyLinesIsNotPaged) {
  install({{"двадцать", "20", numbered_lines(20)}});
  h.script()
      .expect_at(21, kText, "Строка 20")
      .expect_at(22, 29, "╚")
      .expect_absent("▓")
      .expect_at(24, 2, kHintPlain)
      .press("PgDn")
      .press("Down")
      .expect_at(2, kText, "Строка 01")
      .press("Esc");
  help::HELP("двадцать"_cp);
}

TEST_F(HelpWindow, ArticleOfTwentyOneLinesHasTwoPages) {
  install({{"21", "21", numbered_lines(21)}});
  h.script()
      .expect_at(2, kText, "Строка 01")
      .expect_at(21, kText, "Строка 20")
      .expect_at(22, 29, "╚")
      .expect_at(2, kBar, "▓")  // the marker at the top, no arrow up
      .expect_at(21, kBar, "↓")
      .expect_at(24, 2, kHintPagedFirst)
      .press("PgDn")
      .expect_at(2, kText, "Строка 02")
      .expect_at(21, kText, "Строка 21")
      .expect_at(2, kBar, "↑")
      .expect_at(21, kBar, "▓")  // the marker at the bottom: the view ends at the last line
      .expect_at(24, 2, kHintPagedLast)
      .press("PgDn")  // nothing further
      .expect_at(2, kText, "Строка 02")
      .press("Up")
      .expect_at(2, kText, "Строка 01")
      .press("Down")
      .expect_at(21, kText, "Строка 21")
      .press("PgUp")
      .expect_at(2, kText, "Строка 01")
      .expect_at(24, 2, kHintPagedFirst)
      .press("Esc");
  help::HELP("21"_cp);
}

TEST(HelpScrollBar, MarkerRowFollowsTheView) {
  // 150 lines in 20 rows: round(20 * first / 130) between the two ends.
  const struct {
    int first;
    int row;
  } cases[] = {
      {1, 0},     // page 1
      {2, 0},     // one line down: 0.31 rounds to the top row
      {4, 1},     // 0.62
      {21, 3},    // page 2: 3.23
      {41, 6},    // page 3: 6.31
      {114, 18},  // 17.5 rounds up
      {121, 19},  // page 7: 18.6, the bar's last row
      {130, 19},  // one line above the last view: 20 would be the frame below the bar
      {131, 19},  // page 8, the last view (131..150)
  };
  for (const auto& c : cases)
    EXPECT_EQ(help::scroll_marker_row(c.first, 150, 20), c.row) << "first " << c.first;
  EXPECT_EQ(help::scroll_marker_row(2, 21, 20), 19) << "two pages: the second view is the last";
}

TEST_F(HelpWindow, ScrollBarMarkerFollowsTheView) {
  // 60 lines, view 21..40 after one PgDn: marker at row 2 + round(20 * 21 / 40) = 13.
  install({{"60", "60", numbered_lines(60)}});
  h.script()
      .press("PgDn")
      .expect_at(2, kText, "Строка 21")
      .expect_at(2, kBar, "↑")
      .expect_at(21, kBar, "↓")
      .press("Esc");
  help::HELP("60"_cp);
  const platform::TextScreen& f = h.script().last_frame();
  EXPECT_EQ(f.char_at(kBar, 13), 178);
  EXPECT_EQ(f.attr_at(kBar, 13), 0xF1) << "the marker in the swapped colours";
  EXPECT_EQ(f.attr_at(kBar, 12), 0x1F);
}

TEST_F(HelpWindow, ScrollBarMarkerOnAnArrowRowKeepsTheArrow) {
  // 150 lines: one line down puts the marker on the top row, where ↑ stands.
  install({{"150", "150", numbered_lines(150)}});
  h.script().press("Down").expect_at(2, kText, "Строка 02").press("Esc");
  help::HELP("150"_cp);
  const platform::TextScreen& f = h.script().last_frame();
  EXPECT_EQ(f.char_at(kBar, 2), 24);
  EXPECT_EQ(f.attr_at(kBar, 2), 0xF1) << "the arrow in the marker's colours";
  EXPECT_EQ(f.attr_at(kBar, 3), 0x1F);
  EXPECT_EQ(f.char_at(kBar, 21), 25);
  EXPECT_EQ(f.attr_at(kBar, 21), 0x1F);
}

// "@@Альфа## и @@Бета##" over "@@Гамма##": Гамма lies under Альфа, Бета beside.
const std::vector<Article> kLinked = {
    {"ссылки", "Ссылки", {"@@Альфа## и @@Бета##", "текст", "@@Гамма##"}},
    {"Альфа", "Статья Альфа", {"а"}},
    {"Бета", "Статья Бета", {"б"}},
    {"Гамма", "Статья Гамма", {"в"}},
};

TEST_F(HelpWindow, KeysSelectTheLinkThatEnterFollows) {
  install(kLinked);
  const struct {
    std::vector<const char*> keys;
    const char* opens;
  } cases[] = {
      {{}, "Статья Альфа"},
      {{"Left"}, "Статья Гамма"},  // Left on the first link wraps to the last
      {{"End"}, "Статья Гамма"},
      {{"End", "Right"}, "Статья Альфа"},
      {{"Right"}, "Статья Бета"},
      {{"Down"}, "Статья Гамма"},          // the link below, overlapping its columns
      {{"Right", "Down"}, "Статья Бета"},  // nothing below Бета: it stays
      {{"Down", "Up"}, "Статья Альфа"},
      {{"End", "Home"}, "Статья Альфа"},
      {{"PgDn", "x", "F2"}, "Статья Альфа"},  // not paged; other keys do nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opens);
    h.script().expect_at(24, 2, shown_hint(" Помощь- F1/ → / ← / ↑ / ↓ / Home/ End/ Enter/ Esc/ F9/"));
    for (const char* k : c.keys) {
      if (harness::key_named(k))
        h.script().press(k);
      else
        h.script().type(k);
    }
    h.script().press("Enter").expect(c.opens).expect_at(24, 2, kHintPlain).press("F9");
    help::HELP("ссылки"_cp);
  }
}

TEST_F(HelpWindow, LinksAreShownAsNamesBetweenBlanksInTheirColours) {
  install(kLinked);
  help::ArticleView view;
  h.script().press("Left").press("Esc");
  const help::HelpColours colours{0x1F, 0x1E, 0x2F};
  EXPECT_EQ(help::MENUHELP("ССЫЛКИ"_cp, 2, 1, colours, view, help::HelpKey::enter), help::HelpKey::esc);
  EXPECT_EQ(view.link_number, 3);
  EXPECT_EQ(view.link_name, "Гамма"_cp);
  const platform::TextScreen& f = h.script().last_frame();
  // The longest line has 20 characters: text from column 31.
  EXPECT_TRUE(harness::screen_has_at(f, 2, 31, "  Альфа   и   Бета  "));
  for (int x = 31; x <= 39; ++x) EXPECT_EQ(f.attr_at(x, 2), 0x1E) << x;  // "  Альфа  "
  EXPECT_EQ(f.attr_at(40, 2), 0x1F);
  for (int x = 43; x <= 50; ++x) EXPECT_EQ(f.attr_at(x, 2), 0x1E) << x;  // "  Бета  "
  for (int x = 31; x <= 39; ++x) EXPECT_EQ(f.attr_at(x, 4), 0x2F) << x;  // "  Гамма  ", selected
}

TEST_F(HelpWindow, EscReturnsThroughTheArticlesWithTheirViewAndLink) {
  std::vector<std::string> x = numbered_lines(30);
  x[24] = "см. @@Игрек##";
  x[25] = "и @@Зет##";
  install({
      {"Икс", "Статья Икс", x},
      {"Зет", "Статья Зет", {"@@Игрек## или @@Омега##"}},
      {"Игрек", "Статья Игрек", {"у"}},
      {"Омега", "Статья Омега", {"о"}},
  });
  h.script()
      .expect("Статья Икс")
      .press("PgDn")  // lines 11..30: the links of lines 25 and 26 come into view
      .press("Down")  // "Зет", under "Игрек"
      .press("Enter")
      .expect("Статья Зет")
      .press("Right")  // "Омега"
      .press("Enter")
      .expect("Статья Омега")
      .press("Esc")
      .expect("Статья Зет")
      .press("Enter")  // the link remembered from the visit
      .expect("Статья Омега")
      .press("Esc")
      .press("Esc")
      .expect("Статья Икс")
      .expect_at(2, kText, "Строка 11")  // the view remembered
      .press("Enter")
      .expect("Статья Зет")
      .press("Esc")
      .expect_at(2, kText, "Строка 11")
      .press("Esc");  // the first article: help ends
  help::HELP("икс"_cp);
  EXPECT_FALSE(h.screen_has("Статья"));
}

TEST_F(HelpWindow, F1ShowsScreenControlAndEscReturnsToTheArticle) {
  std::vector<std::string> control = numbered_lines(25);
  install({{"статья", "Статья", numbered_lines(30)}, {"Управление экраном", "Управление экраном", control}});
  const std::string control_hint = shown_hint(" ↑ / ↓ /  Возврат - ESC/  Выход - F9");
  ASSERT_EQ(platform::utf8_to_cp866(" ↑ / ↓ /  Возврат - ESC/  Выход - F9").size(), 36u);
  h.script()
      .press("PgDn")
      .expect_at(2, kText, "Строка 11")
      .press("F1")
      .expect("Управление экраном")
      .expect_at(3, kText, "Строка 01")  // its window starts a row lower
      .expect_at(24, 2, control_hint)
      .press("F1")  // F1 there shows it again
      .expect("Управление экраном")
      .press("Esc")
      .expect_absent("Управление экраном")
      .expect_at(2, kText, "Строка 11")
      .expect_at(24, 2, kHintPagedLast)
      .press("F1")
      .press("F9");  // leaves help from there
  help::HELP("статья"_cp);
  EXPECT_FALSE(h.screen_has("Строка"));
  EXPECT_EQ(h.toolkit().video_stack.depth(), 0u);
}

TEST_F(HelpWindow, HintOfAnArticleOpenedWithF1HasNoF1) {
  install({{"a", "A", numbered_lines(2)}, {"b", "B", numbered_lines(30)}});
  help::ArticleView view;
  const help::HelpColours c = help::article_colours();
  h.script().expect_at(24, 2, shown_hint("  Возврат- ESC/  Выход- F9")).press("F9");
  EXPECT_EQ(help::MENUHELP("a", 2, 1, c, view, help::HelpKey::f1), help::HelpKey::f9);
  h.script().expect_at(24, 2, shown_hint("↑ / ↓ / Возврат- ESC/ Выход- F9/ PgDn/")).press("F1");
  EXPECT_EQ(help::MENUHELP("b", 2, 1, c, view, help::HelpKey::f1), help::HelpKey::f1);
}

TEST_F(HelpWindow, HintLabelsAreGreyAndTheirSeparatorsBlank) {
  install({{"a", "A", numbered_lines(2)}});
  ui::PUT_STRING(1, 25, "под помощью"_cp);
  help::ArticleView view;
  h.script().press("F9");
  EXPECT_EQ(help::MENUHELP("a", 2, 1, help::article_colours(), view, help::HelpKey::enter),
            help::HelpKey::f9);
  const platform::TextScreen& f = h.script().last_frame();
  // " Помощь- F1/   Возврат- ESC/  Выход- F9" from column 2: the first "/" is in column 13.
  EXPECT_EQ(f.attr_at(1, 24), 0x07);
  EXPECT_EQ(f.attr_at(2, 24), 0x70);
  EXPECT_EQ(f.attr_at(12, 24), 0x70) << "the 1 of F1";
  EXPECT_EQ(f.char_at(13, 24), ' ');
  EXPECT_EQ(f.attr_at(13, 24), 0x07) << "a separator";
  EXPECT_EQ(f.attr_at(14, 24), 0x70);
  EXPECT_EQ(f.attr_at(41, 24), 0x07) << "after the hint";
  EXPECT_FALSE(harness::screen_has_at(f, 25, 1, "под помощью")) << "row 25 is cleared";
}

TEST_F(HelpWindow, ArticleOf160LinesPagesToItsEnd) {
  // 160 lines with the title: 159 of text, 8 pages; the last page is moved back to end there.
  install({{"длинная", "Длинная", numbered_lines(159)}});
  for (int i = 0; i < 8; ++i) h.script().press("PgDn");
  h.script().expect_at(2, kText, "Строка 140").expect_at(21, kText, "Строка 159").press("Esc");
  help::HELP("длинная"_cp);
}

TEST_F(HelpWindow, IndexOfOneRecordIsRead) {
  install({{"одна", "Одна", {"единственная статья"}}});
  h.script().expect("единственная статья").press("Esc");
  help::HELP("ОДНА"_cp);
}

}  // namespace
