// Readable UTF-8 sources of the tools: lines read and turned into CP866, every fault named
// with its file and line.
#pragma once

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp866.h"

namespace tools {

// A fault of a source, "FILE:LINE: error: WHY" (LINE 0: the file as a whole).
class SourceError : public std::runtime_error {
 public:
  SourceError(const std::string& file, std::size_t line, const std::string& why)
      : std::runtime_error(file + (line ? ":" + std::to_string(line) : std::string()) + ": error: " + why) {}
};

struct SourceLine {
  std::size_t number;  // 1-based
  std::string utf8;    // without its line end
};

// The lines of a UTF-8 text file (LF or CR LF ends).
inline std::vector<SourceLine> read_source_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError(path, 0, "cannot be read");
  std::vector<SourceLine> lines;
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back({++n, line});
  }
  return lines;
}

// The CP866 form of a line; a control character, a broken sequence or a character CP866
// lacks is refused.
inline std::string cp866_line(const std::string& file, const SourceLine& line) {
  std::string out;
  std::string_view rest = line.utf8;
  while (!rest.empty()) {
    char32_t cp = 0;
    const std::size_t n = platform::decode_utf8(rest, cp);
    if (n == 0 || cp == 0xFFFD) throw SourceError(file, line.number, "not UTF-8");
    const std::string shown(rest.substr(0, n));
    rest.remove_prefix(n);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    if (cp < 0x20 || cp == 0x7F)
      throw SourceError(file, line.number, std::string("control character ") + code);
    const int b = platform::unicode_to_cp866(cp);
    if (b < 0)
      throw SourceError(file, line.number,
                        std::string("character ") + code + " \"" + shown + "\" has no CP866 form");
    out.push_back(static_cast<char>(b));
  }
  return out;
}

// The whole file in CP866, every line ended by CR LF.
inline std::string cp866_text(const std::string& path) {
  std::string text;
  for (const SourceLine& line : read_source_lines(path)) text += cp866_line(path, line) + "\r\n";
  return text;
}

}  // namespace tools
