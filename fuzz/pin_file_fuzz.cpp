// Fuzzes the reading of the students' PIN file (PINS.KEY, app/records/students/pin_file.h):
// whatever it holds, every entry read has a code of 1..65535 and iterations of 1..1000000, the
// text the program would write of the table reads back as the same table without damage, and
// every line of the input is an entry, passed over, or damaged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/records/students/pin_file.h"
#include "fuzz/fuzz_kit.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::PinTable table = app::parse_pin_file(text);
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  require(table.entries.size() + static_cast<std::size_t>(table.damaged_lines) <= lines);
  for (const auto& [code, e] : table.entries) {
    require(code >= 1 && code <= 0xFFFF);
    require(e.iterations >= 1 && e.iterations <= app::kMaxPinIterations);
  }
  const app::PinTable again = app::parse_pin_file(app::pin_file_text(table));
  require(again.entries == table.entries && again.damaged_lines == 0);
  return 0;
}
