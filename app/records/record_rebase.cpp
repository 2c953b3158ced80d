/*
 * Compares three copies value by value to find what only the other side changed.
 */
#include "app/records/record_rebase.h"

#include <algorithm>

namespace app {

std::vector<std::size_t> values_written_elsewhere(std::span<const std::string> read,
                                                  std::span<const std::string> card,
                                                  std::span<const std::string> now) {
  std::vector<std::size_t> taken;
  const std::size_t n = std::min({read.size(), card.size(), now.size()});
  // Read A, card A, now B is taken; read A, card C, now B keeps the card's C.
  for (std::size_t i = 0; i < n; ++i)
    if (card[i] == read[i] && now[i] != read[i]) taken.push_back(i);
  return taken;
}

}  // namespace app
