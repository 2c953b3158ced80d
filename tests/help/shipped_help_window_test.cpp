// The installed help file in the help window.
#include <gtest/gtest.h>

#include <string>

#include "help/help.h"
#include "help/help_window.h"
#include "help/menu_help.h"
#include "platform/cp866.h"
#include "tests/help/help_fixture.h"

namespace {

class ShippedHelpWindow : public helptest::HelpTest {
 protected:
  // The path has no extension, as one name stands for both the .frt and the .txt file.
  void SetUp() override { help::ADD_HLP_FILE(ZUL_PROGRAM_DIR "/help-ats"); }
};

TEST_F(ShippedHelpWindow, EveryArticleFitsItsWindow) {
  for (const help::IndexRecord& r : help_.files[0].index.records) {
    const std::string name = platform::cp866_to_utf8(r.name);
    SCOPED_TRACE(name);
    help::ArticleView view;
    // The script is set before the call because MENUHELP returns only when a key ends it. The
    // caption must be on the screen before F9 is pressed, and the returned f9 shows that this key
    // closed the window.
    h.script().expect(platform::cp866_to_utf8(r.caption)).press("F9");
    EXPECT_EQ(help::MENUHELP(r.name, 2, 1, help::article_colours(), view, help::HelpKey::enter),
              help::HelpKey::f9);
    const platform::TextScreen& f = h.script().last_frame();
    // Columns count from 1, so 0 means that no corner was found. In CP866 201 is ╔ and 187 is ╗;
    // both must stand in row 1, the left one first, or the frame does not fit on the screen.
    int left = 0, right = 0;
    for (int x = 1; x <= platform::TextScreen::kColumns; ++x) {
      if (f.char_at(x, 1) == 201) left = x;
      if (f.char_at(x, 1) == 187) right = x;
    }
    EXPECT_GE(left, 1);
    EXPECT_GT(right, left);
  }
}

TEST_F(ShippedHelpWindow, ScreenTopicsOpenInAnyCaseAndF1ShowsScreenControl) {
  for (std::string_view topic :
       {"ГЛАВНОЕ МЕНЮ"_cp, "Таблица Оценок"_cp, "печать материалов"_cp, "СПИСОК ТЕМ"_cp, "пробный опрос"_cp,
        "список предметов"_cp, "предметов"_cp, "список студентов"_cp, "карточка студента"_cp, "протокола"_cp,
        "ведомость"_cp}) {
    SCOPED_TRACE(platform::cp866_to_utf8(topic));
    // F1 inside the topic opens the screen control article, the first Esc goes back to the topic,
    // and the second leaves the help so that HELP returns.
    h.script()
        .press("F1")
        .expect("Управление экраном")
        .expect_at(24, 2, helptest::shown_hint(" ↑ / ↓ /  Возврат - ESC/  Выход - F9"))
        .press("Esc")
        .expect_absent("Управление экраном")
        .press("Esc");
    help::HELP(topic);
  }
}

}  // namespace
