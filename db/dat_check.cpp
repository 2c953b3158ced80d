#include "db/dat_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/physical.h"
#include "platform/files.h"
#include "support/file_access.h"

namespace db {

bool check_record(const DBFILE& layout, std::uint32_t h, const std::uint8_t* record, DatCheck& check) {
  if (record[0] == kDeletedMark) {
    check.deleted.push_back(h);
    return false;
  }
  if (record[0] != kLiveMark) {
    check.unknown_marks.push_back(h);
    return false;
  }
  ++check.live;
  for (int a = 1; a <= layout.NLIT; ++a) {
    const Parlit& p = layout.var(a);
    if (p.type != kTypeS || p.width == 0 || p.offset + p.width > layout.RECLEN) continue;
    const std::uint8_t length = record[p.offset];
    if (length > p.width - 1) check.long_strings.push_back({h, static_cast<std::uint16_t>(a), length});
  }
  return true;
}

DatCheck check_dat(const DBFILE& layout, std::string_view dat_name, std::uint32_t limit,
                   const std::function<void(std::uint32_t, const std::uint8_t*)>& live) {
  DatCheck check;
  // Opening a FIFO or a device could wait for ever.
  if (platform::special_file(dat_name)) {
    check.special = true;
    return check;
  }
  support::DosFile file;
  if (const int code = file.assign_and_reset_for_reading(dat_name, 1); code != 0) {
    if (code == platform::dos::kFileNotFound)
      check.missing = true;
    else if (code == platform::dos::kNotPlainFile)
      check.special = true;
    else
      check.error = code;
    return check;
  }
  if (const int code = file.file_size(check.size); code != 0 || layout.RECLEN == 0) {
    check.error = code;
    return check;
  }
  check.records =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(check.size / layout.RECLEN, 0xFFFFFFFFu));
  check.cut_bytes = static_cast<std::uint32_t>(check.size % layout.RECLEN);
  check.examined = std::min(check.records, limit);
  // Whole records in chunks of about 64 KB.
  const std::uint32_t per_chunk = std::max<std::uint32_t>(1, 65536 / layout.RECLEN);
  std::vector<std::uint8_t> chunk;
  for (std::uint32_t h = 1; h <= check.examined;) {
    const std::uint32_t count = std::min(per_chunk, check.examined - h + 1);
    chunk.resize(static_cast<std::size_t>(count) * layout.RECLEN);
    std::size_t done = 0;
    const int code = file.read_records_at(static_cast<std::uint64_t>(h - 1) * layout.RECLEN, chunk.data(),
                                          chunk.size(), done);
    if (code != 0 || done != chunk.size()) {
      check.error = code != 0 ? code : platform::dos::kReadFault;
      return check;
    }
    for (std::uint32_t i = 0; i < count; ++i, ++h) {
      const std::uint8_t* record = chunk.data() + static_cast<std::size_t>(i) * layout.RECLEN;
      if (check_record(layout, h, record, check) && live) live(h, record);
    }
  }
  return check;
}

}  // namespace db
