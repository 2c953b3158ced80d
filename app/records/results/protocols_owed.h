// The protocol files that a card's unstored changes make obsolete: the protocol of a result
// annulled, or replaced by one entered by hand. They are erased only when the card holding
// those changes is stored, so that a card left without storing (or read again, cleared,
// turned to another student) keeps the protocol of the result its record still holds, and a
// failed store erases nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

class ProtocolsOwed {
 public:
  // The protocol goes with the next store.
  void add(std::string file);
  // A test wrote a new protocol under that name: it stays.
  void keep(std::string_view file);
  bool owed(std::string_view file) const;
  // The card was stored: the owed protocols are erased (errors ignored), nothing is owed.
  void erase_all();
  // The changes were given up: nothing is owed.
  void clear() { files_.clear(); }

 private:
  std::vector<std::string> files_;
};

}  // namespace app
