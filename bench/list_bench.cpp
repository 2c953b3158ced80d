// The students list as the manager sees it: CHOOSE_LIST over "PERS" (1,000 records, every
// variable the rows show cached, search by typing on), 15 rows from row 4. For each kind of
// frame, the time of one key (the list's work, the drawing into the screen and the terminal
// bytes made of it) and the bytes sent, beside the least bytes a terminal needs for the same
// change (bench/least_bytes.h; a scroll tried on the list's rows):
//   HighlightMoved  Down and Up by one row inside the list
//   ScrolledAtEdge  Down on the last visible row: the rows move up by one
//   PageDown        PgDn: a page on, every row new
//   SearchChar      one typed character of a surname: SFIND_IP and the frame
// Counters: bytes and least are per frame; ratio = bytes / least.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/least_bytes.h"
#include "bench/students_data.h"
#include "db/table.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/speaker.h"
#include "platform/vt_renderer.h"
#include "ui/list_editor.h"
#include "ui/list_template.h"
#include "ui/toolkit.h"
#include "ui/toolkit_state.h"

namespace {

using platform::Frame;
using platform::Key;
using platform::TextScreen;
namespace scan = platform::scan;

// The list's place: rows 4..18 (y 3), first column 3 (x 2).
constexpr int kListTop = 4, kListRows = 15, kListBottom = kListTop + kListRows - 1;
constexpr int kCountedFrames = 2000;

// ---- The screen and its keys ------------------------------------------------------------

// Keys from a script; every frame is rendered as the terminal console renders it on xterm or
// tmux, and while counting, its bytes and its least bytes are added up.
class BenchConsole final : public platform::Console {
 public:
  std::function<Key()> keys;
  bool counting = false;
  bool count_next = false;  // the frame the next present shows is one of the counted kind
  std::size_t frames = 0, bytes = 0, least = 0;

  void present(const TextScreen& screen) override {
    const Frame f = Frame::of(screen);
    platform::RenderOptions options;  // as on xterm or tmux
    options.erase_in_colour = true;
    const std::string out = platform::render_frame(shown_ ? &last_ : nullptr, f, options);
    benchmark::DoNotOptimize(out.data());
    if (counting && count_next && shown_) {
      ++frames;
      bytes += out.size();
      least += leastbytes::least_bytes(&last_, f, {{kListTop, kListBottom}});
    }
    last_ = f;
    shown_ = true;
  }
  std::optional<Key> wait_key(int) override { return keys(); }
  bool key_waiting() override { return false; }
  void restore() override {}
  void print_after_exit(const std::string&) override {}

 private:
  Frame last_;
  bool shown_ = false;
};

// A step of a script: the key, and whether the frame it leads to is of the measured kind.
struct Step {
  Key key;
  bool measured = true;
};
using Script = std::function<Step()>;

// The students list on the manager's screen, made once.
struct ListScreen {
  ListScreen() {
    machine_state.runtime().file_mode = 0x42;
    ui::Toolkit& toolkit = machine_state.toolkit();
    toolkit.NUMBER_COLUMN = false;
    toolkit.SEARCH_MODE = true;
    toolkit.TRANSIENT_BAR = false;
    toolkit.KEY_BAR_TEXT = "Помощь/Обновл/Добав/ПоПредм/5/Удал.все/Карточк/Удалить/Выход"_cp;
    benchdata::open_files(files, dir, db::RW);
    ui::LIST_TBL(t, " #P3                  #P6│ 20_kn               │#kkt│#ps│ #b  │ #d  │ #f"_cp);
    TextScreen& s = machine->screen;
    s.blink = false;
    s.fill(1, 1, 80, 25, ' ', 0x1F);
    s.put_text(30, 1, "С п и с о к   с т у д е н т о в (1000)"_cp, 0x1E);
    s.put_text(2, 2, "╔═════════════════════╤═══╤═════════════════════╤════╤═══╤═════╤═════╤══════╗"_cp,
               0x1F);
    s.put_text(2, 3, "║ Фамилия             │ИО │ Предмет             │тем │сд.│Экз  │Зач  │Итог  ║"_cp,
               0x1F);
  }

  // Runs the list once over the script: counting `counted` measured frames, or, with a
  // state, as the benchmark's iterations (the steps that are not measured are not timed).
  void run(const Script& script, std::int16_t start, benchmark::State* state, int counted = 0) {
    bool started = false, paused = false;
    int left = counted;
    console->count_next = false;
    console->keys = [&]() -> Key {
      const Step step = script();
      console->count_next = step.measured;
      if (!state) return step.measured && left-- == 0 ? Key{platform::ascii::kEsc, false} : step.key;
      if (!step.measured) {
        if (started && !paused) {
          state->PauseTiming();
          paused = true;
        }
        return step.key;
      }
      if (paused) {
        state->ResumeTiming();
        paused = false;
      }
      started = true;
      return state->KeepRunning() ? step.key : Key{platform::ascii::kEsc, false};
    };
    std::int16_t current = start, top = 0;
    std::uint16_t key = 0;
    ui::CHOOSE_LIST(files.pers, t, ui::KeySet{platform::ascii::kEsc}, {.selected = 0x70, .normal = 0x1F},
                    {.max_rows = kListRows, .y = kListTop - 1, .x = 2}, current, top, key);
  }

  const std::string dir = (std::filesystem::temp_directory_path() / "zul_list_bench").string() + "/";
  const std::vector<benchdata::Row> rows = benchdata::make_students(dir, 1000);
  ~ListScreen() { db::CLOSE_ALL(); }

  std::unique_ptr<platform::Platform> machine =
      platform::make_headless_platform(std::make_unique<BenchConsole>());
  BenchConsole* console = static_cast<BenchConsole*>(machine->console.get());
  ui::ToolkitState machine_state{*machine, 256u << 20};
  platform::Installing<db::Registry> registry;
  benchdata::OpenFiles files;
  db::TBL t;
};

ListScreen& list_screen() {
  static ListScreen l;
  return l;
}

void measure(benchmark::State& state, const std::function<Script()>& make_script, std::int16_t start) {
  ListScreen& l = list_screen();
  BenchConsole& c = *l.console;
  c.frames = c.bytes = c.least = 0;
  c.counting = true;
  l.run(make_script(), start, nullptr, kCountedFrames);
  c.counting = false;
  const double frames = static_cast<double>(std::max<std::size_t>(c.frames, 1));
  l.run(make_script(), start, &state);
  state.counters["bytes"] = static_cast<double>(c.bytes) / frames;
  state.counters["least"] = static_cast<double>(c.least) / frames;
  state.counters["ratio"] =
      static_cast<double>(c.bytes) / static_cast<double>(std::max<std::size_t>(c.least, 1));
}

const Key kDown{scan::kDown, true}, kUp{scan::kUp, true}, kHome{scan::kHome, true}, kPgDn{scan::kPgDn, true};

// Down and Up in turn in the middle of the list.
Script highlight_script() {
  return [n = 0]() mutable { return Step{n++ % 2 ? kUp : kDown}; };
}

// Home, Down to the last visible row, then Down on it to the end of the list.
Script scroll_script() {
  return [n = 0]() mutable {
    const int i = n++ % (1 + kListRows - 1 + 1000 - kListRows);
    if (i == 0) return Step{kHome, false};
    return Step{kDown, i >= kListRows};
  };
}

// Home, then PgDn to the end.
Script page_script() {
  return [n = 0]() mutable {
    const int i = n++ % (1 + 67);
    return i == 0 ? Step{kHome, false} : Step{kPgDn};
  };
}

// Home, then the first letters of a surname typed one by one (a surname of the file each time).
Script search_script() {
  const std::vector<benchdata::Row>& rows = list_screen().rows;
  return [&rows, n = 0, word = 0, at = std::size_t{0}]() mutable -> Step {
    const std::string& name = rows[static_cast<std::size_t>(word * 7919) % rows.size()].p3;
    if (n++ == 0) return Step{kHome, false};
    const char ch = name[at++];
    if (at == std::min<std::size_t>(name.size(), 6)) {
      at = 0;
      ++word;
      n = 0;
    }
    return Step{Key{static_cast<std::uint8_t>(ch), false}};
  };
}

void BM_HighlightMoved(benchmark::State& s) { measure(s, highlight_script, -500); }
void BM_ScrolledAtEdge(benchmark::State& s) { measure(s, scroll_script, 0); }
void BM_PageDown(benchmark::State& s) { measure(s, page_script, 0); }
void BM_SearchChar(benchmark::State& s) { measure(s, search_script, 0); }

BENCHMARK(BM_HighlightMoved)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrolledAtEdge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchChar)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
