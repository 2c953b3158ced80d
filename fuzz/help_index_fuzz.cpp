// Fuzzes the help file reader: an index and a text file from one input, read as the help
// viewer reads them. Input: index length (2 bytes, LE), the index bytes, the text bytes.
#include "help/help_index.h"

#include "fuzz/fuzz_kit.h"
#include "support/case.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without two bytes there is no length prefix, and take_part would hand over the remainder as
  // the index.
  if (size < 2) return 0;
  const std::uint8_t* p = data;
  std::size_t left = size;
  // take_part moves p and left past the index, so what remains is the text.
  const auto index_part = fuzz::take_part(p, left);
  const std::string_view index_bytes(reinterpret_cast<const char*>(index_part.data()), index_part.size());
  const std::string_view text(reinterpret_cast<const char*>(p), left);

  const help::Index index = help::parse_index(index_bytes);
  // Each input byte must be accounted for, either in a whole record or as a stray one.
  require(index.records.size() * help::kRecordSize + index.stray_bytes == index_bytes.size());
  for (std::size_t i = 0; i < index.records.size(); ++i) {
    const help::IndexRecord& r = index.records[i];
    require(r.name.size() <= help::kNameCapacity && r.caption.size() <= help::kCaptionCapacity);
    const auto again = help::encode_record(r);
    require(help::decode_record(std::string_view(again.data(), again.size())) == r);
    // Names may repeat in an arbitrary index, so the lookup need only find some article, not this
    // very record.
    require(help::find_article(index, support::upcased(r.name)) != nullptr);
    // Start and length are arbitrary input. This check must precede substr, which throws when the
    // start lies past the end.
    if (!help::range_within(r, text.size())) continue;

    const help::ArticleLines a = help::split_article(text.substr(r.start, r.length));
    require(a.lines.size() <= help::kMaxArticleLines);
    for (const std::string& line : a.lines) {
      // longest is checked as an upper bound for every line.
      require(line.size() <= help::kShownLineLength && line.size() <= a.longest);
      require(help::shown_line(line).size() == line.size());
      for (const help::Link& link : help::find_links(line)) {
        require(link.start >= 3 && link.start <= link.end && link.end + 1 <= line.size());
        require(link.target.size() <= help::kNameCapacity);
        // The result is ignored because a link may name an article the index lacks; the lookup
        // only has to cope with any target.
        help::find_article(index, link.target);
      }
    }
  }
  return 0;
}
