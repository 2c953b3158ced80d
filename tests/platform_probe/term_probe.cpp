// A small program on the real terminal console, for the tmux smoke tests: it draws a frame
// with Cyrillic, box characters and colours, shows every key it decodes, and ends the way
// its mode asks when Enter is pressed (or by a signal).
//
//   term_probe MODE      MODE: echo (Enter ends normally), throw, segv, scroll
//
// In scroll mode it shows a framed list of 15 rows instead, and every key but Enter moves the
// list up by one row as the list editor scrolls, the next row coming in at its bottom; the
// rows beside the list carry their own numbers.
//
// F12 gives the terminal back (with a line on the normal screen) and takes it again.
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/signals.h"

namespace {

using platform::TextScreen;

void draw(TextScreen& s, const std::vector<std::string>& keys, int count) {
  s.fill(1, 1, 80, 25, ' ', 0x17);
  // A double frame, 40x7, with its title on the top border.
  const int x1 = 3, y1 = 2, x2 = 42, y2 = 8;
  s.draw_border(platform::kDoubleBorder, x1, y1, x2, y2, 0x1F);
  s.put_text(14, y1, " Проба терминала "_cp, 0x1E);
  s.put_text(5, 4, "Кириллица: АБВГДЕЁЖЗ абвгдеёжз"_cp, 0x1F);
  s.put_text(5, 5, "Рамки: ┌─┬─┐ │ ├─┼─┤ └─┴─┘"_cp, 0x1F);
  s.put_text(5, 6, "Цвета:"_cp, 0x1F);
  for (int c = 0; c < 16; ++c)
    s.put_cell(12 + c, 6, static_cast<std::uint8_t>('0' + c % 10),
               static_cast<std::uint8_t>(c << 4 | (15 - c)));
  s.put_text(5, 7, "Стрелки: \x18\x19\x1a\x1b"_cp, 0x1F);
  s.put_text(1, 10, "Клавиш: "_cp, 0x70);
  s.put_text(9, 10, std::to_string(count), 0x70);
  // The keys read so far, wrapped over rows 11..23.
  int x = 1, y = 11;
  for (const std::string& k : keys) {
    if (x + static_cast<int>(k.size()) > 80) {
      x = 1;
      ++y;
    }
    if (y > 23) break;
    s.put_text(x, y, k, 0x0A);
    x += static_cast<int>(k.size()) + 1;
  }
  s.put_text(1, 25, " Enter Конец "_cp, 0x30);
  s.gotoxy(9 + static_cast<int>(std::to_string(count).size()), 10);
}

constexpr int kListTop = 4, kListBottom = 18, kListLeft = 5, kListRight = 44;

// Row n: its number and a name, rows unlike each other as the rows of a list are.
void put_list_row(TextScreen& s, int y, int n) {
  static const std::string_view kNames[] = {"Иванов Иван"_cp, "Петрова Мария Сергеевна"_cp, "Ли"_cp,
                                            "Кузнецов Дмитрий"_cp, "Смирнова А. В."_cp};
  std::string text =
      std::string(" Строка "_cp) + (n < 10 ? "0" : "") + std::to_string(n) + " " + std::string(kNames[n % 5]);
  text.resize(kListRight - kListLeft + 1, ' ');
  s.put_text(kListLeft, y, text, 0x1F);
}

void draw_list(TextScreen& s) {
  s.fill(1, 1, 80, 25, ' ', 0x17);
  s.draw_border(platform::kDoubleBorder, kListLeft - 1, kListTop - 1, kListRight + 1, kListBottom + 1, 0x1F);
  for (int y = 1; y <= 24; ++y) s.put_text(70, y, std::string(y < 10 ? "r0" : "r") + std::to_string(y), 0x17);
  for (int y = kListTop; y <= kListBottom; ++y) put_list_row(s, y, y - kListTop + 1);
  s.put_text(1, 25, " Enter Конец "_cp, 0x30);
  s.cursor_shape = TextScreen::kHiddenCursorShape;
}

// The list's rows move up in its window; row n comes in at the bottom.
void scroll_list(TextScreen& s, int n) {
  s.set_window(kListLeft, kListTop, kListRight, kListBottom);
  s.delline();
  s.set_window(1, 1, TextScreen::kColumns, TextScreen::kRows);
  put_list_row(s, kListBottom, n);
}

std::string key_name(platform::Key k) { return (k.extended ? "e" : "c") + std::to_string(k.code); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: term_probe echo|throw|segv|scroll\n");
    return 2;
  }
  const std::string mode = argv[1];
  platform::install_signal_handlers();
  std::string why;
  auto console = platform::open_terminal_console(why);
  if (!console) {
    std::fprintf(stderr, "term_probe: %s\n", why.c_str());
    return 2;
  }
  TextScreen screen;
  screen.blink = false;
  std::vector<std::string> keys;
  int count = 0;
  const bool list = mode == "scroll";
  if (list) draw_list(screen);
  for (;;) {
    if (!list) draw(screen, keys, count);
    console->present(screen);
    const auto key = console->wait_key(-1);
    if (!key) {
      switch (platform::take_interrupt()) {
        case platform::Interrupt::ctrl_break:
          console->print_after_exit(std::string("Прервано: Ctrl-Break"_cp));
          platform::exit_as_interrupted();
        case platform::Interrupt::terminate:
          console->print_after_exit(std::string("Завершено по сигналу"_cp));
          return 0;
        case platform::Interrupt::none: continue;
      }
    }
    if (key->code == platform::ascii::kEnter && !key->extended) {
      if (mode == "throw") throw std::runtime_error("probe");
      if (mode == "segv") std::raise(SIGSEGV);
      console->print_after_exit(std::string("Работа завершена"_cp));
      return 0;
    }
    if (key->code == 134 && key->extended) {  // F12: leave the terminal and come back
      console->print_after_exit(std::string("Пауза"_cp));
      continue;
    }
    ++count;
    if (list) scroll_list(screen, kListBottom - kListTop + 1 + count);
    keys.push_back(key_name(*key));
  }
}
