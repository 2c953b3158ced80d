// Keeping a file's current record across work that moves it: reading other records through
// the list operations changes the buffer, NOWrecL, HREC and, with TEXTON, the text holder.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "db/dbfile.h"

namespace db {

// While alive, remembers f's current record: the buffer (as it is, unsaved changes
// included), NOWrecL, HREC and the text holder; gives all of them back when it ends. The
// masters that reads inside the scope loaded (GET_LINKED) keep what was loaded. The
// records of f must not be appended, written or deleted inside the scope (the remembered
// position would name another record): it is for reading only.
class CurrentRecordScope {
 public:
  explicit CurrentRecordScope(DBFILE& f);
  ~CurrentRecordScope();
  CurrentRecordScope(const CurrentRecordScope&) = delete;
  CurrentRecordScope& operator=(const CurrentRecordScope&) = delete;

 private:
  DBFILE& f_;
  std::vector<std::uint8_t> buffer_;
  std::uint16_t now_ = 0;
  std::uint32_t hrec_ = 0;
  std::optional<TextHolder> text_;
};

}  // namespace db
