// The exit key set of menus, lists and editors: a set of 8-bit key codes. A code stands for
// the character code of an ordinary key or the scan code of an extended key; each routine
// says which kinds of key it lets end it.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

#include "platform/keys.h"

namespace ui {

class KeySet {
 public:
  constexpr KeySet() = default;
  KeySet(std::initializer_list<std::uint8_t> codes) {
    for (std::uint8_t c : codes) bits_.set(c);
  }

  bool contains(std::uint8_t code) const { return bits_.test(code); }
  // Whether the key ends an interaction with this set: a control character or an extended
  // key whose code is in it.
  bool ends_with(platform::Key k) const { return (k.extended || k.code < 32) && contains(k.code); }
  bool empty() const { return bits_.none(); }
  KeySet& add(std::uint8_t code) {
    bits_.set(code);
    return *this;
  }
  KeySet& remove(std::uint8_t code) {
    bits_.reset(code);
    return *this;
  }
  friend bool operator==(const KeySet&, const KeySet&) = default;

 private:
  std::bitset<256> bits_;
};

}  // namespace ui
