#include "db/current_record.h"

#include <algorithm>

namespace db {

CurrentRecordScope::CurrentRecordScope(DBFILE& f)
    : f_(f), buffer_(f.BUFFER.bytes().begin(), f.BUFFER.bytes().end()), now_(f.NOWrecL), hrec_(f.HREC) {
  if (f.TXD) text_ = f.TXD->holder;
}

CurrentRecordScope::~CurrentRecordScope() {
  // A buffer that is gone (the file closed inside the scope) takes nothing back.
  if (f_.BUFFER.size() == buffer_.size()) std::copy(buffer_.begin(), buffer_.end(), f_.record());
  f_.NOWrecL = now_;
  f_.HREC = hrec_;
  if (text_ && f_.TXD) f_.TXD->holder = std::move(*text_);
}

}  // namespace db
