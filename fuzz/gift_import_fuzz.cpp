// The import of a GIFT file from arbitrary bytes, in any encoding: nothing crashes, and
// what it takes keeps to our question files (fuzz/bank_fuzz_check.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/testing/gift_import.h"
#include "fuzz/bank_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const app::BankText text = app::decode_bank_text(std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::check_bank_import(text, app::import_gift(text.lines));
  app::recognise_bank(text.lines);
  return 0;
}
