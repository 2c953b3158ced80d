#include "app/testing/question_encoding.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/cp866.h"

namespace app {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

bool continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// The bytes below 0x20 of a word, flagged in their top bit. The lowest flag is exact, those
// above it may not be (a borrow runs upwards), so only the first is taken.
std::uint64_t control_flags(std::uint64_t w) { return (w - 0x2020202020202020ull) & ~w & kHighBits; }

// The sum of the eight bytes of a word: added in pairs first, so that the multiplication
// that gathers them into the top 16 bits never carries out of a lane.
std::uint64_t sum_lanes(std::uint64_t lanes) {
  const std::uint64_t pairs = (lanes & 0x00FF00FF00FF00FFull) + ((lanes >> 8) & 0x00FF00FF00FF00FFull);
  return (pairs * 0x0001000100010001ull) >> 48;
}

// The CP866 byte of each code point below U+0800 (Russian text among them), or -1.
constexpr auto kTwoByteCp866 = [] {
  std::array<std::int16_t, 0x800> table{};
  table.fill(-1);
  for (std::int16_t b = 0; b < 0x80; ++b) table[static_cast<std::size_t>(b)] = b;
  for (std::int16_t b = 0x80; b <= 0xFF; ++b)
    if (const char16_t cp = platform::kCp866High[static_cast<std::size_t>(b - 0x80)]; cp < table.size())
      table[cp] = b;
  return table;
}();

}  // namespace

void Utf8Check::step(std::uint8_t b) {
  const bool cont = continuation(b);
  switch (state_) {
    case kAccept:
      if (b < 0x80) return;
      non_ascii_ = true;
      if (b >= 0xC2 && b <= 0xDF)
        state_ = kNeed1;
      else if (b == 0xE0)
        state_ = kAfterE0;
      else if (b == 0xED)
        state_ = kAfterED;
      else if (b >= 0xE1 && b <= 0xEF)
        state_ = kNeed2;
      else if (b == 0xF0)
        state_ = kAfterF0;
      else if (b >= 0xF1 && b <= 0xF3)
        state_ = kNeed3;
      else if (b == 0xF4)
        state_ = kAfterF4;
      else
        state_ = kReject;
      return;
    case kNeed1:
    case kNeed2:
    case kNeed3:
      if (!cont) break;
      ++continuation_;
      state_ = static_cast<State>(state_ - 1);
      return;
    case kAfterE0:
    case kAfterED:
      if (state_ == kAfterE0 ? !(b >= 0xA0 && b <= 0xBF) : !(b >= 0x80 && b <= 0x9F)) break;
      ++continuation_;
      state_ = kNeed1;
      return;
    case kAfterF0:
    case kAfterF4:
      if (state_ == kAfterF0 ? !(b >= 0x90 && b <= 0xBF) : !(b >= 0x80 && b <= 0x8F)) break;
      ++continuation_;
      state_ = kNeed2;
      return;
    case kReject: return;
  }
  state_ = kReject;
}

std::size_t Utf8Check::words(const char* p, std::size_t n, bool to_control) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t carried = state_ == kNeed1 ? 0x80u : 0u;  // byte 0 must be a continuation
    std::uint64_t continuation = 0;
    bool stop = false;
    while (!stop && n - i >= 8) {
      // One per continuation byte into its byte's lane, in blocks of at most 255 words so that
      // no lane overflows.
      std::uint64_t lanes = 0;
      const std::size_t block_end = i + std::min<std::size_t>((n - i) / 8, 255) * 8;
      while (!stop && i < block_end) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        std::size_t take = 8;
        if (to_control) {
          // The bytes from the first control byte on are cleared; a sequence they cut breaks
          // the rule below.
          const std::uint64_t below = control_flags(w);
          if (below != 0) {
            take = static_cast<std::size_t>(std::countr_zero(below)) / 8;
            w &= take == 0 ? 0 : ~0ull >> (64 - 8 * take);
            stop = true;
          }
        }
        const std::uint64_t high = w & kHighBits;
        const std::uint64_t bit6 = (w << 1) & kHighBits;
        const std::uint64_t bit5 = (w << 2) & kHighBits;
        const std::uint64_t cont = high & ~bit6;
        const std::uint64_t lead = high & bit6;
        // Bits 4..1 of a lead byte all 0 make it C0 or C1, an overlong form.
        const std::uint64_t not_overlong = ((w & 0x1E1E1E1E1E1E1E1Eull) + 0x7E7E7E7E7E7E7E7Eull) & kHighBits;
        if (((lead & (bit5 | ~not_overlong)) | (cont ^ ((lead << 8) | carried))) != 0) {
          stop = true;
          break;
        }
        lanes += cont >> 7;
        carried = lead >> 56;
        i += take;
      }
      continuation += sum_lanes(lanes);
    }
    continuation_ += continuation;
    // A word that passed with a byte above 0x7F holds a continuation byte or ends in a lead.
    non_ascii_ = non_ascii_ || continuation != 0 || carried != 0;
    state_ = carried != 0 ? kNeed1 : kAccept;
  }
  return i;
}

std::size_t Utf8Check::feed_bytes(std::span<const char> bytes, bool to_control) {
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n && state_ != kReject) {
    if (state_ == kAccept || state_ == kNeed1) {
      i += words(p + i, n - i, to_control);
      if (i == n) break;
    }
    if (to_control && static_cast<std::uint8_t>(p[i]) < 0x20) break;
    step(static_cast<std::uint8_t>(p[i]));
    ++i;
  }
  return i;
}

std::size_t find_control_byte(std::span<const char> bytes) {
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; n - i >= 8; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      if (const std::uint64_t below = control_flags(w); below != 0)
        return i + static_cast<std::size_t>(std::countr_zero(below)) / 8;
    }
  }
  while (i < n && static_cast<std::uint8_t>(p[i]) >= 0x20) ++i;
  return i;
}

HeldQuestion hold_utf8_question(std::span<char> bytes) {
  HeldQuestion held;
  char* out = bytes.data();
  const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t w = 0;
  int line = 1;
  bool after_cr = false;
  // The text only shrinks (w <= r), so each byte is read before its place is written.
  for (std::size_t r = 0; r < n;) {
    // Four two-byte characters at once (a Russian word), looked up independently.
    if constexpr (std::endian::native == std::endian::little) {
      if (n - r >= 8) {
        std::uint64_t word;
        std::memcpy(&word, in + r, 8);
        // Bytes 0, 2, 4, 6 are 110xxxxx but not C0 or C1 (bits 4..1 not all 0); bytes 1, 3,
        // 5, 7 are 10xxxxxx.
        constexpr std::uint64_t kLeadBit7 = 0x0080008000800080ull;
        const bool pairs =
            (word & 0xC0E0C0E0C0E0C0E0ull) == 0x80C080C080C080C0ull &&
            (((word & 0x001E001E001E001Eull) + 0x007E007E007E007Eull) & kLeadBit7) == kLeadBit7;
        if (pairs) {
          auto at = [word](int k) {
            const auto pair = static_cast<std::uint32_t>(word >> (16 * k));
            return static_cast<std::int32_t>(kTwoByteCp866[((pair & 0x1Fu) << 6) | ((pair >> 8) & 0x3Fu)]);
          };
          const std::int32_t c0 = at(0), c1 = at(1), c2 = at(2), c3 = at(3);
          if ((c0 | c1 | c2 | c3) >= 0) {
            const auto four = static_cast<std::uint32_t>(c0 | (c1 << 8) | (c2 << 16) | (c3 << 24));
            std::memcpy(out + w, &four, 4);
            w += 4;
            r += 8;
            after_cr = false;
            continue;
          }
        }
      }
    }
    const std::uint8_t b = in[r];
    if (b < 0x80) {
      line += (b == '\r') | ((b == '\n') & !after_cr);
      after_cr = b == '\r';
      out[w++] = static_cast<char>(b);
      ++r;
      continue;
    }
    after_cr = false;
    char32_t cp;
    std::size_t len;
    if (b >= 0xC2 && b <= 0xDF && r + 1 < n && continuation(in[r + 1])) {
      cp = (static_cast<char32_t>(b & 0x1F) << 6) | (in[r + 1] & 0x3F);
      len = 2;
    } else {
      len = platform::decode_utf8(std::string_view(bytes.data() + r, n - r), cp);
      if (len == 0) len = 1;  // cut at the end of the question
      // An overlong form is no character either.
      if (len == 1 || cp < (len == 2 ? 0x80u : len == 3 ? 0x800u : 0x10000u)) cp = 0xFFFD;
    }
    const int c = cp < kTwoByteCp866.size() ? kTwoByteCp866[cp]
                  : cp == 0xFFFD            ? -1
                                            : platform::unicode_to_cp866(cp);
    if (c < 0 && held.foreign_line == 0) {
      held.foreign_line = line;
      held.foreign_char = cp;
    }
    out[w++] = c < 0 ? '?' : static_cast<char>(c);
    r += len;
  }
  held.size = w;
  return held;
}

}  // namespace app
