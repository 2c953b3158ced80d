// Short-string helpers: trimming, widths and small byte utilities. Texts are CP866 bytes;
// a short string holds at most 255 of them, and every helper that makes a string longer
// stops there, as the run time's strings do.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace support {

inline constexpr std::size_t kMaxShort = 255;
// The separator of item strings (menus, key bars, box texts, list headers).
inline constexpr char kItemSeparator = '/';

// The value-returning form of an in-place helper: a copy of s changed by it.
template <class InPlace>
std::string changed_copy(std::string_view s, InPlace in_place) {
  std::string r(s);
  in_place(r);
  return r;
}

// Blanks for trimming are the space and the NUL.
constexpr bool is_blank(char c) { return c == ' ' || c == '\0'; }

void TRIM_RIGHT(std::string& s);
void TRIM_LEFT(std::string& s);
void TRIM(std::string& s);
std::string trimmed(std::string_view s);
std::string trimmed_right(std::string_view s);

// n spaces; n below 0 counts as 0, above 255 as 255.
std::string SPACES(int n);
// Exactly n characters: cut, or padded with spaces on the right.
void FIT_RIGHT(std::string& s, int n);
std::string fitted_right(std::string_view s, int n);
// Padded with spaces on the right to n, never cut.
void PAD_RIGHT(std::string& s, int n);
// Exactly n characters: right-aligned with spaces on the left, or the first n characters.
std::string FIT_LEFT(std::string_view s, int n);
// The length becomes n: a longer n moves the text right, a shorter one cuts it.
void ALIGN_RIGHT(std::string& s, int n);
// s trimmed, with (width - length) div 2 leading spaces when shorter than width.
std::string CENTER_TEXT(std::string_view s, int width);
// Every character followed by one space.
std::string SPACED_TEXT(std::string_view s);
// The words trimmed and joined by one blank each, empty ones left out: a name without its
// patronymic reads "Иван", never "Иван " before a comma.
std::string words_joined(std::initializer_list<std::string_view> words);

// Every control character (codes 0..31 and 127) replaced by a blank: text read from a file that
// anyone may have written, made fit for a screen line or a report.
std::string without_controls(std::string_view s);

std::size_t COUNT_CHAR(char c, std::string_view s);
// The bytes of source up to the first NUL, at most max_length of them.
std::string ZSTR_TO_STR(std::string_view source, std::size_t max_length);
// 1 when a is greater at the first differing byte (unsigned), -1 when smaller, 0 when the
// first n bytes are equal.
int COMPARE_BYTES(const void* a, const void* b, std::size_t n);

}  // namespace support
