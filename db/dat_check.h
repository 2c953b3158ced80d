// A .DAT judged against its descriptor, read only, without opening it as a database file
// (nothing is created, replayed or locked): what it holds that the format does not know.
//   - a size that is not a whole number of records: the last record is cut short, and the
//     engine, which counts whole records only, does not see it;
//   - a mark byte other than live (0) and deleted (1): the record is neither shown nor ever
//     taken for a new one (physical.h);
//   - in a live record, a string whose length byte exceeds its capacity (reads cut it).
// The records of a live mark are handed to the caller, who judges what they mean.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "db/dbfile.h"

namespace db {

// A string too long for its variable: record h, variable number, the length byte it holds.
struct LongString {
  std::uint32_t record = 0;
  std::uint16_t variable = 0;
  std::uint8_t length = 0;
};

struct DatCheck {
  bool missing = false;  // no such file (the program makes it empty when it opens it)
  bool special = false;  // a link, device, FIFO or socket: not read
  int error = 0;         // DOS error code of an open or read that failed, 0 for none
  std::uint64_t size = 0;
  std::uint32_t records = 0;    // whole records in the file
  std::uint32_t examined = 0;   // of them, those judged (at most the limit given)
  std::uint32_t cut_bytes = 0;  // the bytes of a last record cut short
  std::uint32_t live = 0;
  std::vector<std::uint32_t> deleted;        // physical numbers, ascending
  std::vector<std::uint32_t> unknown_marks;  // physical numbers, ascending
  std::vector<LongString> long_strings;

  bool damaged() const {
    return special || error != 0 || cut_bytes != 0 || !unknown_marks.empty() || !long_strings.empty();
  }
};

// Physical record h (RECLEN bytes laid out as `layout`'s descriptor says) judged into
// `check`; true when it is live.
bool check_record(const DBFILE& layout, std::uint32_t h, const std::uint8_t* record, DatCheck& check);

// The .DAT `dat_name` read with the layout's descriptor (PARLIT and RECLEN filled, as
// read_descriptor leaves them), its first `limit` records judged; each live one is given
// to `live` (physical number, RECLEN bytes). Every failure is in the result, none reported.
DatCheck check_dat(const DBFILE& layout, std::string_view dat_name, std::uint32_t limit,
                   const std::function<void(std::uint32_t, const std::uint8_t*)>& live = {});

}  // namespace db
