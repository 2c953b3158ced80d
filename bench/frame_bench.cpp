// Bytes sent to the terminal and time to render for each kind of frame the toolkit makes,
// beside the least bytes a terminal needs for the same change (bench/least_bytes.h) and the
// bytes of repainting the whole screen. Rendered as for xterm and tmux (erasing in colour,
// the terminal the screen's size), the terminals the model stands for; the rows "NoErase"
// are GNU screen's, which erases in the default colours only (bytes beside the repaint).
// Counters: bytes, least, ratio = bytes / least, repaint; a list scrolled row by row counts
// the sums over its whole length.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/least_bytes.h"

#include "platform/cp866.h"
#include "platform/screen.h"
#include "platform/vt_renderer.h"

namespace {

using platform::Frame;
using platform::TextScreen;

// A list screen as the program shows it: title row, a framed list of records, the key bar.
TextScreen list_screen() {
  TextScreen s;
  s.blink = false;
  s.cursor_shape = TextScreen::kHiddenCursorShape;
  s.fill(1, 1, 80, 25, 0xB0, 0x17);
  s.fill(1, 1, 80, 1, ' ', 0x70);
  s.put_text(30, 1, "ЗОРНАВИТЕЛЬ V1.0"_cp, 0x70);
  s.fill(3, 3, 78, 22, ' ', 0x1F);
  s.fill(2, 3, 2, 22, 0xB3, 0x1F);
  s.fill(79, 3, 79, 22, 0xB3, 0x1F);
  s.fill(3, 2, 78, 2, 0xC4, 0x1F);
  s.fill(3, 23, 78, 23, 0xC4, 0x1F);
  const std::string_view names[] = {
      "Иванов И.И.      Математика     5"_cp, "Петров П.П.      Физика         4"_cp,
      "Сидорова А.В.    Информатика    5"_cp, "Кузнецов Д.С.    История        3"_cp};
  for (int y = 4; y <= 21; ++y) {
    s.put_text(4, y, std::to_string(y - 3), 0x1E);
    s.put_text(8, y, names[y % 4], 0x1F);
  }
  s.fill(1, 25, 80, 25, ' ', 0x30);
  s.put_text(1, 25, "1Помощь 2Запись 3Добав. 8Удалить 10Выход"_cp, 0x30);
  return s;
}

void set_row_attr(TextScreen& s, int y, std::uint8_t attr) {
  for (int x = 3; x <= 78; ++x) s.put_attr(x, y, attr);
}

// The double-frame message box of 40x7 in the middle of the screen.
void message_box(TextScreen& s) {
  const int x1 = 21, y1 = 10, x2 = 60, y2 = 16;
  s.fill(x1, y1, x2, y2, ' ', 0x4F);
  s.draw_border(platform::kDoubleBorder, x1, y1, x2, y2, 0x4F);
  s.put_text(36, y1, " ОШИБКА "_cp, 0x4E);
  s.put_text(26, 12, "Эта запись заблокирована"_cp, 0x4F);
  s.put_text(37, 14, " Да "_cp, 0x2F);
}

struct Change {
  Frame before, after;
};

Change highlight_moved() {
  TextScreen s = list_screen();
  set_row_attr(s, 7, 0x70);
  Change c{Frame::of(s), {}};
  set_row_attr(s, 7, 0x1F);
  set_row_attr(s, 8, 0x70);
  c.after = Frame::of(s);
  return c;
}

Change box_pushed() {
  TextScreen s = list_screen();
  Change c{Frame::of(s), {}};
  message_box(s);
  c.after = Frame::of(s);
  return c;
}

Change box_popped() {
  Change c = box_pushed();
  std::swap(c.before, c.after);
  return c;
}

// Every cell different: the list screen replaced by a text page.
Change full_change() {
  Change c{Frame::of(list_screen()), {}};
  TextScreen s;
  s.blink = false;
  s.cursor_shape = TextScreen::kHiddenCursorShape;
  const std::string_view line = "Вопрос 1. Сколько будет дважды два? "_cp;
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x)
      s.put_cell(x, y, static_cast<std::uint8_t>(line[(x + y) % line.size()]), 0x0B);
  c.after = Frame::of(s);
  return c;
}

// The loading banner as the first frame of a run: the screen cleared grey on black and the
// banner's box (rows 8..14, columns 29..50, black on grey) with its five centred lines.
Change loading_banner() {
  TextScreen s;
  s.blink = false;
  s.cursor_shape = TextScreen::kHiddenCursorShape;
  s.fill(1, 1, 80, 25, ' ', 0x07);
  s.fill(29, 8, 50, 14, ' ', 0x70);
  s.draw_border(platform::kDoubleBorder, 29, 8, 50, 14, 0x70);
  const std::string_view lines[] = {"\"ЗОРНАВИТЕЛЬ\" V1.0"_cp, "* *", "*", "ЖДИТЕ"_cp, "Идет загрузка"_cp};
  for (int i = 0; i < 5; ++i)
    s.put_text(29 + (20 - static_cast<int>(lines[i].size())) / 2 + 1, 9 + i, lines[i], 0x70);
  return Change{Frame::of(s), Frame::of(s)};
}

// The list screen cleared to one colour (a screen's CLEAR_SCREEN before it draws anew).
Change cleared() {
  Change c{Frame::of(list_screen()), {}};
  TextScreen s;
  s.blink = false;
  s.cursor_shape = TextScreen::kHiddenCursorShape;
  s.fill(1, 1, 80, 25, ' ', 0x17);
  c.after = Frame::of(s);
  return c;
}

// A list sorted by surname scrolled from its top to its end by Down on its last row, the
// highlight staying there: neighbouring rows differ in a few cells only.
constexpr int kListTop = 4, kListBottom = 21;
std::vector<Change> scrolled_by_surname() {
  const std::string_view surnames[] = {"Иванов"_cp,   "Иванова"_cp,    "Ивановский"_cp, "Кузнецов"_cp,
                                       "Кузнецова"_cp, "Петров"_cp,     "Петрова"_cp,    "Смирнов"_cp,
                                       "Смирнова"_cp,  "Соколов"_cp,    "Соколова"_cp};
  const std::string_view initials[] = {"А.А."_cp, "А.В."_cp, "В.С."_cp, "Д.И."_cp, "Е.П."_cp, "И.С."_cp};
  std::vector<std::string> rows;
  for (const std::string_view s : surnames)
    for (const std::string_view i : initials) {
      std::string r(s);
      r.resize(18, ' ');
      r += i;
      r += "   10А  Математика      5";
      rows.push_back(r);
    }
  const int shown = kListBottom - kListTop + 1;
  const auto screen_at = [&](std::size_t first) {
    TextScreen s = list_screen();
    for (int k = 0; k < shown; ++k) {
      const int y = kListTop + k;
      s.fill(3, y, 78, y, ' ', 0x1F);
      s.put_text(4, y, rows[first + static_cast<std::size_t>(k)], 0x1F);
    }
    set_row_attr(s, kListBottom, 0x70);
    return Frame::of(s);
  };
  std::vector<Change> steps;
  for (std::size_t first = 0; first + static_cast<std::size_t>(shown) < rows.size(); ++first)
    steps.push_back({screen_at(first), screen_at(first + 1)});
  return steps;
}

platform::RenderOptions options_for(bool erase_in_colour) {
  platform::RenderOptions o;
  o.erase_in_colour = erase_in_colour;
  return o;
}

// `first`: the frame is the first of a run, the terminal's contents unknown.
void run(benchmark::State& state, const std::vector<Change>& changes, bool first, bool erase_in_colour = true,
         const std::vector<leastbytes::Band>& bands = {}) {
  const platform::RenderOptions options = options_for(erase_in_colour);
  std::size_t bytes = 0, least = 0, repaint = 0;
  for (const Change& c : changes) {
    bytes += platform::render_frame(first ? nullptr : &c.before, c.after, options).size();
    least += leastbytes::least_bytes(first ? nullptr : &c.before, c.after, bands);
    repaint += platform::render_frame(nullptr, c.after, options).size();
  }
  for (auto _ : state)
    for (const Change& c : changes) {
      const std::string out = platform::render_frame(first ? nullptr : &c.before, c.after, options);
      benchmark::DoNotOptimize(out.data());
    }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["repaint"] = static_cast<double>(repaint);
  if (erase_in_colour) {
    state.counters["least"] = static_cast<double>(least);
    state.counters["ratio"] = static_cast<double>(bytes) / static_cast<double>(std::max<std::size_t>(least, 1));
  }
}

void BM_FirstFrameBanner(benchmark::State& s) { run(s, {loading_banner()}, true); }
void BM_FirstFrameList(benchmark::State& s) { run(s, {highlight_moved()}, true); }
void BM_ClearToOneColour(benchmark::State& s) { run(s, {cleared()}, false); }
void BM_HighlightMoved(benchmark::State& s) { run(s, {highlight_moved()}, false); }
void BM_BoxPushed(benchmark::State& s) { run(s, {box_pushed()}, false); }
void BM_BoxPopped(benchmark::State& s) { run(s, {box_popped()}, false); }
void BM_FullChange(benchmark::State& s) { run(s, {full_change()}, false); }
void BM_ListScrolledBySurname(benchmark::State& s) {
  run(s, scrolled_by_surname(), false, true, {{kListTop, kListBottom}});
}

void BM_FirstFrameBannerNoErase(benchmark::State& s) { run(s, {loading_banner()}, true, false); }
void BM_ClearToOneColourNoErase(benchmark::State& s) { run(s, {cleared()}, false, false); }
void BM_BoxPushedNoErase(benchmark::State& s) { run(s, {box_pushed()}, false, false); }
void BM_ListScrolledBySurnameNoErase(benchmark::State& s) { run(s, scrolled_by_surname(), false, false); }

BENCHMARK(BM_FirstFrameBanner);
BENCHMARK(BM_FirstFrameList);
BENCHMARK(BM_ClearToOneColour);
BENCHMARK(BM_HighlightMoved);
BENCHMARK(BM_BoxPushed);
BENCHMARK(BM_BoxPopped);
BENCHMARK(BM_FullChange);
BENCHMARK(BM_ListScrolledBySurname);
BENCHMARK(BM_FirstFrameBannerNoErase);
BENCHMARK(BM_ClearToOneColourNoErase);
BENCHMARK(BM_BoxPushedNoErase);
BENCHMARK(BM_ListScrolledBySurnameNoErase);

}  // namespace

BENCHMARK_MAIN();
