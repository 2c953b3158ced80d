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

//
// A retake's protocol, written beside the one of the stored result (pending_protocol_file_name),
// takes that one's place with the store of the card that holds the retake's result.
class ProtocolsOwed {
 public:
  // The protocol goes with the next store (and a retake's protocol waiting for it goes now).
  void add(std::string file);
  // A test wrote a new protocol under that name: it stays.
  void keep(std::string_view file);
  // A test wrote its protocol at `pending`: it replaces `file` with the next store.
  void replace(std::string pending, std::string file);
  bool owed(std::string_view file) const;
  // The file that stands for the slot's result of protocol `file` now: the retake's protocol
  // while its result waits for the store, else `file`.
  std::string shown(const std::string& file) const;
  // The card was stored: the owed protocols are erased and the retakes' put in their places
  // (errors ignored), nothing is owed.
  void erase_all();
  // The changes were given up: the retakes' protocols are erased, nothing is owed.
  void clear();

 private:
  struct Replacement {
    std::string pending, file;
  };
  std::vector<std::string> files_;
  std::vector<Replacement> replacements_;
  void drop_replacement(std::string_view file);
};

}  // namespace app
