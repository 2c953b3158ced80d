// What sharing a .DAT between stations costs one station: a record read from the page cache
// and an append, each through the engine (GET_RECORD; APPEND_RECORD with the DELETE_RECORD
// that keeps the file's size) and as its parts: the bare positioned read the engine did
// before reads were made whole, the read as it is now with the write sequence in shared
// memory (stations of one machine), the read under the record's shared lock (a .DAT on a
// network drive), and the write lock an append, write or delete takes.
//
// Records of 135 bytes, as the students' file has them; 1,000 of them. Arguments: 1 = the
// write sequence shared, 0 = record locks (a directory named S.SEQ keeps the sequence from
// being made, as a network drive does).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/engine_state.h"
#include "db/open.h"
#include "db/physical.h"
#include "db/records.h"
#include "db/sharing.h"
#include "platform/cp866.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 1000;

// KEY I(2), NAME S(41), REST S(91): 134 bytes of variables.
std::vector<std::uint8_t> descriptor() {
  struct Var {
    const char* name;
    std::uint8_t type, width, length;
  };
  const Var vars[] = {{"KEY", db::kTypeI, 2, 5}, {"NAME", db::kTypeS, 41, 40}, {"REST", db::kTypeS, 91, 90}};
  std::vector<std::uint8_t> b = {3, 0, 134, 0};
  for (const Var& v : vars) {
    b.insert(b.end(), {v.type, v.width, v.length, 0, 0, 0});
    const std::string name = v.name;
    b.push_back(static_cast<std::uint8_t>(name.size()));
    for (int k = 0; k < 8; ++k) b.push_back(k < static_cast<int>(name.size()) ? name[k] : 0);
  }
  b.insert(b.end(), {0, 0});
  return b;
}

// A fresh engine and a file of kRecords records in a scratch directory of its own.
struct Station {
  explicit Station(bool shared_sequence) {
    engine.runtime().file_mode = 0x42;
    std::string made;
    platform::make_temporary_directory("zul-share-bench-", made);
    dir = platform::cp866_to_utf8(made);
    if (!shared_sequence) fs::create_directory(dir / "S.SEQ");
    const std::vector<std::uint8_t> def = descriptor();
    std::ofstream(dir / "S.DEF", std::ios::binary)
        .write(reinterpret_cast<const char*>(def.data()), def.size());
    const std::string base = (dir / "S").string();
    db::OPEN_FILE(f,
                  {.def_path = base, .mode = db::RW, .step = 50, .cash_list = "KEY/", .index_list = "-KEY/"});
    for (int k = 1; k <= kRecords; ++k) {
      db::CLEAR_RECORD(f);
      db::put_int(f, 1, k);
      db::put_str(f, 2, "STUDENT " + std::to_string(k));
      db::put_str(f, 3, std::string(80, 'x'));
      db::APPEND_RECORD(f);
    }
  }
  ~Station() {
    db::CLOSE_ALL();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  db::EngineState engine{{.memory_bytes = 64u << 20}};
  fs::path dir;
  db::DBFILE f;
};

void BM_GetRecord(benchmark::State& state) {
  Station s(state.range(0) != 0);
  int p = 0;
  for (auto _ : state) {
    p = p % kRecords + 1;
    benchmark::DoNotOptimize(db::GET_RECORD(s.f, p));
  }
}
BENCHMARK(BM_GetRecord)->Arg(1)->Arg(0);

// Reads of records 1, 2, ... in turn into a buffer of a record's length.
template <typename Read>
void read_in_turn(benchmark::State& state, Read read) {
  Station s(state.range(0) != 0);
  std::vector<std::uint8_t> out(s.f.RECLEN);
  std::uint32_t h = 0;
  for (auto _ : state) {
    h = h % kRecords + 1;
    benchmark::DoNotOptimize(read(s.f, h, out.data()));
  }
}

// The read the engine did before: one positioned read of the record.
void BM_ReadBare(benchmark::State& state) {
  read_in_turn(state, [](db::DBFILE& f, std::uint32_t h, std::uint8_t* out) {
    std::size_t done = 0;
    return f.DATFILE.read_records_at(static_cast<std::uint64_t>(h - 1) * f.RECLEN, out, f.RECLEN, done);
  });
}
BENCHMARK(BM_ReadBare)->Arg(1);

// The read it does now: between two loads of the write sequence, or under the record's
// shared lock.
void BM_ReadUntorn(benchmark::State& state) {
  read_in_turn(state, [](db::DBFILE& f, std::uint32_t h, std::uint8_t* out) {
    return db::internal::read_dat(f, h, out);
  });
}
BENCHMARK(BM_ReadUntorn)->Arg(1)->Arg(0);

// An append and the delete that gives its number back, so that the file keeps its size.
void BM_AppendThenDelete(benchmark::State& state) {
  Station s(state.range(0) != 0);
  for (auto _ : state) {
    db::CLEAR_RECORD(s.f);
    db::put_int(s.f, 1, kRecords + 1);
    db::put_str(s.f, 2, "NEW");
    db::APPEND_RECORD(s.f);
    db::DELETE_RECORD(s.f, s.f.NOWrecL);
  }
}
BENCHMARK(BM_AppendThenDelete)->Arg(1)->Arg(0);

// The write lock alone: taken and released, as each append, write and delete does.
void BM_WriteLock(benchmark::State& state) {
  Station s(state.range(0) != 0);
  for (auto _ : state) {
    const db::internal::WriteLock lock(s.f);
    benchmark::DoNotOptimize(&lock);
  }
}
BENCHMARK(BM_WriteLock)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
