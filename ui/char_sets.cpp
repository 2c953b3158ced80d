/*
 * Judges one CP866 byte by the variable's type code alone; neither its place in the value nor the
 * characters before it count, so a repeated "-" passes here.
 */
#include "ui/char_sets.h"

#include "db/dbfile.h"

namespace ui {

bool type_accepts(std::uint8_t type, std::uint8_t ch) {
  const bool digit = ch >= '0' && ch <= '9';
  switch (type) {
    case db::kTypeI: return digit || ch == '-';
    case db::kTypeR: return digit || ch == '-' || ch == '.';
    case db::kTypeS: return (ch >= 32 && ch <= 175) || (ch >= 224 && ch <= 254);
    case db::kTypeD: return digit || ch == '.';
    case db::kTypeB:
    case db::kTypeC: return digit;
    default: return false;
  }
}

}  // namespace ui
