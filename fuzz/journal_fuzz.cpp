// Fuzzes the journal entry reader and the rule that decides its replay. Input: the record
// length (two bytes), the .DAT's size (four bytes), the bytes the .DAT holds at the entry's
// place (a length-prefixed part), then the journal's bytes. Whatever the bytes, an entry read
// is re-encoded to the same entry (layout 2), and one judged for replay writes within one
// record's place no further than the file's end.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <optional>
#include <span>

#include "db/journal_format.h"
#include "fuzz/fuzz_kit.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  namespace journal = db::journal;
  const std::uint16_t record_length = static_cast<std::uint16_t>(data[0] | data[1] << 8);
  const std::uint64_t dat_size = data[2] | data[3] << 8 | data[4] << 16 | static_cast<std::uint64_t>(data[5]) << 24;
  const std::uint8_t* p = data + 6;
  std::size_t left = size - 6;
  const std::span<const std::uint8_t> at_place = fuzz::take_part(p, left);
  const std::optional<journal::Entry> e = journal::parse(std::span<const std::uint8_t>(p, left));
  if (!e) return 0;
  require(!e->bytes.empty() && e->bytes.size() <= journal::kMaxEntryBytes && e->before.size() <= e->bytes.size());
  if (e->layout == 2) {
    const std::optional<journal::Entry> again = journal::parse(journal::encode(*e));
    require(again && again->offset == e->offset && again->record_length == e->record_length &&
            again->dat_name == e->dat_name && again->before == e->before && again->bytes == e->bytes);
  }
  const journal::DatView dat{dat_size, record_length, "K.DAT", at_place.first(std::min(at_place.size(), e->bytes.size())),
                             4096};
  if (journal::judge(*e, dat) == journal::Verdict::replay) {
    require(e->offset <= dat_size && record_length > 0);
    require(e->offset % record_length + e->bytes.size() <= record_length);
  }
  return 0;
}
