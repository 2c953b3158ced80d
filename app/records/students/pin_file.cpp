#include "app/records/students/pin_file.h"

#include <charconv>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "support/file_helpers.h"

namespace app {
namespace {

constexpr std::string_view kFirstLine = "ZUL PIN 1";
constexpr std::uint32_t kMaxWrongTries = 1000000;
constexpr std::int64_t kMaxTime = std::int64_t{1} << 40;
// How long a writer waits for another one: a write takes milliseconds.
constexpr std::int64_t kLockWaitMs = 5000;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <std::size_t N>
bool read_hex(std::string_view text, std::array<std::uint8_t, N>& out) {
  if (text.size() != 2 * N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    const int hi = hex_value(text[2 * i]), lo = hex_value(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return true;
}

template <std::size_t N>
std::string hex(const std::array<std::uint8_t, N>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// A decimal in min..max, digits only.
template <class T>
bool read_number(std::string_view text, T min, T max, T& out) {
  if (text.empty() || text.size() > 19) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = line.find(' ', start);
    fields.push_back(line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
    if (blank == std::string_view::npos || fields.size() > 6) return fields;
    start = blank + 1;
  }
}

bool read_entry(std::string_view line, int& code, PinEntry& e) {
  const std::vector<std::string_view> f = fields_of(line);
  return f.size() == 6 && read_number(f[0], 1, 65535, code) &&
         read_number<std::uint32_t>(f[1], 1, kMaxPinIterations, e.iterations) && read_hex(f[2], e.salt) &&
         read_hex(f[3], e.key) && read_number<std::uint32_t>(f[4], 0, kMaxWrongTries, e.wrong_tries) &&
         read_number<std::int64_t>(f[5], 0, kMaxTime, e.last_wrong);
}

std::string file_in(std::string_view data_dir, std::string_view name) {
  return std::string(data_dir) + std::string(name);
}

// The file's text; missing is empty and no error.
int read_text(const std::string& name, std::string& text) {
  text.clear();
  platform::File f;
  int code = f.open(name, platform::Access::read);
  if (code == platform::dos::kFileNotFound || code == platform::dos::kPathNotFound) return platform::dos::kOk;
  if (code != platform::dos::kOk) return code;
  std::uint64_t size = 0;
  if ((code = f.size(size)) != platform::dos::kOk) return code;
  if (size > kMaxPinFileBytes) return platform::dos::kInvalidData;
  text.resize(static_cast<std::size_t>(size));
  std::size_t done = 0;
  if ((code = f.read(text.data(), text.size(), done)) != platform::dos::kOk) return code;
  text.resize(done);
  return platform::dos::kOk;
}

// The writers' lock, held for the scope once had.
class WritersLock {
 public:
  explicit WritersLock(std::string_view data_dir) {
    const std::string name = file_in(data_dir, kPinLockName);
    code_ = file_.open(name, platform::Access::read_write);
    if (code_ == platform::dos::kFileNotFound) {
      code_ = file_.create(name);
      if (code_ == platform::dos::kOk) file_.close_to_others(true);
    }
    if (code_ != platform::dos::kOk) return;
    platform::Clock& clock = *platform::current().clock;
    const std::int64_t since = clock.monotonic_ms();
    while ((code_ = file_.lock(0, 1)) == platform::dos::kLockViolation &&
           clock.monotonic_ms() - since < kLockWaitMs)
      clock.sleep_ms(1);
    if (code_ == platform::dos::kInvalidFunction) code_ = platform::dos::kOk;  // no locks: as DOS
  }
  ~WritersLock() {
    if (code_ == platform::dos::kOk) file_.unlock(0, 1);
  }
  WritersLock(const WritersLock&) = delete;
  WritersLock& operator=(const WritersLock&) = delete;
  int code() const { return code_; }

 private:
  platform::File file_;
  int code_ = platform::dos::kOk;
};

}  // namespace

PinTable parse_pin_file(std::string_view text) {
  PinTable table;
  bool known = false;
  for (bool first = true; !text.empty(); first = false) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first && line == kFirstLine) {
      known = true;
      continue;
    }
    if (line.empty() || (known && line.front() == '#')) continue;
    int code = 0;
    PinEntry e;
    if (!known || !read_entry(line, code, e) || !table.entries.emplace(code, e).second) ++table.damaged_lines;
  }
  return table;
}

std::string pin_file_text(const PinTable& table) {
  std::string text = std::string(kFirstLine) + "\n";
  for (const auto& [code, e] : table.entries)
    text += std::to_string(code) + " " + std::to_string(e.iterations) + " " + hex(e.salt) + " " + hex(e.key) +
            " " + std::to_string(e.wrong_tries) + " " + std::to_string(e.last_wrong) + "\n";
  return text;
}

PinRead read_pins(std::string_view data_dir) {
  PinRead read;
  std::string text;
  read.error = read_text(file_in(data_dir, kPinFileName), text);
  if (read.error == platform::dos::kOk) read.table = parse_pin_file(text);
  return read;
}

int update_pins(std::string_view data_dir, const std::function<bool(PinTable&)>& change) {
  const WritersLock lock(data_dir);
  if (lock.code() != platform::dos::kOk) return lock.code();
  PinRead read = read_pins(data_dir);
  if (read.error != platform::dos::kOk) return read.error;
  if (!change(read.table)) return platform::dos::kOk;
  return support::write_file_whole(file_in(data_dir, kPinFileName), pin_file_text(read.table),
                                  support::Readers::owner_and_group);
}

PinTryResult try_pin(std::string_view data_dir, int student, std::string_view pin, std::int64_t now) {
  PinTryResult r;
  // The try is counted as wrong before the PIN is compared: a station killed at any moment
  // after the comparison (kill -9 by the student's own script) leaves it counted, and a
  // right PIN and a wrong one change the file alike until the comparison.
  std::optional<PinEntry> tried;
  r.error = update_pins(data_dir, [&](PinTable& table) {
    const auto it = table.entries.find(student);
    if (it == table.entries.end()) return false;
    PinEntry& e = it->second;
    r.entry = e;
    if (wait_left(e, now) > 0) {
      r.outcome = PinTry::waits;
      return false;
    }
    tried = e;
    count_wrong_try(e, now);
    return true;
  });
  if (r.error != 0 || !tried) return r;
  if (!pin_matches(*tried, pin)) {
    r.outcome = PinTry::wrong;
    count_wrong_try(r.entry, now);
    return r;
  }
  r.outcome = PinTry::right;
  r.entry = *tried;
  r.entry.wrong_tries = 0;
  r.entry.last_wrong = 0;
  // The count begins anew, unless a new PIN was given meanwhile (it has its own count).
  (void)update_pins(data_dir, [&](PinTable& table) {
    const auto it = table.entries.find(student);
    if (it == table.entries.end() || it->second.key != tried->key || it->second.salt != tried->salt) return false;
    it->second = r.entry;
    return true;
  });
  return r;
}

int forget_pins(std::string_view data_dir, const std::vector<int>& codes) {
  if (codes.empty()) return platform::dos::kOk;
  // Most deletions are of students without PINs: the file is read, and written only for one.
  const PinRead read = read_pins(data_dir);
  bool any = read.error != platform::dos::kOk;
  for (const int code : codes) any = any || read.table.entries.count(code) != 0;
  if (!any) return platform::dos::kOk;
  return update_pins(data_dir, [&](PinTable& table) {
    bool changed = false;
    for (const int code : codes) changed = table.entries.erase(code) != 0 || changed;
    return changed;
  });
}

std::int64_t pin_clock_seconds() {
  const platform::DosDateTime t = platform::current().clock->now();
  return std::int64_t{platform::days_from_civil(t.year, t.month, t.day)} * 86400 + t.hour * 3600 + t.minute * 60 +
         t.second;
}

}  // namespace app
