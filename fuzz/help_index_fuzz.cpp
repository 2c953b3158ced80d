// Fuzzes the help file reader: an index and a text file from one input, read as the help
// viewer reads them. Input: index length (2 bytes, LE), the index bytes, the text bytes.
#include "help/help_index.h"
#include "support/case.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 2) return 0;
  const std::size_t index_size =
      std::min<std::size_t>(data[0] | data[1] << 8, input.size() - 2);
  const std::string_view index_bytes = input.substr(2, index_size);
  const std::string_view text = input.substr(2 + index_size);

  const help::Index index = help::parse_index(index_bytes);
  check(index.records.size() * help::kRecordSize + index.stray_bytes == index_bytes.size());
  for (std::size_t i = 0; i < index.records.size(); ++i) {
    const help::IndexRecord& r = index.records[i];
    check(r.name.size() <= help::kNameCapacity && r.caption.size() <= help::kCaptionCapacity);
    const auto again = help::encode_record(r);
    check(help::decode_record(std::string_view(again.data(), again.size())) == r);
    check(help::find_article(index, support::upcased(r.name)) != nullptr);
    if (!help::range_within(r, text.size())) continue;

    const help::ArticleLines a = help::split_article(text.substr(r.start, r.length));
    check(a.lines.size() <= help::kMaxArticleLines);
    for (const std::string& line : a.lines) {
      check(line.size() <= help::kShownLineLength && line.size() <= a.longest);
      check(help::shown_line(line).size() == line.size());
      for (const help::Link& link : help::find_links(line)) {
        check(link.start >= 3 && link.start <= link.end && link.end + 1 <= line.size());
        check(link.target.size() <= help::kNameCapacity);
        help::find_article(index, link.target);
      }
    }
  }
  return 0;
}
