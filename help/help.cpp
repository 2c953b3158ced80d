#include "help/help.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/screen.h"
#include "support/case.h"
#include "support/fatal.h"
#include "support/runtime.h"
#include "ui/boxes.h"
#include "ui/cursor.h"
#include "ui/draw.h"
#include "ui/keyboard.h"
#include "ui/screen_state.h"
#include "ui/toolkit.h"

namespace help {

namespace {

using platform::TextScreen;

constexpr std::uint8_t kScreenColour = 0x07;  // grey on black
constexpr std::uint8_t kHintColour = 0x70;    // the hint's labels
constexpr int kHintRow = 24;
constexpr char kArrowUp = 24, kArrowDown = 25, kArrowRight = 26, kArrowLeft = 27;
constexpr char kScrollBar = static_cast<char>(178);
constexpr std::size_t kImageBytesPerLine = 81;

// The slot's file, or nullptr after an error box.
HelpFile* file_of(int slot, std::string_view operation) {
  HelpSystem& h = help_system();
  if (slot < 1 || slot > static_cast<int>(h.files.size())) {
    ui::ERROR_BOX("HELP_UT." + std::string(operation) + std::string(" : HLP-файл #"_cp) + std::to_string(slot) +
                  std::string(" не открыт"_cp));
    return nullptr;
  }
  return &h.files[static_cast<std::size_t>(slot - 1)];
}

std::string quoted_names(std::string_view name, const HelpFile& f) {
  return "<" + std::string(name) + std::string("> HLP-файла"_cp) + " <" + f.base_name + "> ";
}

// The double frame of the help window (corners 201 187 200 188, sides 205 186): the title is
// centred in the top border when it fits the inner width; otherwise the complaint and the
// title are written at the cursor in place of the rest.
void draw_frame(int x1, int y1, int x2, int y2, std::uint8_t colour, std::string_view title) {
  TextScreen& s = platform::current().screen;
  auto put = [&](int x, int y, char c) {
    if (x >= 1 && y >= 1) s.put_cell(x, y, static_cast<std::uint8_t>(c), colour);
  };
  ui::draw_border(ui::kDoubleBorder, x1, y1, x2, y2, colour);
  if (title.empty()) return;
  const int inner = x2 - x1 - 1;
  const int n = static_cast<int>(title.size());
  if (n <= inner) {
    const int at = x1 + 1 + (inner - n) / 2;
    for (int i = 0; i < n; ++i) put(at + i, y1, title[static_cast<std::size_t>(i)]);
  } else {
    const std::uint8_t old = s.text_attr;
    s.text_attr = colour;
    s.write(std::string("utilit2: Слишком длинный заголовок "_cp) + std::string(title));
    s.text_attr = old;
  }
}

// A part of a line in one colour, kept inside columns left..right.
void put_part(int x, int y, std::string_view text, std::uint8_t colour, int left, int right) {
  TextScreen& s = platform::current().screen;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cx = x + static_cast<int>(i);
    if (cx >= left && cx <= right) s.put_cell(cx, y, static_cast<std::uint8_t>(text[i]), colour);
  }
}

struct ShownLink {
  Link link;
  int line = 0;  // line of the article (1-based text line)
};

// The hint line's text.
std::string hint_text(bool opened_by_f1, bool screen_control, bool paged, bool has_links,
                      bool at_start, bool at_end) {
  const std::string arrows_up_down = std::string(1, kArrowUp) + " / " + std::string(1, kArrowDown);
  if (screen_control) {
    if (paged) return " " + arrows_up_down + std::string(" /  Возврат - ESC/  Выход - F9"_cp);
    return std::string(" Возврат - ESC/ Выход - F9"_cp);
  }
  std::string s = opened_by_f1 ? "" : std::string(" Помощь- F1/ "_cp);
  if (has_links) {
    s += std::string(1, kArrowRight) + " / " + std::string(1, kArrowLeft) + " / " + arrows_up_down +
         " / Home/ End/ Enter/ Esc/ F9/";
  } else if (paged) {
    s += arrows_up_down + std::string(" / Возврат- ESC/ Выход- F9"_cp);
  } else {
    s += std::string("  Возврат- ESC/  Выход- F9"_cp);
  }
  if (paged) {
    if (!at_end) s += "/ PgDn/";
    if (!at_start) s += "/ PgUp/";
  }
  return s;
}

void draw_hint(const std::string& hint) {
  TextScreen& s = platform::current().screen;
  for (int y = kHintRow; y <= TextScreen::kRows; ++y)
    for (int x = 1; x <= TextScreen::kColumns; ++x) s.put_cell(x, y, ' ', kScreenColour);
  for (std::size_t i = 0; i < hint.size(); ++i) {
    const int x = 2 + static_cast<int>(i);
    if (x > TextScreen::kColumns) break;
    if (hint[i] == '/')
      s.put_cell(x, kHintRow, ' ', kScreenColour);
    else
      s.put_cell(x, kHintRow, static_cast<std::uint8_t>(hint[i]), kHintColour);
  }
}

std::uint8_t swapped(std::uint8_t c) { return static_cast<std::uint8_t>((c << 4) | (c >> 4)); }

bool overlaps(const Link& a, const Link& b) { return a.start < b.end && b.start < a.end; }

// One shown article: its geometry, its view and the links of the view.
class HelpWindow {
 public:
  HelpWindow(const ArticleText& article, int top_row, const HelpColours& colours)
      : lines_(article.lines), n_(article.count), colours_(colours), top_(top_row) {
    pages_ = (n_ + kPageLines - 1) / kPageLines;
    paged_ = pages_ >= 2;
    height_ = paged_ ? kPageLines : n_;
    width_ = static_cast<int>(article.longest);
    left_ = (TextScreen::kColumns - width_) / 2;
  }

  bool paged() const { return paged_; }
  int first() const { return first_; }
  int last() const { return last_; }
  int lines() const { return n_; }
  const std::vector<ShownLink>& links() const { return links_; }
  int current() const { return current_; }

  void initial_view() { set_view(1, paged_ ? kPageLines : n_); }
  void set_view(int first, int last) {
    last = std::min(last, n_);
    first = std::max(1, std::min(first, last - height_ + 1));
    first_ = first;
    last_ = std::max(last, first - 1);
  }
  void set_page(int page) { page_ = std::clamp(page, 1, std::max(1, pages_)); }
  int page() const { return page_; }

  // Collects the links of the visible lines (at most kMaxLinks).
  void collect_links() {
    links_.clear();
    for (int line = first_; line <= last_; ++line)
      for (const Link& l : find_links(text(line))) {
        if (static_cast<int>(links_.size()) == kMaxLinks) return;
        links_.push_back({l, line});
      }
  }
  // The selected link as the 1-based number in the table, 0 when the view has none.
  void select(int number) { current_ = links_.empty() ? 0 : std::clamp(number, 1, static_cast<int>(links_.size())); }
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
  void reselect(const ShownLink* previous) {
    if (previous)
      for (std::size_t i = 0; i < links_.size(); ++i)
        if (links_[i].line == previous->line && links_[i].link.start == previous->link.start) {
          current_ = static_cast<int>(i) + 1;
          return;
        }
    select(1);
  }

  void draw(std::string_view hint) {
    draw_hint(std::string(hint));
    TextScreen& s = platform::current().screen;
    const int x1 = left_ - 1, x2 = left_ + width_ + 1;
    draw_frame(x1, top_ - 1, x2, top_ + height_, colours_.text, lines_.empty() ? "" : lines_[0]);
    // The text window: columns left .. left + width, the text from its second column.
    const int wl = std::max(1, left_), wr = std::min(TextScreen::kColumns, left_ + width_);
    for (int y = top_; y < top_ + height_; ++y)
      for (int x = wl; x <= wr; ++x) s.put_cell(x, y, ' ', colours_.text);
    for (int line = first_; line <= last_; ++line)
      put_part(left_ + 1, row_of(line), shown_line(text(line)), colours_.text, wl, wr);
    if (paged_) draw_scroll_bar();
    for (const ShownLink& l : links_) draw_link(l, colours_.link);
    if (current_ > 0) draw_link(links_[static_cast<std::size_t>(current_ - 1)], colours_.selected);
  }

  void clear_text_window() {
    TextScreen& s = platform::current().screen;
    for (int y = top_; y < top_ + height_; ++y)
      for (int x = std::max(1, left_); x <= std::min(TextScreen::kColumns, left_ + width_); ++x)
        s.put_cell(x, y, ' ', colours_.text);
  }

 private:
  std::string_view text(int line) const { return lines_[static_cast<std::size_t>(line)]; }
  int row_of(int line) const { return top_ + (line - first_); }

  void draw_link(const ShownLink& l, std::uint8_t colour) {
    // Two blanks, the name and two blanks: the cells of "@@", the name and "##".
    const std::string shown = shown_line(text(l.line));
    const std::size_t from = l.link.start - 1 - kLinkOpen.size();
    const std::size_t count = l.link.end - l.link.start + kLinkOpen.size() + kLinkClose.size();
    put_part(left_ + 1 + static_cast<int>(from), row_of(l.line), std::string_view(shown).substr(from, count), colour,
             std::max(1, left_), std::min(TextScreen::kColumns, left_ + width_));
  }

  void draw_scroll_bar() {
    TextScreen& s = platform::current().screen;
    const int x = left_ + width_ + 1;
    const int bottom = top_ + height_ - 1;
    for (int y = top_ + 1; y <= bottom; ++y) s.put_cell(x, y, static_cast<std::uint8_t>(kScrollBar), colours_.text);
    if (first_ != 1) s.put_cell(x, top_, static_cast<std::uint8_t>(kArrowUp), colours_.text);
    if (last_ < n_) s.put_cell(x, bottom, static_cast<std::uint8_t>(kArrowDown), colours_.text);
    int marker;
    if (first_ == 1) {
      marker = top_;
    } else if (n_ - first_ < height_) {
      marker = bottom;
    } else {
      const int span = n_ - height_;
      marker = top_ + (2 * height_ * first_ + span) / (2 * span);
      marker = std::clamp(marker, top_ + 1, bottom - 1);
    }
    s.put_cell(x, marker, static_cast<std::uint8_t>(kScrollBar), swapped(colours_.text));
  }

  const std::vector<std::string>& lines_;  // [0] the title, then lines 1..n
  int n_;
  HelpColours colours_;
  int top_;
  int pages_ = 0, page_ = 1;
  bool paged_ = false;
  int height_ = 0, width_ = 0, left_ = 0;
  int first_ = 1, last_ = 0;
  std::vector<ShownLink> links_;
  int current_ = 0;
};

bool is_key(const platform::Key& k, std::uint8_t code, bool extended) {
  return k.code == code && k.extended == extended;
}

}  // namespace

HelpSystem& help_system() {
  return platform::Installed<HelpSystem>::get("help::HelpSystem is not installed");
}

bool has_help_system() { return platform::Installed<HelpSystem>::has(); }

void ADD_HLP_FILE(std::string_view base_name) {
  HelpSystem& h = help_system();
  if (static_cast<int>(h.files.size()) >= kMaxHelpFiles) {
    const std::string msg = std::string("Число HLP-файлов больше "_cp) + std::to_string(kMaxHelpFiles);
    ui::WARNING_BOX(msg);
    throw support::ProgramExit{msg};
  }
  h.files.emplace_back();
  INIHELP(base_name, static_cast<int>(h.files.size()));
}

bool INIHELP(std::string_view base_name, int slot) {
  HelpSystem& h = help_system();
  if (slot < 1 || slot > kMaxHelpFiles) {
    ui::ERROR_BOX("HELP_UT.INIHELP: slot " + std::to_string(slot));
    return false;
  }
  if (static_cast<int>(h.files.size()) < slot) h.files.resize(static_cast<std::size_t>(slot));
  HelpFile& f = h.files[static_cast<std::size_t>(slot - 1)];
  f.base_name = std::string(base_name.substr(0, kBaseNameCapacity));
  f.index = {};
  f.text.close();

  const std::string index_name = f.base_name + ".frt";
  support::DosFile index_file;
  if (!support::TRY_RESET_FILE(index_file, index_name, kRecordSize)) {
    ui::ERROR_BOX(std::string("HELP_UT.INIHELP: Ошибка #"_cp) + std::to_string(support::runtime().last_io_error) +
                  std::string(" открытия "_cp) + index_name);
    return false;
  }
  std::uint64_t records = 0;
  std::string bytes;
  if (index_file.file_size(records) == 0 && records > 0) {
    bytes.resize(static_cast<std::size_t>(records) * kRecordSize);
    std::size_t done = 0;
    index_file.read_records(bytes.data(), static_cast<std::size_t>(records), done);
    bytes.resize(done * kRecordSize);
  }
  index_file.close();
  f.index = parse_index(bytes);
  return support::RESET_FILE_OR_FAIL(f.text, f.base_name + ".txt", 1);
}

const IndexRecord* GETPARAM(std::string_view name, int slot) {
  HelpFile* f = file_of(slot, "GETPARAM");
  if (!f) return nullptr;
  if (const IndexRecord* r = find_article(f->index, name)) return r;
  ui::ERROR_BOX(std::string("HELP_UT.GETPARAM :статьи <"_cp) + std::string(name) + std::string("> нет в HLP-файле"_cp) +
                " <" + f->base_name + "> ");
  return nullptr;
}

std::optional<ArticleText> POISKHELP(std::string_view name, int slot) {
  const IndexRecord* r = GETPARAM(name, slot);
  if (!r) return std::nullopt;
  HelpFile& f = *file_of(slot, "POISKHELP");
  ArticleText a;
  a.bytes_memory = support::Charge::take(r->length);
  if (!a.bytes_memory) {
    ui::ERROR_BOX(std::string("HELP_UT.POISKHELP: Мало памяти для фрагмента  "_cp) + quoted_names(name, f));
    return std::nullopt;
  }
  std::uint64_t size = 0;
  std::string bytes(r->length, '\0');
  std::size_t done = 0;
  if (f.text.file_size(size) != 0 || !range_within(*r, size) || f.text.seek(r->start) != 0 ||
      f.text.read_records(bytes.data(), bytes.size(), done) != 0 || done != bytes.size()) {
    ui::ERROR_BOX(std::string("HELP_UT.POISKHELP: фрагмент <"_cp) + std::string(name) + std::string("> вне файла "_cp) +
                  f.base_name + ".txt");
    return std::nullopt;
  }
  const std::size_t crs = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
  a.image_memory = support::Charge::take(crs * kImageBytesPerLine);
  if (!a.image_memory && crs > 0) {
    ui::ERROR_BOX("HELP_UT.POISKHELP : мало дин. памяти для образа экрана HELP "_cp);
    return std::nullopt;
  }
  ArticleLines split = split_article(bytes);
  if (split.status == ArticleLines::Status::too_many_lines) {
    ui::ERROR_BOX(std::string("В  "_cp) + f.base_name + std::string(".txt  фрагмент <"_cp) + std::string(name) +
                  std::string("> длинее "_cp) + std::to_string(kMaxArticleLines) + std::string(" строк."_cp));
    return std::nullopt;
  }
  if (split.status == ArticleLines::Status::no_title) {
    ui::ERROR_BOX(std::string("HELP_UT.POISKHELP: фрагмент <"_cp) + std::string(name) +
                  std::string("> без заголовка в "_cp) + f.base_name + ".txt");
    return std::nullopt;
  }
  a.lines = std::move(split.lines);
  a.count = static_cast<int>(a.lines.size()) - 1;
  a.longest = split.longest;
  return a;
}

HelpColours article_colours() {
  if (!ui::toolkit().adapter.colour) return {0x07, 0x0F, 0x70};
  return {0x1F, 0x1E, 0x2F};
}

HelpColours screen_control_colours() {
  if (!ui::toolkit().adapter.colour) return {0x07, 0x0F, 0x70};
  return {0x3F, 0x3E, 0x1E};
}

HelpKey MENUHELP(std::string_view name, int top_row, int slot, const HelpColours& colours, ArticleView& view,
                 HelpKey key_in) {
  support::Charge link_table = support::Charge::take(kLinkTableBytes);
  if (!link_table) {
    ui::ERROR_BOX("HELP_UT.MENUHELP : Мало памяти для расстан табл HELP "_cp);
    return HelpKey::f9;
  }
  std::optional<ArticleText> article = POISKHELP(name, slot);
  if (!article) return HelpKey::f9;

  ui::FULL_WINDOW();
  HelpWindow w(*article, top_row, colours);
  const bool screen_control = support::equal_ignoring_case(name, kScreenControlArticle);
  const bool opened_by_f1 = key_in == HelpKey::f1;
  bool moved_down = false;
  w.initial_view();
  w.collect_links();
  w.select(1);
  if (key_in == HelpKey::esc) {
    moved_down = view.moved_down;
    if (w.paged()) {
      w.set_view(view.first_line, view.first_line + kPageLines - 1);
      w.set_page((w.last() + kPageLines - 1) / kPageLines);
      w.collect_links();
    }
    const int found = w.find_by_name(view.link_name, moved_down);
    w.select(found ? found : 1);
  }

  HelpKey result = HelpKey::f9;
  for (bool done = false; !done;) {
    ui::FLUSH_KEYS();
    const bool has_links = !w.links().empty();
    w.draw(hint_text(opened_by_f1, screen_control, w.paged(), has_links, w.first() == 1, w.last() >= w.lines()));
    const platform::Key k = ui::read_key();
    const int count = static_cast<int>(w.links().size());
    const ShownLink* selected = w.current() > 0 ? &w.links()[static_cast<std::size_t>(w.current() - 1)] : nullptr;
    std::optional<ShownLink> kept;
    if (selected) kept = *selected;
    auto scroll = [&](int by) {
      w.set_view(w.first() + by, w.last() + by);
      w.collect_links();
      const int edge = w.first_link_on(by < 0 ? w.first() : w.last());
      if (edge)
        w.select(edge);
      else
        w.reselect(kept ? &*kept : nullptr);
      moved_down = by > 0;
    };
    if (is_key(k, 13, false)) {
      if (has_links) {
        result = HelpKey::enter;
        done = true;
      }
    } else if (is_key(k, 27, false)) {
      w.clear_text_window();
      if (!has_links) w.select(0);
      result = HelpKey::esc;
      done = true;
    } else if (!k.extended) {
      // other characters do nothing
    } else if (k.code == platform::scan::kF1) {
      result = HelpKey::f1;
      done = true;
    } else if (k.code == platform::scan::kF9) {
      result = HelpKey::f9;
      done = true;
    } else if (k.code == platform::scan::kHome) {
      if (has_links) w.select(1);
    } else if (k.code == platform::scan::kEnd) {
      if (has_links) w.select(count);
    } else if (k.code == platform::scan::kLeft) {
      if (has_links) w.select(w.current() == 1 ? count : w.current() - 1);
    } else if (k.code == platform::scan::kRight) {
      if (has_links) w.select(w.current() == count ? 1 : w.current() + 1);
    } else if (k.code == platform::scan::kUp || k.code == platform::scan::kDown) {
      const bool up = k.code == platform::scan::kUp;
      int target = 0;
      if (selected) {
        if (up) {
          for (int i = w.current() - 1; i >= 1 && !target; --i) {
            const ShownLink& l = w.links()[static_cast<std::size_t>(i - 1)];
            if (l.line < selected->line && overlaps(l.link, selected->link)) target = i;
          }
        } else {
          for (int i = w.current() + 1; i <= count && !target; ++i) {
            const ShownLink& l = w.links()[static_cast<std::size_t>(i - 1)];
            if (l.line > selected->line && overlaps(l.link, selected->link)) target = i;
          }
        }
      }
      if (target) {
        w.select(target);
      } else if (up && w.first() > 1) {
        scroll(-1);
      } else if (!up && w.last() < w.lines()) {
        scroll(1);
      }
    } else if (k.code == platform::scan::kPgUp && w.paged()) {
      w.set_page(w.page() - 1);
      w.set_view(w.page() * kPageLines - kPageLines + 1, w.page() * kPageLines);
      w.collect_links();
      w.select(1);
      moved_down = false;
    } else if (k.code == platform::scan::kPgDn && w.paged() && w.last() < w.lines()) {
      w.set_page(w.page() + 1);
      const int first = (w.page() - 1) * kPageLines + 1;
      w.set_view(first, first + kPageLines - 1);
      w.collect_links();
      w.select(1);
      moved_down = false;
    }
  }

  view.first_line = w.first();
  view.moved_down = moved_down;
  view.link_number = w.current();
  view.link_name = w.current() > 0 ? w.links()[static_cast<std::size_t>(w.current() - 1)].link.target : std::string();
  ui::FULL_WINDOW();
  return result;
}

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
    const HelpKey key = MENUHELP(current, 2, 1, article_colours(), view, key_in);
    history.push_back({current, view});
    ui::CLEAR_FROM_ROW(kScreenColour, 1);
    switch (key) {
      case HelpKey::f1: {
        ui::PUSH_SCREEN();
        ArticleView control;
        HelpKey inner;
        do {
          inner = MENUHELP(kScreenControlArticle, 3, 1, screen_control_colours(), control, HelpKey::f1);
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
      case HelpKey::f9:
        leave = true;
        break;
    }
  }
  ui::POP_SCREEN();
  ui::SHOW_CURSOR();
}

}  // namespace help
