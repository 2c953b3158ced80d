/*
 * Strips a text's blank edges while its current line number follows the text, and tests for blank
 * texts.
 */
#include "support/text_lines.h"

#include <algorithm>

#include "support/strings.h"

namespace support {

void normalise_text_lines(std::vector<std::string>& lines, int& current) {
  for (std::string& line : lines) TRIM_RIGHT(line);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  const auto lead = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
  // Computed before the erase, which invalidates lead: two empty lines on top turn current 5 into
  // 3.
  current -= static_cast<int>(lead - lines.begin());
  lines.erase(lines.begin(), lead);
  current = std::clamp(current, 1, std::max(1, static_cast<int>(lines.size())));
}

bool text_is_empty(const std::vector<std::string>& lines) {
  return std::all_of(lines.begin(), lines.end(),
                     [](const std::string& l) { return std::all_of(l.begin(), l.end(), is_blank); });
}

}  // namespace support
