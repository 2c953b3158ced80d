// The write sequence of a .DAT (its .SEQ, shared by the stations of a machine) as any bytes
// may leave it: short, long, a counter odd as a killed writer leaves it, or no file that can
// be mapped (a directory in its place). Two stations open the same .DAT; one writes, the
// other reads.
//
// Opening never hangs and leaves the counter even; every read gives the bytes on disk, a
// record written at one station is read whole at the other, and after each write the counter
// is even again, also when it was found odd between them. Where the sequence is a directory
// the stations fall back to record locks and read and write as well.
//
// Input: a flags byte (bit 0: a directory stands in the .SEQ's place; bit 1: the counter is
// made odd again after the opening, as by a writer killed since), the .SEQ (a part of
// fuzz_kit's take_part), then the .DAT.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "db/engine_state.h"
#include "db/open.h"
#include "db/records.h"
#include "fuzz/fuzz_kit.h"
#include "platform/cp866.h"
#include "support/fatal.h"

using fuzz::require;

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t counter(const fs::path& seq) {
  const std::vector<std::uint8_t> b = file_bytes(seq);
  require(b.size() >= 4);
  std::uint32_t v = 0;
  std::memcpy(&v, b.data(), 4);
  return v;
}

void set_counter(const fs::path& seq, std::uint32_t v) {
  std::fstream out(seq, std::ios::binary | std::ios::in | std::ios::out);
  out.write(reinterpret_cast<const char*>(&v), 4);
}

// Record h of the .DAT on disk.
std::vector<std::uint8_t> disk_record(const fs::path& dat, const db::DBFILE& f, int h) {
  const std::vector<std::uint8_t> all = file_bytes(dat);
  const std::size_t at = static_cast<std::size_t>(h - 1) * f.RECLEN;
  require(at + f.RECLEN <= all.size());
  return {all.begin() + static_cast<std::ptrdiff_t>(at),
          all.begin() + static_cast<std::ptrdiff_t>(at + f.RECLEN)};
}

std::vector<std::uint8_t> buffer(const db::DBFILE& f) {
  return {f.BUFFER.data(), f.BUFFER.data() + f.RECLEN};
}

bool open(db::DBFILE& f, const fs::path& dir) {
  const std::string dat = platform::utf8_to_cp866((dir / "PERS").string());
  return db::OPEN_FILE(f, {.def_path = ZUL_PROGRAM_DIR "/PERS", .dat_path = dat, .mode = db::RW, .step = 10});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = fuzz::make_scratch_dir("sequence_fuzz");
  if (size < 1) return 0;
  const bool seq_is_dir = (data[0] & 1) != 0;
  const bool killed_writer = (data[0] & 2) != 0;
  const std::uint8_t* p = data + 1;
  std::size_t left = size - 1;
  const auto seq_bytes = fuzz::take_part(p, left);
  const std::span<const std::uint8_t> dat_bytes(p, left);

  const fs::path dir = root / "d";
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  fs::create_directories(dir);
  const fs::path seq = dir / "PERS.SEQ", dat = dir / "PERS.DAT";
  if (seq_is_dir)
    fs::create_directory(seq);
  else
    fuzz::write_file(seq, seq_bytes);
  fuzz::write_file(dat, dat_bytes);

  db::EngineState engine({.memory_bytes = 8u << 20});
  engine.runtime().file_mode = 0x42;

  db::DBFILE writer, reader;
  bool opened = false;
  try {
    opened = open(writer, dir) && open(reader, dir);
  } catch (const support::ProgramExit&) {
    // A damaged .DAT reported (a record count past the limit): not the sequence's part.
  }
  if (opened) {
    const bool mapped = writer.sequence.mapped();
    require(mapped == !seq_is_dir && reader.sequence.mapped() == mapped);
    if (mapped) {
      require(counter(seq) % 2 == 0);
      // What the file held past the counter is left as it was.
      if (seq_bytes.size() > 4)
        require(std::equal(seq_bytes.begin() + 4, seq_bytes.end(), file_bytes(seq).begin() + 4));
      if (killed_writer) set_counter(seq, counter(seq) | 1);
    }

    for (int n = 1; n <= reader.NUMRECL; ++n) {
      require(db::GET_RECORD(reader, n));
      require(buffer(reader) == disk_record(dat, reader, static_cast<int>(reader.HREC)));
      if (mapped) require(counter(seq) % 2 == 0);
    }

    // The writer rewrites its first record and appends one; the reader reads both whole.
    if (writer.NUMRECL > 0) {
      require(db::GET_RECORD(writer, 1));
      writer.record()[writer.RECLEN - 1] ^= 0x5A;
      require(db::PUT_RECORD(writer, 1));
      const std::uint32_t h = writer.HREC;
      require(disk_record(dat, writer, static_cast<int>(h)) == buffer(writer));
      if (mapped) require(counter(seq) % 2 == 0);
      require(db::GET_RECORD(reader, 1) && reader.HREC == h && buffer(reader) == buffer(writer));
    }
    db::CLEAR_RECORD(writer);
    writer.record()[1] = 3;
    std::memcpy(writer.record() + 2, "ZZZ", 3);
    if (db::APPEND_RECORD(writer)) {
      require(disk_record(dat, writer, static_cast<int>(writer.HREC)) == buffer(writer));
      if (mapped) require(counter(seq) % 2 == 0);
    }
  }
  try {
    db::CLOSE_ALL();
  } catch (const support::ProgramExit&) {
  }
  return 0;
}
