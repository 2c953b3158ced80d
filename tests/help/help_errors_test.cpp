// Damaged or missing help files: a missing one gives its message in the fatal box at its
// registration; a damaged one is told in a warning and shown as far as it goes, and the
// program goes on. Never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "help/help.h"
#include "help/menu_help.h"
#include "platform/cp866.h"
#include "support/fatal.h"
#include "support/memory.h"
#include "tests/help/help_fixture.h"
#include "ui/boxes.h"

namespace {

using helptest::Article;
using helptest::HelpBytes;
using helptest::numbered_lines;

class HelpErrors : public helptest::HelpTest {
 protected:
  // Runs `what`, which must end in the fatal box; returns the message as UTF-8.
  std::string fatal_message(const std::function<void()>& what) {
    // Queued before the call because the steps are played only while the program waits for a key:
    // the box must be up by then, and Enter closes it.
    h.script().expect("ОШИБКА").press("Enter");
    try {
      what();
    } catch (const support::ProgramExit& e) {
      return platform::cp866_to_utf8(e.message);
    }
    ADD_FAILURE() << "no fatal error";
    return {};
  }
  std::string b() const { return platform::cp866_to_utf8(base()); }
};

TEST_F(HelpErrors, DamagedFilesAreToldAndShownAsFarAsTheyGo) {
  const std::vector<Article> articles = {{"а", "А", numbered_lines(3)}, {"б", "Б", numbered_lines(3)}};
  const struct {
    const char* what;
    std::function<void(HelpBytes&)> damage;
    std::string message;  // a part of the warning
    std::string shown;    // a line of the article shown after it; empty: none is
  } cases[] = {
      {"start past the end",
       [](HelpBytes& x) { x.records[1].start = static_cast<std::uint32_t>(x.text.size()) + 10; },
       "HELP_UT.POISKHELP: фрагмент <б> вне файла", ""},
      {"text ends inside the article", [](HelpBytes& x) { x.text.resize(x.text.size() - 5); },
       "HELP_UT.POISKHELP: фрагмент <б> вне файла", "Строка 02"},
      {"start near 4 GB", [](HelpBytes& x) { x.records[1].start = 0xFFFFFFF0u; },
       "HELP_UT.POISKHELP: фрагмент <б> вне файла", ""},
      {"no line end at all", [](HelpBytes& x) { x.records[1].length = 1; },
       "HELP_UT.POISKHELP: фрагмент <б> без заголовка в", ""},
      {"161 lines",
       [](HelpBytes& x) {
         x = helptest::compile({{"б", "Б", numbered_lines(160)}});
       },
       "фрагмент <б> длинее 160", "Строка 01"},  // the row breaks before "строк."
      {"empty index", [](HelpBytes& x) { x.records.clear(); }, "HELP_UT.GETPARAM :статьи <б> нет в HLP-файле",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    help_.files.clear();
    HelpBytes bytes = helptest::compile(articles);
    c.damage(bytes);
    helptest::write_help(base(), bytes);
    help::ADD_HLP_FILE(base());
    h.script().expect("ПРЕДУПРЕЖДЕНИЕ").expect(c.message).press("Enter");
    if (!c.shown.empty()) h.script().expect(c.shown).press("Esc");
    EXPECT_NO_THROW(help::HELP("б"_cp));
    EXPECT_EQ(h.script().steps_left(), 0u);
    EXPECT_EQ(h.toolkit().video_stack.depth(), 0u);
  }
}

TEST_F(HelpErrors, ALinkToAnArticleNotThereLeadsBackToTheOneItLeftFrom) {
  install({{"а", "Статья А", {"См. @@в##"}}});
  h.script().press("Enter").expect("статьи <в> нет в HLP-файле").press("Enter");
  h.script().expect("Статья А").press("Esc");
  help::HELP("а"_cp);
  EXPECT_EQ(h.script().steps_left(), 0u);
}

TEST_F(HelpErrors, MissingFiles) {
  EXPECT_EQ(fatal_message([&] { help::ADD_HLP_FILE(base()); }),
            "HELP_UT.INIHELP: Ошибка #2 открытия " + b() + ".frt");

  help_.files.clear();
  helptest::write_help(base(), helptest::compile({{"а", "А", {"x"}}}));
  // write_help makes both files; an index without its text must already fail at registration.
  std::filesystem::remove(base() + ".txt");
  const std::string text_missing = fatal_message([&] { help::ADD_HLP_FILE(base()); });
  EXPECT_NE(text_missing.find(b() + ".txt"), std::string::npos) << text_missing;

  help_.files.clear();
  EXPECT_EQ(fatal_message([] { help::HELP("а"_cp); }), "HELP_UT.GETPARAM : HLP-файл #1 не открыт");
}

TEST_F(HelpErrors, ShortageOfMemoryIsToldAndTheArticleLeft) {
  install({{"а", "А", numbered_lines(3)}});
  const std::size_t article_bytes = help_.files[0].index.records[0].length;
  const struct {
    std::size_t left;
    std::string message;
  } cases[] = {
      {help::kLinkTableBytes - 1, "HELP_UT.MENUHELP : Мало памяти для расстан табл HELP"},
      {help::kLinkTableBytes + article_bytes - 1, "HELP_UT.POISKHELP: Мало памяти для фрагмента  <а>"},
      {help::kLinkTableBytes + article_bytes + 5 * 81 - 1,
       "HELP_UT.POISKHELP : мало дин. памяти для образа экрана HELP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    support::MemoryBudget& m = h.memory();
    // The window itself and the warning box take no memory.
    support::Charge taken = support::Charge::take(m.max_avail() - c.left);
    ASSERT_TRUE(taken);
    help::ArticleView view;
    h.script().expect("ПРЕДУПРЕЖДЕНИЕ").expect(c.message).press("Enter");
    EXPECT_EQ(help::MENUHELP("а"_cp, 2, 1, help::article_colours(), view, help::HelpKey::enter),
              help::HelpKey::esc);
    EXPECT_EQ(h.script().steps_left(), 0u);
  }
}

TEST_F(HelpErrors, AnArticleNotThereLeavesHelpCleanly) {
  install({{"а", "А", {"x"}}});
  const std::size_t depth = h.toolkit().video_stack.depth();
  h.script().expect("ПРЕДУПРЕЖДЕНИЕ").press("Enter");
  help::HELP("нет такой"_cp);
  EXPECT_EQ(h.toolkit().video_stack.depth(), depth);
  EXPECT_TRUE(h.screen().cursor_visible());
}

TEST_F(HelpErrors, SixthHelpFileEndsTheProgram) {
  helptest::write_help(base(), helptest::compile({{"а", "А", {"x"}}}));
  // Registering the same file again is accepted, and each call takes a slot of its own.
  for (int i = 0; i < help::kMaxHelpFiles; ++i) help::ADD_HLP_FILE(base());
  h.script().expect("ПРЕДУПРЕЖДЕНИЕ").expect("Число HLP-файлов больше 5").press("Enter");
  EXPECT_THROW(help::ADD_HLP_FILE(base()), support::ProgramExit);
  EXPECT_EQ(help_.files.size(), 5u);
}

}  // namespace

namespace {

// Articles the compiler would refuse still show: lines as wide as the screen, more than
// 100 links in view, a link cut off by the 79-character limit, an empty text.
TEST_F(HelpErrors, OddArticlesShowWithoutFault) {
  std::string many;
  for (int i = 0; i < 13; ++i) many += "@@б##";  // 65 characters, 13 links a line
  const std::string wide(79, 'w');
  // Nine lines of 13 links give 117. The second line has 82 characters; the cut at 79 takes its
  // closing marks and leaves no link.
  install({
      {"а",
       "А",
       {wide, std::string(75, 'x') + "@@нет##", many, many, many, many, many, many, many, many, many}},
      {"б", "Б", {}},
  });
  h.script()
      .press("End")
      .press("Up")
      .press("Down")
      .press("Right")
      .press("Enter")
      .expect("Б")
      .press("Esc")
      .press("Esc");
  help::HELP("а"_cp);
  EXPECT_EQ(h.toolkit().video_stack.depth(), 0u);
}

}  // namespace
