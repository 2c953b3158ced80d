// The database engine on the students' file "PERS" (with its subjects "KAT" as codifier)
// beside SQLite on the same rows: opening with the three indexes against loading the rows
// and creating the same indexes, the key search and the prefix search against the matching
// indexed queries, and a write that moves a record against an update of the key.
//
// Sizes: 1,000 records (the application's limit) and 16,380, the most "PERS" can hold with
// its cache list: a string cached by reference takes 4 bytes a record and a column is at
// most 65,521 bytes, so 32,760 students are refused with the caching error.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "db/codifier.h"
#include "db/index.h"
#include "db/open.h"
#include "db/records.h"
#include "db/registry.h"
#include "db/search.h"
#include "platform/cp866.h"
#include "support/memory.h"
#include "support/runtime.h"

#ifdef ZUL_WITH_SQLITE
#include <sqlite3.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCash = "P3/P6/PS/PCK/B/D/F/PDT/PI/";
constexpr int kSubjects = 20;

struct OpenFiles {
  db::DBFILE kat, pers;
  db::INDEX by_subject, by_grade;
};

// A fresh engine: run time, memory budget, registry and the files, closed before the rest goes.
struct Engine {
  Engine() : memory(256u << 20), memory_scope(memory), runtime_scope(runtime), registry_scope(registry) {
    runtime.file_mode = 0x42;
  }
  ~Engine() { db::CLOSE_ALL(); }
  support::MemoryBudget memory;
  support::MemoryScope memory_scope;
  support::Runtime runtime;
  support::RuntimeScope runtime_scope;
  db::Registry registry;
  db::RegistryScope registry_scope;
  OpenFiles o;
};

struct Row {
  std::string p3, p6, f;
  int pck = 0;
  std::string record;  // the whole record as the .DAT holds it
};

std::string surname(std::mt19937& rng) {
  static const std::string_view kSyllables[] = {"ИВ"_cp, "АН"_cp, "ОВ"_cp, "ПЕ"_cp, "ТР"_cp, "СИ"_cp, "ДО"_cp, "РО"_cp,
                                                "КО"_cp, "ЗА"_cp, "МИ"_cp, "ХА"_cp, "ЛЕ"_cp, "БУ"_cp, "ГО"_cp, "ШИ"_cp};
  static const std::string_view kEnds[] = {"ОВ"_cp, "ИН"_cp, "ЕВ"_cp, "СКИЙ"_cp, "ЕНКО"_cp};
  std::string s;
  for (int i = 0, n = 2 + static_cast<int>(rng() % 4); i < n; ++i) s += kSyllables[rng() % 16];
  return s + std::string(kEnds[rng() % 5]);
}

std::string def(const char* name) { return std::string(ZUL_PROGRAM_DIR) + "/" + name; }


// KAT and PERS of a data directory, PERS with its three indexes, main index current.
void open_files(OpenFiles& o, const std::string& dir, std::uint8_t mode) {
  std::uint8_t* ref = nullptr;
  db::OPEN_FILE(o.kat, def("KAT"), dir + "KAT", ref, mode, 20, 20, "KN/KKT/KNP/", "-KN/");
  db::PRESET_COD("PCK", o.kat, false, db::kClearCodes);  // as the application links them
  db::OPEN_FILE(o.pers, def("PERS"), dir + "PERS", ref, mode, 0, 100, kCash, "-P3/P6/PCK/");
  db::SET_INDEX(o.pers, o.by_subject, "PCK/P3/P6/", "K");
  db::SET_INDEX(o.pers, o.by_grade, "F/P3/P6/PCK/", "G");
  db::USE_MAIN_INDEX(o.pers);
}

// The data of one size, made once by the engine itself: the directory and the rows.
struct Data {
  std::string dir;
  std::vector<Row> rows;
};

const Data& data(int n) {
  static std::map<int, std::unique_ptr<Data>> made;
  auto& d = made[n];
  if (d) return *d;
  d = std::make_unique<Data>();
  d->dir = (fs::temp_directory_path() / ("zul_db_bench_" + std::to_string(n))).string() + "/";
  fs::remove_all(d->dir);
  fs::create_directories(d->dir);
  Engine e;
  OpenFiles& o = e.o;
  open_files(o, d->dir, db::RWN);
  for (int k = 1; k <= kSubjects; ++k) {
    db::CLEAR_RECORD(o.kat);
    db::put_str(o.kat, 1, std::string("ПРЕДМЕТ "_cp) + std::string(1, static_cast<char>(0x41 + k)));
    db::APPEND_RECORD(o.kat);
  }
  std::mt19937 rng(n);
  const std::string_view grades[] = {""_cp, "Уд"_cp, "Хор"_cp, "Отл"_cp};
  db::DBFILE& p = o.pers;
  for (int i = 0; i < n; ++i) {
    Row r;
    r.p3 = surname(rng);
    r.p6 = std::string(1, static_cast<char>(0x80 + rng() % 32)) + std::string(1, static_cast<char>(0x80 + rng() % 32));
    r.pck = 1 + static_cast<int>(rng() % kSubjects);
    r.f = std::string(grades[rng() % 4]);
    db::CLEAR_RECORD(p);
    db::put_str(p, db::find_var(p, "P3"), r.p3);
    db::put_str(p, db::find_var(p, "P6"), r.p6);
    db::put_int(p, db::find_var(p, "PCK"), r.pck);
    db::put_str(p, db::find_var(p, "F"), r.f);
    db::put_int(p, db::find_var(p, "PI"), static_cast<long>(rng() % 101));
    r.record.assign(reinterpret_cast<const char*>(p.record()), p.RECLEN);
    db::APPEND_RECORD(p);
    d->rows.push_back(std::move(r));
  }
  return *d;
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(16380)->Unit(benchmark::kMicrosecond); }

void BM_EngineOpen(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Engine e;
    OpenFiles& o = e.o;
    open_files(o, d.dir, db::RW);
    benchmark::DoNotOptimize(o.pers.NUMRECL);
  }
}
BENCHMARK(BM_EngineOpen)->Apply(sizes);

// The sample of keys the searches look for, in a fixed mixed order.
std::vector<std::string> sample(const Data& d) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < 1024; ++i) keys.push_back(d.rows[(i * 7919) % d.rows.size()].p3);
  return keys;
}

void BM_EngineFindRecord(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const auto keys = sample(d);
  Engine e;
  OpenFiles& o = e.o;
  open_files(o, d.dir, db::RW);
  const int p3 = db::find_var(o.pers, "P3");
  std::size_t i = 0;
  for (auto _ : state) {
    db::put_str(o.pers, p3, keys[i++ % keys.size()]);
    benchmark::DoNotOptimize(db::FIND_RECORD(o.pers, 1));
  }
}
BENCHMARK(BM_EngineFindRecord)->Apply(sizes);

void BM_EngineSfindIp(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const auto keys = sample(d);
  Engine e;
  OpenFiles& o = e.o;
  open_files(o, d.dir, db::RW);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(db::SFIND_IP(o.pers, 0, 0, keys[i++ % keys.size()].substr(0, 3)));
}
BENCHMARK(BM_EngineSfindIp)->Apply(sizes);

// Writes go to a copy, so that the other benchmarks keep their data.
struct Copy {
  explicit Copy(const Data& d, const char* name) : dir(d.dir + name + "/") {
    fs::create_directories(dir);
    for (const char* f : {"KAT.DAT", "PERS.DAT"}) fs::copy_file(d.dir + f, dir + f, fs::copy_options::overwrite_existing);
  }
  std::string dir;
};

void BM_EnginePutMoving(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const auto keys = sample(d);
  const Copy c(d, "put");
  Engine e;
  OpenFiles& o = e.o;
  open_files(o, c.dir, db::RW);
  const int p3 = db::find_var(o.pers, "P3");
  std::mt19937 rng(1);
  std::size_t i = 0;
  for (auto _ : state) {
    db::GET_RECORD(o.pers, 1 + static_cast<int>(rng() % o.pers.NUMRECL));
    db::put_str(o.pers, p3, keys[i++ % keys.size()]);
    db::PUTC_RECORD(o.pers);
  }
}
BENCHMARK(BM_EnginePutMoving)->Apply(sizes);

// The engine alone: a write with the keys unchanged, a delete and an append (in pairs, so
// that the size stays), and the whole list read through the caches.

void BM_EnginePutUnchanged(benchmark::State& state) {
  const Copy c(data(static_cast<int>(state.range(0))), "same");
  Engine e;
  open_files(e.o, c.dir, db::RW);
  std::mt19937 rng(2);
  for (auto _ : state) {
    db::GET_RECORD(e.o.pers, 1 + static_cast<int>(rng() % e.o.pers.NUMRECL));
    db::PUTC_RECORD(e.o.pers);
  }
}
BENCHMARK(BM_EnginePutUnchanged)->Apply(sizes);

// Delete first: at 16,380 the file is full.
void BM_EngineDeleteThenAppend(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const Copy c(d, "append");
  Engine e;
  open_files(e.o, c.dir, db::RW);
  db::DBFILE& p = e.o.pers;
  std::mt19937 rng(3);
  for (auto _ : state) {
    db::DELETE_RECORD(p, 1 + static_cast<int>(rng() % p.NUMRECL));
    const std::string& r = d.rows[rng() % d.rows.size()].record;
    std::copy(r.begin(), r.end(), p.record());
    db::APPEND_RECORD(p);
  }
}
BENCHMARK(BM_EngineDeleteThenAppend)->Apply(sizes);

void BM_EngineReadAllThroughCaches(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  Engine e;
  open_files(e.o, d.dir, db::RW);
  for (auto _ : state)
    for (int i = 1; i <= e.o.pers.NUMRECL; ++i) db::GET_CASH(e.o.pers, i);
}
BENCHMARK(BM_EngineReadAllThroughCaches)->Apply(sizes);

#ifdef ZUL_WITH_SQLITE

struct Sqlite {
  explicit Sqlite(const std::string& path) {
    fs::remove(path);
    sqlite3_open(path.c_str(), &db);
    // SQLite at its quickest for one user: no commit to the disk (the engine's writes, with
    // COMMIT off, make none), the journal in memory, the file lock held throughout (the
    // engine locks nothing).
    exec("PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY; PRAGMA locking_mode=EXCLUSIVE;");
  }
  ~Sqlite() { sqlite3_close(db); }
  void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return s;
  }
  sqlite3* db = nullptr;
};

void blob(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_blob(s, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
}

// The rows into a new table, then the three indexes of PERS.
void load(Sqlite& q, const Data& d) {
  q.exec("CREATE TABLE pers(p3 BLOB, p6 BLOB, pck INTEGER, f BLOB, rec BLOB)");
  q.exec("BEGIN");
  sqlite3_stmt* ins = q.prepare("INSERT INTO pers VALUES(?1, ?2, ?3, ?4, ?5)");
  for (const Row& r : d.rows) {
    blob(ins, 1, r.p3);
    blob(ins, 2, r.p6);
    sqlite3_bind_int(ins, 3, r.pck);
    blob(ins, 4, r.f);
    blob(ins, 5, r.record);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  q.exec("COMMIT");
  // The subjects, whose cached fields FIND_RECORD brings along with the student's record.
  q.exec("CREATE TABLE kat(rec BLOB)");
  for (int k = 0; k < kSubjects; ++k) q.exec("INSERT INTO kat VALUES(zeroblob(276))");
  q.exec("CREATE INDEX i00 ON pers(p3, p6, pck)");
  q.exec("CREATE INDEX ik ON pers(pck, p3, p6)");
  q.exec("CREATE INDEX ig ON pers(f, p3, p6, pck)");
}

std::string sqlite_path(const Data& d) { return d.dir + "pers.sqlite"; }

void BM_SqliteLoadAndIndex(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Sqlite q(sqlite_path(d) + ".load");
    load(q, d);
  }
}
BENCHMARK(BM_SqliteLoadAndIndex)->Apply(sizes);

// The student's record alone, and (what FIND_RECORD gives) with his subject's record.
void sqlite_find(benchmark::State& state, const char* sql) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const auto keys = sample(d);
  Sqlite q(sqlite_path(d));
  load(q, d);
  sqlite3_stmt* s = q.prepare(sql);
  std::size_t i = 0;
  for (auto _ : state) {
    blob(s, 1, keys[i++ % keys.size()]);
    if (sqlite3_step(s) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_blob(s, 1));
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
}

void BM_SqliteFindRecord(benchmark::State& state) {
  sqlite_find(state, "SELECT rowid, rec FROM pers WHERE p3 = ?1 ORDER BY p3, p6, pck LIMIT 1");
}
BENCHMARK(BM_SqliteFindRecord)->Apply(sizes);

void BM_SqliteFindRecordWithSubject(benchmark::State& state) {
  sqlite_find(state,
              "SELECT p.rec, k.rec FROM pers p LEFT JOIN kat k ON k.rowid = p.pck WHERE p.p3 = ?1 "
              "ORDER BY p.p3, p.p6, p.pck LIMIT 1");
}
BENCHMARK(BM_SqliteFindRecordWithSubject)->Apply(sizes);

void BM_SqlitePrefixSearch(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const auto keys = sample(d);
  Sqlite q(sqlite_path(d));
  load(q, d);
  sqlite3_stmt* s = q.prepare("SELECT rowid FROM pers WHERE p3 >= ?1 AND p3 < ?2 ORDER BY p3, p6, pck LIMIT 1");
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string from = keys[i++ % keys.size()].substr(0, 3);
    std::string to = from;
    to.back() = static_cast<char>(to.back() + 1);
    blob(s, 1, from);
    blob(s, 2, to);
    if (sqlite3_step(s) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(s, 0));
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
}
BENCHMARK(BM_SqlitePrefixSearch)->Apply(sizes);

void BM_SqliteUpdateKey(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const auto keys = sample(d);
  Sqlite q(sqlite_path(d) + ".put");
  load(q, d);
  sqlite3_stmt* s = q.prepare("UPDATE pers SET p3 = ?1 WHERE rowid = ?2");
  std::mt19937 rng(1);
  std::size_t i = 0;
  for (auto _ : state) {
    blob(s, 1, keys[i++ % keys.size()]);
    sqlite3_bind_int(s, 2, 1 + static_cast<int>(rng() % d.rows.size()));
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
}
BENCHMARK(BM_SqliteUpdateKey)->Apply(sizes);

#endif  // ZUL_WITH_SQLITE

}  // namespace

BENCHMARK_MAIN();
