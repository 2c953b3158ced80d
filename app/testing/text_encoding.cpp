#include "app/testing/text_encoding.h"

#include <algorithm>
#include <bit>
#include <cmath>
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

// Unicode characters of Windows-1251 bytes 0x80..0xFF; 0x98, which has none, stands for
// U+0098 as Windows reads it.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr auto kCp1251ToCp866 = [] {
  std::array<std::int16_t, 128> table{};
  for (std::size_t i = 0; i < table.size(); ++i)
    table[i] = static_cast<std::int16_t>(platform::unicode_to_cp866(kCp1251High[i]));
  return table;
}();

constexpr auto kCp866ToCp1251 = [] {
  std::array<char, 128> table{};
  table.fill('?');
  for (std::size_t i = 0; i < kCp1251ToCp866.size(); ++i)
    if (const int c = kCp1251ToCp866[i]; c >= 0x80)
      table[static_cast<std::size_t>(c - 0x80)] = static_cast<char>(0x80 + i);
  return table;
}();

bool russian_letter(char32_t c) { return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451; }

// The frequency of each Russian letter а..я (then ё) in running text, per 10000 letters.
constexpr std::array<int, 33> kLetterFrequency = {
    801, 159, 454, 170, 298, 845, 94,  165, 735, 121, 349, 440, 321, 670, 1097, 281, 473,
    547, 626, 262, 26,  97,  48,  144, 73,  36,  4,   190, 174, 32,  64,  201,  20,
};
// The part of the characters above 0x7F of a Russian text that are small letters, capitals,
// common typographic signs (each of kTypographic alike) and anything else (each of 64 alike).
constexpr double kSmall = 0.80, kCapital = 0.12, kSign = 0.06, kOther = 0.02;
constexpr std::array<char16_t, 18> kTypographic = {
    0x00A0, 0x00AB, 0x00BB, 0x2013, 0x2014, 0x2026, 0x201C, 0x201D, 0x201E,
    0x2018, 0x2019, 0x2116, 0x2022, 0x00B0, 0x00B7, 0x2219, 0x25A0, 0x221A,
};

// The probability of a character above 0x7F in Russian text, by the model above.
double character_probability(char32_t c) {
  const double total = 10000.0;
  if (c >= 0x0430 && c <= 0x044F) return kSmall * kLetterFrequency[c - 0x0430] / total;
  if (c == 0x0451) return kSmall * kLetterFrequency[32] / total;
  if (c >= 0x0410 && c <= 0x042F) return kCapital * kLetterFrequency[c - 0x0410] / total;
  if (c == 0x0401) return kCapital * kLetterFrequency[32] / total;
  if (std::find(kTypographic.begin(), kTypographic.end(), c) != kTypographic.end())
    return kSign / static_cast<double>(kTypographic.size());
  return kOther / 64.0;
}

// What each byte adds to the advantage of Windows-1251: the logarithm of its probability
// read in Windows-1251 less read in CP866; 0 for 0xB0..0xDF.
const std::array<double, 128>& cp1251_weights() {
  static const std::array<double, 128> weights = [] {
    std::array<double, 128> w{};
    for (std::size_t i = 0; i < w.size(); ++i) {
      if (i >= 0x30 && i <= 0x5F) continue;
      w[i] = std::log(character_probability(kCp1251High[i])) -
             std::log(character_probability(platform::kCp866High[i]));
    }
    return w;
  }();
  return weights;
}

}  // namespace

void Utf8Check::break_sequence() {
  if (state_ == kAccept) return;
  malformed_ += open_;
  continuation_ -= open_ - 1u;
  state_ = kAccept;
  open_ = 0;
}

void Utf8Check::drop_cut_sequence() {
  if (state_ == kAccept) return;
  continuation_ -= open_ - 1u;
  state_ = kAccept;
  open_ = 0;
}

void Utf8Check::step(std::uint8_t b) {
  if (state_ != kAccept) {
    bool fits = continuation(b);
    if (state_ == kAfterE0) fits = b >= 0xA0 && b <= 0xBF;
    if (state_ == kAfterED) fits = b >= 0x80 && b <= 0x9F;
    if (state_ == kAfterF0) fits = b >= 0x90 && b <= 0xBF;
    if (state_ == kAfterF4) fits = b >= 0x80 && b <= 0x8F;
    if (fits) {
      ++continuation_;
      ++open_;
      switch (state_) {
        case kAfterE0:
        case kAfterED: state_ = kNeed1; break;
        case kAfterF0:
        case kAfterF4: state_ = kNeed2; break;
        default: state_ = static_cast<State>(state_ - 1); break;
      }
      if (state_ == kAccept) {
        ++sequences_;
        open_ = 0;
      }
      return;
    }
    break_sequence();  // and the byte starts afresh
  }
  if (b < 0x80) return;
  non_ascii_ = true;
  open_ = 1;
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
  else {
    open_ = 0;
    ++malformed_;
  }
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
    if (i == 0) return 0;
    // Each continuation byte of a word that passed ends a sequence: its own lead's, or the
    // open one's that the words began in.
    continuation_ += continuation;
    sequences_ += continuation;
    // A word that passed with a byte above 0x7F holds a continuation byte or ends in a lead.
    non_ascii_ = non_ascii_ || continuation != 0 || carried != 0;
    state_ = carried != 0 ? kNeed1 : kAccept;
    open_ = carried != 0 ? 1 : 0;
  }
  return i;
}

std::size_t Utf8Check::feed_bytes(std::span<const char> bytes, bool to_control) {
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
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

double cp1251_advantage(const HighByteCounts& counts) {
  const std::array<double, 128>& weights = cp1251_weights();
  double sum = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) sum += static_cast<double>(counts[i]) * weights[i];
  return sum;
}

std::size_t EncodingEvidence::count(std::span<const char> bytes) {
  const char* p = bytes.data();
  const std::size_t n =
      static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), kEvidenceBytes - bytes_));
  std::size_t i = 0;
  while (i < n && high_total_ < kEvidenceHighBytes) {
    // ASCII, which much of a text is, eight bytes at a time.
    if (n - i >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      if ((w & kHighBits) == 0) {
        i += 8;
        continue;
      }
    }
    const auto b = static_cast<std::uint8_t>(p[i++]);
    if (b >= 0x80) {
      ++high_[b - 0x80u];
      ++high_total_;
    }
  }
  bytes_ += i;
  full_ = high_total_ == kEvidenceHighBytes || bytes_ == kEvidenceBytes;
  return i;
}

void EncodingEvidence::feed(std::span<const char> bytes) {
  if (full_) return;
  utf8_.feed(bytes.first(count(bytes)));
  // Where the evidence ends is no fault of the text.
  if (full_) utf8_.drop_cut_sequence();
}

void EncodingEvidence::feed_ascii() {
  if (full_) return;
  utf8_.feed_ascii();
  full_ = ++bytes_ == kEvidenceBytes;
}

void EncodingEvidence::end() {
  if (!full_) utf8_.end();
}

void EncodingEvidence::drop_cut_sequence() {
  if (!full_) utf8_.drop_cut_sequence();
}

std::uint64_t non_russian(const HighByteCounts& counts, TextEncoding encoding) {
  std::uint64_t n = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const char32_t c = encoding == TextEncoding::cp1251 ? kCp1251High[i] : platform::kCp866High[i];
    if (!russian_letter(c)) n += counts[i];
  }
  return n;
}

TextEncoding EncodingEvidence::decide(bool bom, TextKind kind) const {
  if (bom) return TextEncoding::utf8;
  if (utf8_.sequences() > 0 && utf8_.malformed_bytes() <= utf8_.sequences() / kUtf8SequencesPerFault)
    return TextEncoding::utf8;
  const double advantage = cp1251_advantage(high_);
  // Names in either code page are malformed UTF-8 at nearly every letter: a text with more
  // whole sequences than that is UTF-8 gone wrong, and is decided as any text.
  if (kind == TextKind::names && utf8_.sequences() <= utf8_.malformed_bytes()) {
    const std::uint64_t as_cp866 = non_russian(high_, TextEncoding::cp866);
    const std::uint64_t as_cp1251 = non_russian(high_, TextEncoding::cp1251);
    if (as_cp866 != as_cp1251) return as_cp1251 < as_cp866 ? TextEncoding::cp1251 : TextEncoding::cp866;
    return advantage > 0 ? TextEncoding::cp1251 : TextEncoding::cp866;
  }
  return advantage >= kCp1251Margin ? TextEncoding::cp1251 : TextEncoding::cp866;
}

char32_t cp1251_to_unicode(std::uint8_t b) {
  return b < 0x80 ? char32_t{b} : char32_t{kCp1251High[b - 0x80u]};
}

int cp1251_to_cp866(std::uint8_t b) { return b < 0x80 ? b : kCp1251ToCp866[b - 0x80u]; }

std::string cp866_to_cp1251(std::string_view cp866) {
  std::string out(cp866);
  for (char& c : out)
    if (const auto b = static_cast<std::uint8_t>(c); b >= 0x80) c = kCp866ToCp1251[b - 0x80u];
  return out;
}

}  // namespace app
