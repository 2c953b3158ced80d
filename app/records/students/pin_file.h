// The students' PINs, kept in "PINS.KEY" in the data directory, only as salted keys
// (pin_rules.h), with each student's wrong tries, so that a station restarted, or another
// station, goes on with the same pause. The file is closed to all but its owner and the lab's
// group (rw-r-----), and written whole: the new text goes into a file beside it, on the disk
// before it takes the old one's place in one step, so that a station reading it while the
// manager or another station writes finds the old file or the new one, never a part. Every
// writer holds the lock of "PINS.LCK" from its read to its replace: changes of many processes
// (the manager's new PINs, the stations' wrong tries) are made one after the other, none lost.
//
// The file, text lines ending in LF (a CR before it is taken too):
//   ZUL PIN 1                          the first line, exactly
//   CODE ITERATIONS SALT KEY WRONG LAST  one student a line, fields apart by one blank:
//     CODE        the student's code (his record number in PERS), 1..65535, decimal
//     ITERATIONS  the KDF's iterations, 1..1000000, decimal
//     SALT        16 bytes, 32 hexadecimal digits
//     KEY         PBKDF2-HMAC-SHA-256 of the PIN's digits with the salt, 32 bytes, 64 digits
//     WRONG       wrong tries since the last right one, 0..1000000, decimal
//     LAST        the time of the last wrong try, seconds since 1.1.1970 of the stations'
//                 local time, 0..2^40, decimal
// Empty lines and lines beginning with "#" are passed over; any other line that does not read
// so (or repeats a code) is damaged and left out: that student has no PIN until he is given one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/students/pin_rules.h"

namespace app {

inline constexpr std::string_view kPinFileName = "PINS.KEY";
inline constexpr std::string_view kPinLockName = "PINS.LCK";
inline constexpr std::size_t kMaxPinFileBytes = 1 << 20;

struct PinTable {
  std::map<int, PinEntry> entries;  // by student code
  int damaged_lines = 0;
  friend bool operator==(const PinTable&, const PinTable&) = default;
};

// The table a file's text holds; a text without the first line holds none (every line of it
// but empty ones damaged).
PinTable parse_pin_file(std::string_view text);
// The text of the table (its damaged lines are gone).
std::string pin_file_text(const PinTable& table);

// The table as the data directory holds it now: none when the file is missing. error: 0, or
// the DOS code of a file that is there and cannot be read (13 for one over kMaxPinFileBytes).
struct PinRead {
  PinTable table;
  int error = 0;
};
PinRead read_pins(std::string_view data_dir);

// The table read afresh under the writers' lock and given to `change`; when that returns true
// the table is written in the file's place. 0 (nothing changed is success too), the DOS code of
// a failed read or write, or 33 (lock violation) when the lock is not had within a few seconds.
int update_pins(std::string_view data_dir, const std::function<bool(PinTable&)>& change);

// A PIN typed for a student, tried at `now` under the writers' lock, so that a pause another
// station began meanwhile holds, and every wrong try is counted however many stations try at
// once: right (his wrong tries counted from none again), wrong (counted), waits (his pause
// runs: the PIN is not tried) or none (he has no PIN, or the file could not be read or
// written: error). The try is counted before the PIN is compared, so that a run killed after
// the comparison leaves it counted; a right PIN then begins the count anew, and is right even
// when that reset could not be written.
enum class PinTry { right, wrong, waits, none };
struct PinTryResult {
  PinTry outcome = PinTry::none;
  PinEntry entry;  // as it stands after the try
  int error = 0;
};
PinTryResult try_pin(std::string_view data_dir, int student, std::string_view pin, std::int64_t now);

// The PINs of these students gone (they were deleted: their codes pass to students added
// later); 0 or the DOS code. Nothing is written when none of them had one.
int forget_pins(std::string_view data_dir, const std::vector<int>& codes);

// The stations' time in whole seconds (the clock of the installed platform), as LAST counts it.
std::int64_t pin_clock_seconds();

}  // namespace app
