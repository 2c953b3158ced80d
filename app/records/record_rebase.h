// Two workstations' copies of one record: the copy a card read, the card's own (edited), and
// the record the file holds now, which another workstation may have written meanwhile. A
// variable the card left as it read it takes the file's present value, so that storing the
// card loses nothing the other workstation wrote. A pure function over the variables' values
// (each as a string of bytes that compares equal exactly when the values are equal).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace app {

// The variables (their places in the spans) the card should take from `now`: those it holds
// as it read them while the file holds them otherwise. Places missing from a span are passed
// over.
std::vector<std::size_t> values_written_elsewhere(std::span<const std::string> read,
                                                  std::span<const std::string> card,
                                                  std::span<const std::string> now);

}  // namespace app
