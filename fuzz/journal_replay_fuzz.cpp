// The replay of a record journal (.JRN) as a shared directory may hold it: an entry of either
// layout, whole or cut, made for this .DAT or another, pointing anywhere, found when the file
// is opened (journal_fuzz takes the entry's reader and its rule alone).
//
// Opening never ends the program. The .DAT changes only where a whole entry names it (its
// name and record length; an entry of the first layout names none) and only inside one
// record's place, from no further than its end: it never grows by more than a record. An
// entry not written is set aside in the .JRX with a warning, the .DAT left as it was; an
// entry cut short goes without a word. Either way the journal is empty afterwards, and the
// file reads and writes as before: a record written across a page leaves the journal empty
// again.
//
// Input: a flags byte, then the entry's fields and the .DAT:
//   bit 0  the journal is the bytes after the flags as they are (no fields, no .DAT)
//   bit 1  the entry is of the first layout ("ZJR1": offset, bytes, hash)
//   bit 2  its offset is made to fall inside the file's records (the byte after it: the
//          record, from 0, the next its place in it)
//   bit 3  it names this file with its record length (else the name and length of the input)
//   bit 4  its bytes before the write are the file's at the place
//   bit 5  one byte of the entry is flipped afterwards (its number: the next byte)
// Fields: u32 offset, u16 record length, a byte k and k name bytes, a part of the bytes
// before, a part of the bytes written (parts as fuzz_kit's take_part); the rest is the .DAT.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/journal_format.h"
#include "db/engine_state.h"
#include "db/open.h"
#include "db/records.h"
#include "fuzz/fuzz_kit.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "support/fatal.h"

using fuzz::require;

namespace {

namespace fs = std::filesystem;

struct Counting final : support::ErrorReporter {
  void fatal(std::string_view message) override { throw support::ProgramExit{std::string(message)}; }
  void warning(std::string_view) override { ++warnings; }
  int warnings = 0;
};

std::vector<std::uint8_t> file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Reader {
  const std::uint8_t* p;
  std::size_t left;
  std::uint32_t number(int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes && left > 0; ++i, ++p, --left) v |= static_cast<std::uint32_t>(*p) << (8 * i);
    return v;
  }
  std::span<const std::uint8_t> bytes(std::size_t n) {
    n = std::min(n, left);
    const std::span<const std::uint8_t> s(p, n);
    p += n;
    left -= n;
    return s;
  }
};

// An entry of the first layout, as a build before the second wrote it.
std::vector<std::uint8_t> first_layout(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out = {'Z', 'J', 'R', '1'};
  for (const std::uint32_t v : {offset, static_cast<std::uint32_t>(bytes.size())})
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  out.insert(out.end(), bytes.begin(), bytes.end());
  std::uint32_t h = 2166136261u;
  for (const std::uint8_t b : out) h = (h ^ b) * 16777619u;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
  return out;
}

std::span<const std::uint8_t> at_place(const std::vector<std::uint8_t>& dat, std::uint64_t offset,
                                       std::size_t n) {
  if (offset >= dat.size()) return {};
  return std::span<const std::uint8_t>(dat).subspan(static_cast<std::size_t>(offset),
                                                    std::min<std::size_t>(n, dat.size() - offset));
}

bool open(db::DBFILE& f, const fs::path& dir) {
  const std::string dat = platform::utf8_to_cp866((dir / "PERS").string());
  return db::OPEN_FILE(f, {.def_path = ZUL_PROGRAM_DIR "/PERS", .dat_path = dat, .mode = db::RW, .step = 10});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = fuzz::make_scratch_dir("journal_fuzz");
  static const std::uint16_t reclen = [] {
    const db::EngineState engine({.memory_bytes = 8u << 20});
    db::DBFILE f;
    require(db::OPEN_FILE(f, {.def_path = ZUL_PROGRAM_DIR "/PERS", .mode = db::MEM}));
    const std::uint16_t n = f.RECLEN;
    db::CLOSE_ALL();
    return n;
  }();
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  Reader in{data + 1, size - 1};

  std::vector<std::uint8_t> journal, dat;
  if (flags & 1) {
    journal.assign(in.p, in.p + in.left);
  } else {
    const std::uint8_t flip = static_cast<std::uint8_t>(in.number(1));
    const std::uint8_t record = static_cast<std::uint8_t>(in.number(1));
    const std::uint8_t place = static_cast<std::uint8_t>(in.number(1));
    db::journal::Entry e;
    e.offset = in.number(4);
    e.record_length = static_cast<std::uint16_t>(in.number(2));
    const std::span<const std::uint8_t> name = in.bytes(in.number(1));
    e.dat_name.assign(name.begin(), name.end());
    const auto before = fuzz::take_part(in.p, in.left);
    const auto written = fuzz::take_part(in.p, in.left);
    e.bytes.assign(written.begin(), written.end());
    dat.assign(in.p, in.p + in.left);
    const std::size_t records = dat.size() / reclen;
    if (flags & 4) e.offset = static_cast<std::uint64_t>(record % (records + 1)) * reclen + place % reclen;
    if (flags & 8) {
      e.dat_name = "PERS.DAT";
      e.record_length = reclen;
    }
    if (flags & 16) {
      const auto now = at_place(dat, e.offset, e.bytes.size());
      e.before.assign(now.begin(), now.end());
    } else {
      e.before.assign(before.begin(),
                      before.begin() + static_cast<std::ptrdiff_t>(std::min(before.size(), e.bytes.size())));
    }
    journal =
        (flags & 2) ? first_layout(static_cast<std::uint32_t>(e.offset), e.bytes) : db::journal::encode(e);
    if ((flags & 32) && !journal.empty()) journal[flip % journal.size()] ^= 0x20;
  }

  const fs::path dir = root / "d";
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  fs::create_directories(dir);
  fuzz::write_file(dir / "PERS.DAT", dat);
  fuzz::write_file(dir / "PERS.JRN", journal);
  const std::optional<db::journal::Entry> entry = db::journal::parse(journal);

  db::EngineState engine({.memory_bytes = 8u << 20});
  engine.runtime().file_mode = 0x42;
  Counting reporter;
  support::ErrorReporterScope reporter_scope(reporter);

  db::DBFILE f;
  try {
    require(open(f, dir));
  } catch (const support::ProgramExit&) {
    require(false);
  }
  const std::vector<std::uint8_t> after = file_bytes(dir / "PERS.DAT");
  require(file_bytes(dir / "PERS.JRN").empty());
  const std::vector<std::uint8_t> aside = file_bytes(dir / "PERS.JRX");

  if (after != dat) {
    // Written: a whole entry that names this file, inside one record's place.
    require(entry && reporter.warnings == 0 && aside.empty());
    require(entry->layout == 1 || (entry->dat_name == "PERS.DAT" && entry->record_length == reclen));
    require(entry->offset <= dat.size() && entry->offset % reclen + entry->bytes.size() <= reclen);
    require(after.size() <= std::max<std::size_t>(dat.size(), entry->offset + entry->bytes.size()));
    require(std::equal(entry->bytes.begin(), entry->bytes.end(), after.begin() + entry->offset));
    std::vector<std::uint8_t> expected = dat;
    expected.resize(after.size());
    std::copy(entry->bytes.begin(), entry->bytes.end(), expected.begin() + entry->offset);
    require(after == expected);
  } else if (!entry) {
    require(reporter.warnings == 0 && aside.empty());
  } else if (!aside.empty()) {
    require(aside == journal && reporter.warnings == 1);
  } else {
    // Written again over bytes that were there already.
    require(reporter.warnings == 0 && entry->offset + entry->bytes.size() <= dat.size() &&
            std::equal(entry->bytes.begin(), entry->bytes.end(), dat.begin() + entry->offset));
  }

  // The file works on: its records read as they lie on disk, and a record written across a
  // page goes whole through the journal.
  for (int n = 1; n <= f.NUMRECL; ++n) {
    require(db::GET_RECORD(f, n));
    const std::size_t at = static_cast<std::size_t>(f.HREC - 1) * reclen;
    require(at + reclen <= after.size() &&
            std::equal(f.BUFFER.data(), f.BUFFER.data() + reclen, after.begin() + at));
  }
  const std::size_t page = platform::page_size();
  const std::size_t across = page / reclen + 1;  // the first record that holds a page boundary
  if (f.NUMRECL >= static_cast<int>(across)) {
    require(db::GET_RECORD(f, static_cast<int>(across)));
    f.record()[reclen - 1] ^= 0x5A;
    require(db::PUT_RECORD(f, static_cast<int>(across)));
    require(file_bytes(dir / "PERS.JRN").empty() && file_bytes(dir / "PERS.JRX") == aside);
  }
  try {
    db::CLOSE_ALL();
  } catch (const support::ProgramExit&) {
    require(false);
  }
  return 0;
}
