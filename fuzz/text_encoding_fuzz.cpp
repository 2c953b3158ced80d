// The encoding of a text from outside on arbitrary bytes: the UTF-8 check and its counts, the
// letters' evidence, where it ends, and the decisions (of any text and of names) are the same
// however the text is cut, and the names' one keeps to its rule; the counts account for every
// byte above 0x7F; the count of characters is never below what the conversion of a question
// holds; each Windows-1251 byte CP866 has comes back to itself.
//
// Input: the first byte's low 7 bits choose the size of the pieces (1..128), its top bit has
// the text repeated beyond where the evidence ends; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <string>

#include "app/testing/question_encoding.h"
#include "app/testing/text_encoding.h"
#include "fuzz/fuzz_kit.h"

namespace {

using fuzz::require;

app::EncodingEvidence weigh(std::span<const char> text, std::size_t piece) {
  app::EncodingEvidence e;
  for (std::size_t at = 0; at < text.size(); at += piece)
    e.feed(text.subspan(at, std::min(piece, text.size() - at)));
  e.end();
  return e;
}

bool same(const app::EncodingEvidence& a, const app::EncodingEvidence& b) {
  return a.utf8().sequences() == b.utf8().sequences() &&
         a.utf8().malformed_bytes() == b.utf8().malformed_bytes() &&
         a.utf8().continuation_bytes() == b.utf8().continuation_bytes() && a.high_bytes() == b.high_bytes() &&
         a.full() == b.full() && a.decide(false) == b.decide(false) &&
         a.decide(false, app::TextKind::names) == b.decide(false, app::TextKind::names);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t piece = std::size_t{data[0] & 0x7Fu} + 1;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 0x80) != 0 && !bytes.empty())
    while (bytes.size() < 3 * app::kEvidenceHighBytes) bytes += bytes;
  const std::span<const char> text(bytes.data(), bytes.size());

  const app::EncodingEvidence whole = weigh(text, text.size() + 1);
  require(same(whole, weigh(text, piece)) && same(whole, weigh(text, 1)));

  // Every byte above 0x7F leads a whole sequence, continues one, or is malformed (where the
  // evidence is complete, an open sequence it cut is none of these).
  const app::Utf8Check& u = whole.utf8();
  const std::uint64_t high =
      std::accumulate(whole.high_bytes().begin(), whole.high_bytes().end(), std::uint64_t{0});
  require(whole.full() || u.sequences() + u.continuation_bytes() + u.malformed_bytes() == high);
  require(u.valid() == (u.malformed_bytes() == 0) && u.non_ascii() == (high != 0));

  std::string held(text.data(), text.size());
  require(app::hold_utf8_question(std::span<char>(held.data(), held.size())).size <=
          text.size() - u.continuation_bytes());

  const app::TextEncoding decided = whole.decide(false);
  if (decided == app::TextEncoding::utf8)
    require(u.sequences() >= app::kUtf8SequencesPerFault * u.malformed_bytes());
  if (decided == app::TextEncoding::cp1251)
    require(app::cp1251_advantage(whole.high_bytes()) >= app::kCp1251Margin);
  require(whole.decide(true) == app::TextEncoding::utf8);

  // As names, UTF-8 is decided alike; a code page is the one whose reading holds fewer bytes
  // that are no Russian letter, or on a tie the likelier, unless the text is UTF-8 gone wrong.
  const app::TextEncoding names = whole.decide(false, app::TextKind::names);
  require((names == app::TextEncoding::utf8) == (decided == app::TextEncoding::utf8));
  require(whole.decide(true, app::TextKind::names) == app::TextEncoding::utf8);
  if (names != app::TextEncoding::utf8 && u.sequences() <= u.malformed_bytes()) {
    const std::uint64_t as_cp866 = app::non_russian(whole.high_bytes(), app::TextEncoding::cp866);
    const std::uint64_t as_cp1251 = app::non_russian(whole.high_bytes(), app::TextEncoding::cp1251);
    const std::uint64_t chosen = names == app::TextEncoding::cp1251 ? as_cp1251 : as_cp866;
    require(chosen == std::min(as_cp866, as_cp1251));
    if (as_cp866 == as_cp1251)
      require((names == app::TextEncoding::cp1251) == (app::cp1251_advantage(whole.high_bytes()) > 0));
  } else if (names != app::TextEncoding::utf8) {
    require(names == decided);
  }

  for (const char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    if (const int in_cp866 = app::cp1251_to_cp866(b); in_cp866 >= 0)
      require(app::cp866_to_cp1251(std::string(1, static_cast<char>(in_cp866))) == std::string(1, c));
  }
  return 0;
}
