#include "app/testing/answer_keys.h"

#include <cstdint>

#include "app/testing/question_reader.h"
#include "platform/keys.h"
#include "support/case.h"

namespace app {
namespace {

namespace scan = platform::scan;
// The answer menu's moving keys.
constexpr std::uint8_t kMovingKeys[] = {scan::kHome, scan::kUp, scan::kEnd, scan::kDown, scan::kCtrlEnd, scan::kCtrlHome};

void add_unless_moving(ui::KeySet& keys, char c) {
  const auto code = static_cast<std::uint8_t>(c);
  for (const std::uint8_t moving : kMovingKeys)
    if (code == moving) return;
  keys.add(code);
}

}  // namespace

int variant_of_key(char key) {
  const char upper = support::UPCASE_CHAR(key);
  const int letters = static_cast<int>(kLatinAtVariantLetters.size());
  for (int v = 1; v <= letters; ++v)
    if (support::UPCASE_CHAR(variant_letter(v)) == upper) return v;
  for (int v = 1; v <= letters; ++v)
    if (kLatinAtVariantLetters[static_cast<std::size_t>(v - 1)] == upper) return v;
  return 0;
}

void add_variant_keys(ui::KeySet& keys, int count) {
  for (int v = 1; v <= count && v <= static_cast<int>(kLatinAtVariantLetters.size()); ++v) {
    for (const char c : {variant_letter(v), kLatinAtVariantLetters[static_cast<std::size_t>(v - 1)]}) {
      add_unless_moving(keys, support::UPCASE_CHAR(c));
      add_unless_moving(keys, support::LOCASE_CHAR(c));
    }
  }
}

}  // namespace app
