#include "app/testing/answer_keys.h"

#include <cstdint>

#include "app/testing/question_index.h"
#include "app/testing/question_reader.h"
#include "platform/russian_layout.h"
#include "support/case.h"

namespace app {
namespace {

// The letters go one past the most variants a question has.
constexpr int kLetters = kMaxVariants + 1;

int variant_of_capital(char capital) {
  for (int v = 1; v <= kLetters; ++v)
    if (support::UPCASE_CHAR(variant_letter(v)) == capital) return v;
  return 0;
}

}  // namespace

int variant_of_key(char key) {
  if (const int v = variant_of_capital(support::UPCASE_CHAR(key)); v != 0) return v;
  const auto code = static_cast<unsigned char>(key);
  // Blank and the codes from 0x80 up get no layout lookup; they count only if they matched a
  // letter directly.
  if (code < 0x80 && code != ' ')
    if (const std::uint8_t capital = platform::cyrillic_at_key(key); capital != 0)
      return variant_of_capital(static_cast<char>(capital));
  return 0;
}

void add_variant_keys(ui::KeySet& keys, int count) {
  for (int code = ' ' + 1; code <= 0xFF; ++code) {
    const int v = variant_of_key(static_cast<char>(code));
    if (v >= 1 && v <= count) keys.add(static_cast<std::uint8_t>(code));
  }
}

}  // namespace app
