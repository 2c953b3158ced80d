#include "help/menu_help.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "help/articles.h"
#include "help/help_index.h"
#include "platform/keys.h"
#include "support/case.h"
#include "support/memory.h"
#include "ui/boxes.h"
#include "ui/keyboard.h"
#include "ui/screen_state.h"

namespace help {
namespace {

using platform::Key;
namespace ascii = platform::ascii;
namespace scan = platform::scan;

// A link of the view and the article line it stands on.
struct ShownLink {
  Link link;
  int line = 0;  // 1-based text line of the article
};

bool overlaps(const Link& a, const Link& b) { return a.start < b.end && b.start < a.end; }

class HelpMenu {
 public:
  HelpMenu(const ArticleText& article, int top_row, const HelpColours& colours, bool screen_control,
           bool opened_by_f1)
      : lines_(article.lines),
        window_(article.count, article.longest, top_row, colours),
        screen_control_(screen_control),
        opened_by_f1_(opened_by_f1) {}

  // The first view from line 1 with link 1 selected; coming back (`earlier`), the view and
  // the link of that visit.
  void open(const ArticleView* earlier) {
    set_view(1, window_.paged() ? kPageLines : window_.lines());
    select(1);
    if (!earlier) return;
    moved_down_ = earlier->moved_down;
    if (window_.paged()) {
      set_view(earlier->first_line, earlier->first_line + kPageLines - 1);
      set_page((last_ + kPageLines - 1) / kPageLines);
    }
    const int found = find_by_name(earlier->link_name, moved_down_);
    select(found ? found : 1);
  }

  // Reads keys until one ends the window; returns it.
  HelpKey run() {
    for (;;) {
      ui::FLUSH_KEYS();
      draw();
      const Key k = ui::read_key();
      if (const std::optional<HelpKey> end = ending(k)) {
        if (*end == HelpKey::esc) window_.clear_text();
        return *end;
      }
      if (k.extended) handle_move(k.code);
    }
  }

  // What a later return to the article needs.
  ArticleView view() const {
    ArticleView v;
    v.first_line = first_;
    v.moved_down = moved_down_;
    v.link_number = current_;
    if (const ShownLink* s = selected()) v.link_name = s->link.target;
    return v;
  }

 private:
  // --- drawing

  void draw() const {
    draw_hint(hint_text(hint()));
    window_.draw_frame(lines_.empty() ? std::string_view() : std::string_view(lines_[0]));
    window_.clear_text();
    for (int line = first_; line <= last_; ++line)
      window_.draw_text(row_of(line), shown_line(text(line)), window_.colours().text);
    if (window_.paged()) window_.draw_scroll_bar(first_, last_);
    for (const ShownLink& l : links_) draw_link(l, window_.colours().link);
    if (const ShownLink* s = selected()) draw_link(*s, window_.colours().selected);
  }

  // Two blanks, the name and two blanks: the cells of "@@", the name and "##".
  void draw_link(const ShownLink& l, std::uint8_t colour) const {
    const std::string shown = shown_line(text(l.line));
    const std::size_t from = l.link.start - 1 - kLinkOpen.size();
    const std::size_t count = l.link.end - l.link.start + kLinkOpen.size() + kLinkClose.size();
    window_.draw_text(row_of(l.line), std::string_view(shown).substr(from, count), colour, from);
  }

  HintState hint() const {
    HintState h;
    h.opened_by_f1 = opened_by_f1_;
    h.screen_control = screen_control_;
    h.paged = window_.paged();
    h.has_links = !links_.empty();
    h.at_start = first_ == 1;
    h.at_end = last_ >= window_.lines();
    return h;
  }

  // --- keys

  // The key that ends the window, if k is one: Enter only when the view has links.
  std::optional<HelpKey> ending(const Key& k) const {
    if (k == Key{ascii::kEnter, false}) return links_.empty() ? std::nullopt : std::optional(HelpKey::enter);
    if (k == Key{ascii::kEsc, false}) return HelpKey::esc;
    if (k == Key{scan::kF1, true}) return HelpKey::f1;
    if (k == Key{scan::kF9, true}) return HelpKey::f9;
    return std::nullopt;
  }

  void handle_move(std::uint8_t code) {
    const int count = static_cast<int>(links_.size());
    switch (code) {
      case scan::kHome: select(1); break;
      case scan::kEnd: select(count); break;
      case scan::kLeft: select(current_ == 1 ? count : current_ - 1); break;
      case scan::kRight: select(current_ == count ? 1 : current_ + 1); break;
      case scan::kUp: move_vertically(-1); break;
      case scan::kDown: move_vertically(1); break;
      case scan::kPgUp:
        if (window_.paged()) show_page(page_ - 1);
        break;
      case scan::kPgDn:
        if (window_.paged() && last_ < window_.lines()) show_page(page_ + 1);
        break;
      default: break;
    }
  }

  // Up (-1) or Down (1): the nearest link on an earlier or later line that overlaps the
  // selected one's columns; when there is none, one line of scrolling if the view can move.
  void move_vertically(int by) {
    if (const int target = link_across(by)) return select(target);
    if (by < 0 ? first_ > 1 : last_ < window_.lines()) scroll(by);
  }

  // The view moves one line; the link on the line that came in is selected, else the one
  // selected before if it is still in view, else link 1.
  void scroll(int by) {
    const std::optional<ShownLink> kept = selected() ? std::optional(*selected()) : std::nullopt;
    set_view(first_ + by, last_ + by);
    if (const int edge = first_link_on(by < 0 ? first_ : last_))
      select(edge);
    else
      reselect(kept);
    moved_down_ = by > 0;
  }

  void show_page(int page) {
    set_page(page);
    set_view((page_ - 1) * kPageLines + 1, page_ * kPageLines);
    select(1);
    moved_down_ = false;
  }

  // --- the view and its links

  // Lines first..last in view, moved back to end at the last line; their links collected.
  void set_view(int first, int last) {
    last = std::min(last, window_.lines());
    first = std::max(1, std::min(first, last - window_.height() + 1));
    first_ = first;
    last_ = std::max(last, first - 1);
    collect_links();
  }

  void set_page(int page) { page_ = std::clamp(page, 1, std::max(1, window_.pages())); }

  // The links of the visible lines (at most kMaxLinks).
  void collect_links() {
    links_.clear();
    for (int line = first_; line <= last_; ++line)
      for (const Link& l : find_links(text(line))) {
        if (static_cast<int>(links_.size()) == kMaxLinks) return;
        links_.push_back({l, line});
      }
  }

  // The selected link by its 1-based number in the table; 0 when the view has none.
  void select(int number) {
    current_ = links_.empty() ? 0 : std::clamp(number, 1, static_cast<int>(links_.size()));
  }

  const ShownLink* selected() const {
    return current_ > 0 ? &links_[static_cast<std::size_t>(current_ - 1)] : nullptr;
  }

  // The first link on the line, or 0.
  int first_link_on(int line) const {
    for (std::size_t i = 0; i < links_.size(); ++i)
      if (links_[i].line == line) return static_cast<int>(i) + 1;
    return 0;
  }

  // The link by its target's name: the first match, or the last with `last_match`; 0 if none.
  int find_by_name(std::string_view name, bool last_match) const {
    int found = 0;
    for (std::size_t i = 0; i < links_.size(); ++i)
      if (links_[i].link.target == name) {
        found = static_cast<int>(i) + 1;
        if (!last_match) break;
      }
    return found;
  }

  // After a change of view: the same link when it is still in view, else link 1.
  void reselect(const std::optional<ShownLink>& previous) {
    if (previous)
      for (std::size_t i = 0; i < links_.size(); ++i)
        if (links_[i].line == previous->line && links_[i].link.start == previous->link.start) {
          current_ = static_cast<int>(i) + 1;
          return;
        }
    select(1);
  }

  // Searching the table backwards (by -1) or forwards (by 1) from the selected link: the
  // first link on an earlier or later line whose columns overlap it; 0 if none.
  int link_across(int by) const {
    const ShownLink* from = selected();
    if (!from) return 0;
    for (int i = current_ + by; i >= 1 && i <= static_cast<int>(links_.size()); i += by) {
      const ShownLink& l = links_[static_cast<std::size_t>(i - 1)];
      if ((by < 0 ? l.line < from->line : l.line > from->line) && overlaps(l.link, from->link)) return i;
    }
    return 0;
  }

  std::string_view text(int line) const { return lines_[static_cast<std::size_t>(line)]; }
  int row_of(int line) const { return line - first_; }

  const std::vector<std::string>& lines_;  // [0] the title, then lines 1..n
  HelpWindow window_;
  bool screen_control_, opened_by_f1_;
  int first_ = 1, last_ = 0;  // the view
  int page_ = 1;
  std::vector<ShownLink> links_;  // the links of the view, in line order
  int current_ = 0;               // the selected link, 0 = none
  bool moved_down_ = false;       // the view was last moved by Down
};

}  // namespace

HelpKey MENUHELP(std::string_view name, int top_row, int slot, const HelpColours& colours, ArticleView& view,
                 HelpKey key_in) {
  support::Charge link_table = support::Charge::take(kLinkTableBytes);
  if (!link_table) {
    ui::WARNING_BOX("HELP_UT.MENUHELP : Мало памяти для расстан табл HELP "_cp);
    return HelpKey::esc;
  }
  FetchedArticle fetched = POISKHELP(name, slot);
  if (!fetched.article) {
    // Told of with the memory given back; the reader goes back.
    link_table.release();
    if (!fetched.fault.empty()) ui::WARNING_BOX(fetched.fault);
    return HelpKey::esc;
  }
  if (!fetched.fault.empty()) ui::WARNING_BOX(fetched.fault);

  ui::FULL_WINDOW();
  HelpMenu menu(*fetched.article, top_row, colours, support::equal_ignoring_case(name, kScreenControlArticle),
                key_in == HelpKey::f1);
  menu.open(key_in == HelpKey::esc ? &view : nullptr);
  const HelpKey key = menu.run();
  view = menu.view();
  ui::FULL_WINDOW();
  return key;
}

}  // namespace help
