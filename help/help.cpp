#include "help/help.h"

#include <string>
#include <vector>

#include "help/help_window.h"
#include "help/menu_help.h"
#include "ui/cursor.h"
#include "ui/draw.h"
#include "ui/screen_state.h"

namespace help {

namespace {

constexpr int kArticleTopRow = 2;
constexpr int kScreenControlTopRow = 3;

}  // namespace

void HELP(std::string_view topic) {
  struct Entry {
    std::string name;
    ArticleView view;
  };
  ui::HIDE_CURSOR();
  ui::PUSH_SCREEN();
  std::vector<Entry> history;
  std::string current(topic);
  HelpKey key_in = HelpKey::enter;
  ArticleView restore;
  for (bool leave = false; !leave;) {
    ArticleView view = key_in == HelpKey::esc ? restore : ArticleView{};
    const HelpKey key = MENUHELP(current, kArticleTopRow, 1, article_colours(), view, key_in);
    history.push_back({current, view});
    ui::CLEAR_FROM_ROW(ui::kPlainColour, 1);
    switch (key) {
      case HelpKey::f1: {
        ui::PUSH_SCREEN();
        ArticleView control;
        HelpKey inner;
        do {
          inner = MENUHELP(kScreenControlArticle, kScreenControlTopRow, 1, screen_control_colours(), control,
                           HelpKey::f1);
        } while (inner == HelpKey::f1);
        ui::POP_SCREEN();
        if (inner == HelpKey::f9) {
          leave = true;
        } else if (inner == HelpKey::esc) {
          restore = history.back().view;
          history.pop_back();
          key_in = HelpKey::esc;
        } else {
          // A link of the screen control article: read on from there; Esc comes back here.
          current = control.link_name;
          key_in = HelpKey::enter;
        }
        break;
      }
      case HelpKey::enter:
        current = view.link_name;
        key_in = HelpKey::enter;
        break;
      case HelpKey::esc:
        history.pop_back();
        if (history.empty()) {
          leave = true;
        } else {
          current = history.back().name;
          restore = history.back().view;
          history.pop_back();
          key_in = HelpKey::esc;
        }
        break;
      case HelpKey::f9: leave = true; break;
    }
  }
  ui::POP_SCREEN();
  ui::SHOW_CURSOR();
}

}  // namespace help
