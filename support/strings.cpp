#include "support/strings.h"

#include <algorithm>

namespace support {
namespace {

// Clamping before the cast keeps a negative n from becoming a huge size: -3 gives 0, 300 gives
// 255.
std::size_t width_of(int n) {
  return static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(kMaxShort)));
}

}  // namespace

void TRIM_RIGHT(std::string& s) {
  std::size_t n = s.size();
  while (n > 0 && is_blank(s[n - 1])) --n;
  s.resize(n);
}

void TRIM_LEFT(std::string& s) {
  std::size_t n = 0;
  while (n < s.size() && is_blank(s[n])) ++n;
  s.erase(0, n);
}

void TRIM(std::string& s) {
  // Cutting the tail first leaves TRIM_LEFT fewer bytes to move.
  TRIM_RIGHT(s);
  TRIM_LEFT(s);
}

std::string trimmed(std::string_view s) { return changed_copy(s, TRIM); }

std::string trimmed_right(std::string_view s) { return changed_copy(s, TRIM_RIGHT); }

std::string SPACES(int n) { return std::string(width_of(n), ' '); }

void FIT_RIGHT(std::string& s, int n) { s.resize(width_of(n), ' '); }

std::string fitted_right(std::string_view s, int n) {
  std::string r(s.substr(0, width_of(n)));
  FIT_RIGHT(r, n);
  return r;
}

void PAD_RIGHT(std::string& s, int n) {
  if (s.size() < width_of(n)) s.resize(width_of(n), ' ');
}

std::string FIT_LEFT(std::string_view s, int n) {
  const std::size_t w = width_of(n);
  if (s.size() >= w) return std::string(s.substr(0, w));
  return std::string(w - s.size(), ' ') + std::string(s);
}

void ALIGN_RIGHT(std::string& s, int n) {
  const std::size_t w = width_of(n);
  if (s.size() >= w)
    s.resize(w);
  else
    s.insert(0, w - s.size(), ' ');
}

std::string CENTER_TEXT(std::string_view s, int width) {
  std::string t = trimmed(s);
  if (width > static_cast<int>(t.size())) {
    // An odd spare column falls on the right: width 10 and length 5 give 2 leading spaces.
    const std::size_t lead = (static_cast<std::size_t>(width) - t.size()) / 2;
    t.insert(0, lead, ' ');
    if (t.size() > kMaxShort) t.resize(kMaxShort);
  }
  return t;
}

std::string words_joined(std::initializer_list<std::string_view> words) {
  std::string joined;
  for (std::string_view w : words) {
    const std::string word = trimmed(w);
    if (word.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

std::string SPACED_TEXT(std::string_view s) {
  std::string r;
  r.reserve(std::min(2 * s.size(), kMaxShort));
  for (char c : s) {
    // At 254 bytes a pair no longer fits, so the 128th character goes in without its space.
    if (r.size() + 2 > kMaxShort) {
      if (r.size() < kMaxShort) r.push_back(c);
      break;
    }
    r.push_back(c);
    r.push_back(' ');
  }
  return r;
}

std::string without_controls(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

std::size_t COUNT_CHAR(char c, std::string_view s) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), c));
}

std::string ZSTR_TO_STR(std::string_view source, std::size_t max_length) {
  // With no NUL this is npos, and substr then takes the whole source.
  const std::size_t nul = source.find('\0');
  std::string_view t = source.substr(0, nul);
  return std::string(t.substr(0, max_length));
}

int COMPARE_BYTES(const void* a, const void* b, std::size_t n) {
  const auto* pa = static_cast<const unsigned char*>(a);
  const auto* pb = static_cast<const unsigned char*>(b);
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, CP866 letters from 0x80 up rank above ASCII.
    if (pa[i] != pb[i]) return pa[i] > pb[i] ? 1 : -1;
  }
  return 0;
}

}  // namespace support
