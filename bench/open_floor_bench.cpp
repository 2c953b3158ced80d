// Opening the students' file "PERS" with its three indexes (OPEN_FILE with the main index
// P3/P6/PCK, then SET_INDEX by subject and by final grade, as start-up and F2 open it),
// beside its physical floor: the same .DAT read in the engine's 64 KiB chunks and the three
// orders' keys of every live record sorted, the simplest way a program could (each string's
// alphabetical letters made once, the keys compared as tuples, ties by physical number).
// The subjects "KAT" are opened before the timed open, as the codifier it needs.
//   PersOpen/N       the engine's open of PERS; counter x_floor: its time over the floor's
//   PersOpenFloor/N  the floor
// (goal: x_floor at most 2 at 1,000 and 16,380 students).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench/students_data.h"
#include "db/variables.h"
#include "platform/files.h"
#include "support/alphabetical.h"
#include "support/strings.h"

namespace {

namespace fs = std::filesystem;
using benchdata::Engine;

struct Data {
  std::string dir;
  // The layout the floor reads with, and the subjects' places in KAT's order by name.
  db::Parlit p3, p6, pck, f;
  std::uint16_t reclen = 0;
  std::vector<std::uint16_t> subject_place;
};

const Data& data(int n) {
  static std::map<int, std::unique_ptr<Data>> made;
  auto& d = made[n];
  if (d) return *d;
  d = std::make_unique<Data>();
  d->dir = (fs::temp_directory_path() / ("zul_open_floor_bench_" + std::to_string(n))).string() + "/";
  benchdata::make_students(d->dir, n);
  Engine e;
  benchdata::open_files(e.o, d->dir, db::RW);
  const db::DBFILE& p = e.o.pers;
  d->p3 = p.var(db::find_var(p, "P3"));
  d->p6 = p.var(db::find_var(p, "P6"));
  d->pck = p.var(db::find_var(p, "PCK"));
  d->f = p.var(db::find_var(p, "F"));
  d->reclen = p.RECLEN;
  d->subject_place.assign(e.o.kat.NRL + 1, 0);
  for (std::uint32_t h = 1; h <= e.o.kat.NRL; ++h) d->subject_place[h] = e.o.kat.cmap_at(h);
  return *d;
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(16380)->Unit(benchmark::kMicrosecond); }

// The floor's work; the number of records sorted.
std::size_t open_floor(const Data& d) {
  platform::File file;
  std::uint64_t size = 0;
  if (file.open(d.dir + "PERS.DAT", platform::Access::read) != 0 || file.size(size) != 0) return 0;
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t at = 0, done = 0; at < size; at += done)
    if (file.read_at(at, bytes.data() + at, std::min<std::size_t>(65536, size - at), done) != 0 || done == 0)
      return 0;
  struct Keys {
    std::string p3, p6, f;
    std::uint16_t subject = 0, h = 0;
  };
  std::vector<Keys> keys;
  keys.reserve(size / d.reclen);
  for (std::size_t h = 1; h * d.reclen <= size; ++h) {
    const std::uint8_t* r = bytes.data() + (h - 1) * d.reclen;
    if (r[0] != 0) continue;
    const std::uint16_t code = db::internal::read_u16(r, d.pck);
    keys.push_back({support::alphabetical_key(support::trimmed(db::internal::read_string(r, d.p3))),
                    support::alphabetical_key(db::internal::read_string(r, d.p6)),
                    support::alphabetical_key(db::internal::read_string(r, d.f)),
                    code < d.subject_place.size() ? d.subject_place[code] : std::uint16_t{0},
                    static_cast<std::uint16_t>(h)});
  }
  std::vector<std::uint16_t> order(keys.size());
  const auto sorted = [&](auto tie) {
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint16_t>(i);
    std::sort(order.begin(), order.end(),
              [&](std::uint16_t a, std::uint16_t b) { return tie(keys[a]) < tie(keys[b]); });
    benchmark::DoNotOptimize(order.data());
  };
  sorted([](const Keys& k) { return std::tie(k.p3, k.p6, k.subject, k.h); });
  sorted([](const Keys& k) { return std::tie(k.subject, k.p3, k.p6, k.h); });
  sorted([](const Keys& k) { return std::tie(k.f, k.p3, k.p6, k.subject, k.h); });
  return keys.size();
}

double floor_seconds(const Data& d) {
  double best = 1e9;
  for (int i = 0; i < 20; ++i) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(open_floor(d));
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void BM_PersOpenFloor(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(open_floor(d));
}

void BM_PersOpen(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  double timed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Engine e;
      benchdata::OpenFiles& o = e.o;
      db::OPEN_FILE(o.kat, {.def_path = benchdata::def("KAT"),
                            .dat_path = d.dir + "KAT",
                            .mode = db::RW,
                            .max_rec = 20,
                            .step = 20,
                            .cash_list = "KN/KKT/KNP/",
                            .index_list = "-KN/"});
      db::PRESET_COD("PCK", o.kat, false, db::kClearCodes);
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      db::OPEN_FILE(o.pers, {.def_path = benchdata::def("PERS"),
                             .dat_path = d.dir + "PERS",
                             .mode = db::RW,
                             .step = 10,
                             .cash_list = benchdata::kCash,
                             .index_list = "-P3/P6/PCK/"});
      db::SET_INDEX(o.pers, o.by_subject, "PCK/P3/P6/", "K");
      db::SET_INDEX(o.pers, o.by_grade, "F/P3/P6/PCK/", "G");
      db::USE_MAIN_INDEX(o.pers);
      timed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      benchmark::DoNotOptimize(o.pers.NUMRECL);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["x_floor"] = timed / static_cast<double>(state.iterations()) / floor_seconds(d);
}

BENCHMARK(BM_PersOpen)->Apply(sizes);
BENCHMARK(BM_PersOpenFloor)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
