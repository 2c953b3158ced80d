// The help viewer on a help file of arbitrary bytes (index and text): an article opened as a
// screen's F1 opens it, its links followed, its pages moved, the help on help and the way back
// through the history, as keys of the input lead.
//
// A damaged help file never ends the program, and the viewer always comes back (no key loop
// without end). It gives back the screen, the cursor, the window and every byte of memory it
// took.
//
// Input: a byte choosing the article opened (the record of that number, from 0; past the
// index a name it lacks), a byte n, n keys, the index (a part of fuzz_kit's take_part), and
// the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "fuzz/fuzz_kit.h"
#include "fuzz/station_fuzz_env.h"
#include "help/help.h"
#include "help/help_files.h"
#include "help/help_index.h"
#include "platform/cp866.h"
#include "support/fatal.h"

using fuzz::require;

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = fuzz::make_scratch_dir("help_viewer_fuzz");
  if (size < 2) return 0;
  const std::uint8_t article = data[0];
  const std::size_t n_keys = std::min<std::size_t>(data[1], size - 2);
  const std::span<const std::uint8_t> keys(data + 2, n_keys);
  const std::uint8_t* p = data + 2 + n_keys;
  std::size_t left = size - 2 - n_keys;
  const auto index_bytes = fuzz::take_part(p, left);
  const std::span<const std::uint8_t> text(p, left);

  const fs::path dir = fuzz::fresh_data_dir(root);
  fuzz::write_file(dir / "h.frt", index_bytes);
  fuzz::write_file(dir / "h.txt", text);

  fuzz::StationFuzzEnv env(keys, app::Mode::manager, dir);
  try {
    help::ADD_HLP_FILE(platform::utf8_to_cp866((dir / "h").string()));
  } catch (const support::ProgramExit&) {
    require(false);
  }
  const help::Index& index = env.help_system.files.at(0).index;
  const std::string topic =
      article < index.records.size() ? index.records[article].name : std::string("нет такой"_cp);

  platform::TextScreen& screen = env.machine->screen;
  for (int y = 1; y <= platform::TextScreen::kRows; ++y)
    for (int x = 1; x <= platform::TextScreen::kColumns; ++x)
      screen.put_cell(x, y, static_cast<std::uint8_t>('a' + (x * 7 + y) % 26), 0x1E);
  const platform::TextScreen before = screen;
  const std::size_t memory_before = env.memory.used();

  try {
    help::HELP(topic);
  } catch (const support::ProgramExit&) {
    require(false);
  }
  require(std::ranges::equal(screen.video(), before.video()));
  require(screen.cursor_shape == before.cursor_shape);
  require(screen.window_left() == 1 && screen.window_top() == 1 &&
          screen.window_right() == platform::TextScreen::kColumns &&
          screen.window_bottom() == platform::TextScreen::kRows);
  require(env.memory.used() == memory_before);
  return 0;
}
