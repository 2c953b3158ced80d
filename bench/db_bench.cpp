// The database engine on the students' file "PERS" (with its subjects "KAT" as codifier)
// beside SQLite on the same rows, each doing the same work in the same run:
//   open     the engine's OPEN_FILE of the existing files with the three indexes (it reads
//            every record and builds its indexes and caches in memory) against SQLite
//            reopening its existing file and answering a first key search: what each does
//            to be ready for the first key. Beside it only, SQLite filling an in-memory
//            database with the same rows and indexes: the same work as the engine's open,
//            which no SQLite program needs to do at each start;
//   lookups  the key search (FIND_RECORD, which also brings the subject's cached fields) and
//            the prefix search (SFIND_IP), SQLite with a page cache as large as the memory the
//            engine holds, both reading from memory;
//   writes   a record update that moves in its index, and a delete with an append (in pairs,
//            so that the size stays; at 16,380 the file is full): the engine with its journal
//            against SQLite as a lab would need it to survive a killed process (WAL,
//            synchronous=NORMAL), then both durable through a power cut (the engine's commit
//            switch against WAL with synchronous=FULL).
// Every SQLite statement is prepared once, outside the timed loop; every write is its own
// transaction, as every engine write is at once on the disk for the other stations.
// Each row's label says what it stands for: "program" the engine as the program runs it
// (its writes are the journal's, safe when a process is killed); "not used by the program"
// the commit switch's writes (safe through a power cut too); "SQLite" the yardsticks, each
// named by the engine row it is compared with.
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
#include <string_view>
#include <vector>

#include "bench/students_data.h"
#include "db/codifier.h"
#include "db/index.h"
#include "db/open.h"
#include "db/physical.h"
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
using benchdata::Engine;
using benchdata::kSubjects;
using benchdata::open_files;
using benchdata::OpenFiles;
using benchdata::Row;

// The data of one size, made once by the engine itself: the directory, the rows, and the
// memory the engine holds with the files open.
struct Data {
  std::string dir;
  std::vector<Row> rows;
  std::size_t engine_bytes = 0;
};

#ifdef ZUL_WITH_SQLITE
void make_sqlite_file(const Data& d);
#endif

const Data& data(int n) {
  static std::map<int, std::unique_ptr<Data>> made;
  auto& d = made[n];
  if (d) return *d;
  d = std::make_unique<Data>();
  d->dir = (fs::temp_directory_path() / ("zul_db_bench_" + std::to_string(n))).string() + "/";
  d->rows = benchdata::make_students(d->dir, n);
  {
    Engine e;
    open_files(e.o, d->dir, db::RW);
    d->engine_bytes = e.memory.used();
  }
#ifdef ZUL_WITH_SQLITE
  make_sqlite_file(*d);
#endif
  return *d;
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(16380)->Unit(benchmark::kMicrosecond); }

// The sample of keys the searches look for, in a fixed mixed order.
std::vector<std::string> sample(const Data& d) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < 1024; ++i) keys.push_back(d.rows[(i * 7919) % d.rows.size()].p3);
  return keys;
}

// Writes go to a copy, so that the other benchmarks keep their data.
struct Copy {
  Copy(const Data& d, const std::string& name, std::initializer_list<const char*> files)
      : dir(d.dir + name + "/") {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : files) fs::copy_file(d.dir + f, dir + f);
  }
  ~Copy() { fs::remove_all(dir); }
  std::string dir;
};

// --- the engine ---

void BM_EngineOpen(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Engine e;
    OpenFiles& o = e.o;
    open_files(o, d.dir, db::RW);
    benchmark::DoNotOptimize(o.pers.NUMRECL);
  }
  state.SetLabel("program");
  state.counters["memory_KiB"] = static_cast<double>(d.engine_bytes) / 1024;
}
BENCHMARK(BM_EngineOpen)->Apply(sizes);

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
  state.SetLabel("program");
}
BENCHMARK(BM_EngineFindRecord)->Apply(sizes);

void BM_EngineSfindIp(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const auto keys = sample(d);
  Engine e;
  OpenFiles& o = e.o;
  open_files(o, d.dir, db::RW);
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(db::SFIND_IP(o.pers, 0, 0, keys[i++ % keys.size()].substr(0, 3)));
  state.SetLabel("program");
}
BENCHMARK(BM_EngineSfindIp)->Apply(sizes);

// The program writes with the journal (kill-safe); the commit switch is not used by it.
const char* write_label(bool commit) {
  return commit ? "not used by the program: power-cut safe" : "program: kill-safe";
}

// A random record read and written under another surname (it moves in the main index).
void BM_EngineUpdateMoving(benchmark::State& state, bool commit) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const auto keys = sample(d);
  const Copy c(d, "update", {"KAT.DAT", "PERS.DAT"});
  Engine e;
  OpenFiles& o = e.o;
  open_files(o, c.dir, db::RW);
  db::set_commit_switch(o.pers, commit);
  const int p3 = db::find_var(o.pers, "P3");
  std::mt19937 rng(1);
  std::size_t i = 0;
  for (auto _ : state) {
    db::GET_RECORD(o.pers, 1 + static_cast<int>(rng() % o.pers.NUMRECL));
    db::put_str(o.pers, p3, keys[i++ % keys.size()]);
    db::PUTC_RECORD(o.pers);
  }
  state.SetLabel(write_label(commit));
}
BENCHMARK_CAPTURE(BM_EngineUpdateMoving, journal, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_EngineUpdateMoving, commit, true)->Apply(sizes);

// A random record deleted, then a record appended (it takes the deleted one's place).
void BM_EngineDeleteAppend(benchmark::State& state, bool commit) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const Copy c(d, "append", {"KAT.DAT", "PERS.DAT"});
  Engine e;
  open_files(e.o, c.dir, db::RW);
  db::DBFILE& p = e.o.pers;
  db::set_commit_switch(p, commit);
  std::mt19937 rng(3);
  for (auto _ : state) {
    db::DELETE_RECORD(p, 1 + static_cast<int>(rng() % p.NUMRECL));
    const std::string& r = d.rows[rng() % d.rows.size()].record;
    std::copy(r.begin(), r.end(), p.record());
    db::APPEND_RECORD(p);
  }
  state.SetLabel(write_label(commit));
}
BENCHMARK_CAPTURE(BM_EngineDeleteAppend, journal, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_EngineDeleteAppend, commit, true)->Apply(sizes);

// The engine alone: a write with the keys unchanged, and the whole list read through the
// caches.

void BM_EnginePutUnchanged(benchmark::State& state) {
  const Copy c(data(static_cast<int>(state.range(0))), "same", {"KAT.DAT", "PERS.DAT"});
  Engine e;
  open_files(e.o, c.dir, db::RW);
  std::mt19937 rng(2);
  for (auto _ : state) {
    db::GET_RECORD(e.o.pers, 1 + static_cast<int>(rng() % e.o.pers.NUMRECL));
    db::PUTC_RECORD(e.o.pers);
  }
  state.SetLabel("program: kill-safe");
}
BENCHMARK(BM_EnginePutUnchanged)->Apply(sizes);

void BM_EngineReadAllThroughCaches(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  Engine e;
  open_files(e.o, d.dir, db::RW);
  for (auto _ : state)
    for (int i = 1; i <= e.o.pers.NUMRECL; ++i) db::GET_CASH(e.o.pers, i);
  state.SetLabel("program");
}
BENCHMARK(BM_EngineReadAllThroughCaches)->Apply(sizes);

#ifdef ZUL_WITH_SQLITE

// One connection; a failed statement ends the benchmark with SQLite's message.
class Sqlite {
 public:
  explicit Sqlite(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~Sqlite() {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;

  bool exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Prepared once, finalized with the connection.
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
    if (s) statements_.push_back(s);
    return s;
  }
  // Runs a statement to its end (an update, a delete, an insert); true when it succeeded.
  static bool run(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
  }
  const char* error() const { return sqlite3_errmsg(db_); }
  sqlite3* db() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

void blob(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_blob(s, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
}

constexpr const char* kFindSql =
    "SELECT p.rec, k.rec FROM pers p LEFT JOIN kat k ON k.rowid = p.pck WHERE p.p3 = ?1 "
    "ORDER BY p.p3, p.p6, p.pck LIMIT 1";
constexpr const char* kPrefixSql =
    "SELECT rowid FROM pers WHERE p3 >= ?1 AND p3 < ?2 ORDER BY p3, p6, pck LIMIT 1";

// The rows, the subjects and the three indexes of PERS, in one transaction.
bool load(Sqlite& q, const Data& d) {
  if (!q.exec("CREATE TABLE pers(p3 BLOB, p6 BLOB, pck INTEGER, f BLOB, rec BLOB);"
              "CREATE TABLE kat(rec BLOB); BEGIN"))
    return false;
  sqlite3_stmt* ins = q.prepare("INSERT INTO pers VALUES(?1, ?2, ?3, ?4, ?5)");
  for (const Row& r : d.rows) {
    blob(ins, 1, r.p3);
    blob(ins, 2, r.p6);
    sqlite3_bind_int(ins, 3, r.pck);
    blob(ins, 4, r.f);
    blob(ins, 5, r.record);
    if (!Sqlite::run(ins)) return false;
  }
  // The subjects, whose cached fields FIND_RECORD brings along with the student's record.
  for (int k = 0; k < kSubjects; ++k)
    if (!q.exec("INSERT INTO kat VALUES(zeroblob(276))")) return false;
  return q.exec(
      "CREATE INDEX i00 ON pers(p3, p6, pck); CREATE INDEX ik ON pers(pck, p3, p6);"
      "CREATE INDEX ig ON pers(f, p3, p6, pck); COMMIT");
}

std::string sqlite_path(const Data& d) { return d.dir + "pers.sqlite"; }

// The SQLite file of the data, in WAL mode (which stays with the file).
void make_sqlite_file(const Data& d) {
  fs::remove(sqlite_path(d));
  Sqlite q(sqlite_path(d));
  q.exec("PRAGMA journal_mode=WAL");
  load(q, d);
}

// Which page cache a connection has: as large as the memory the engine holds (the rest of
// the file is read from the system's cache, as the engine reads its records), or the whole
// file.
enum class Cache { engine_memory, whole_file };

std::unique_ptr<Sqlite> connect(const Data& d, const std::string& path, const char* synchronous = "NORMAL",
                                Cache cache = Cache::engine_memory) {
  auto q = std::make_unique<Sqlite>(path);
  const std::uintmax_t bytes = cache == Cache::whole_file ? 2 * fs::file_size(path) : d.engine_bytes;
  q->exec("PRAGMA cache_size=-" + std::to_string(bytes / 1024 + 1) + "; PRAGMA synchronous=" + synchronous);
  return q;
}

// The student's record alone, or (what FIND_RECORD gives) with his subject's record.
bool find(sqlite3_stmt* s, const std::string& key) {
  blob(s, 1, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_blob(s, 0));
  sqlite3_reset(s);
  return rc == SQLITE_ROW;
}

// The yardstick of the engine's open.
void BM_SqliteReopenFile(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const std::string key = d.rows[0].p3;
  for (auto _ : state) {
    auto q = connect(d, sqlite_path(d));
    if (!find(q->prepare(kFindSql), key)) state.SkipWithError(q->error());
  }
  state.SetLabel("SQLite beside EngineOpen");
}
BENCHMARK(BM_SqliteReopenFile)->Apply(sizes);

// Not an open: what the engine's open does, done by SQLite in memory; read beside
// SqliteReopenFile only.
void BM_SqliteSameWorkInMemory(benchmark::State& state) {
  const Data& d = data(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Sqlite q(":memory:");
    if (!load(q, d)) state.SkipWithError(q.error());
  }
  state.SetLabel("SQLite, not an open: the same work in memory");
}
BENCHMARK(BM_SqliteSameWorkInMemory)->Apply(sizes);

void BM_SqliteFind(benchmark::State& state, const char* sql, Cache cache) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const auto keys = sample(d);
  auto q = connect(d, sqlite_path(d), "NORMAL", cache);
  sqlite3_stmt* s = q->prepare(sql);
  for (const std::string& k : keys) find(s, k);  // the cache filled, as the engine's open fills its own
  std::size_t i = 0;
  for (auto _ : state)
    if (!find(s, keys[i++ % keys.size()])) state.SkipWithError(q->error());
  state.SetLabel("SQLite beside EngineFindRecord");
}
constexpr const char* kFindRecordSql =
    "SELECT rowid, rec FROM pers WHERE p3 = ?1 ORDER BY p3, p6, pck LIMIT 1";
BENCHMARK_CAPTURE(BM_SqliteFind, record, kFindRecordSql, Cache::engine_memory)->Apply(sizes);
BENCHMARK_CAPTURE(BM_SqliteFind, with_subject, kFindSql, Cache::engine_memory)->Apply(sizes);
BENCHMARK_CAPTURE(BM_SqliteFind, with_subject_whole_file_cached, kFindSql, Cache::whole_file)->Apply(sizes);

void BM_SqlitePrefixSearch(benchmark::State& state, Cache cache) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const auto keys = sample(d);
  auto q = connect(d, sqlite_path(d), "NORMAL", cache);
  sqlite3_stmt* s = q->prepare(kPrefixSql);
  const auto search = [&](const std::string& key) {
    const std::string from = key.substr(0, 3);
    std::string to = from;
    to.back() = static_cast<char>(to.back() + 1);
    blob(s, 1, from);
    blob(s, 2, to);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(s, 0));
    sqlite3_reset(s);
    return rc == SQLITE_ROW;
  };
  for (const std::string& k : keys) search(k);
  std::size_t i = 0;
  for (auto _ : state)
    if (!search(keys[i++ % keys.size()])) state.SkipWithError(q->error());
  state.SetLabel("SQLite beside EngineSfindIp");
}
BENCHMARK_CAPTURE(BM_SqlitePrefixSearch, engine_memory, Cache::engine_memory)->Apply(sizes);
BENCHMARK_CAPTURE(BM_SqlitePrefixSearch, whole_file_cached, Cache::whole_file)->Apply(sizes);

// WAL with synchronous=NORMAL survives a killed process (beside the program's journal),
// with FULL a power cut too (beside the commit switch).
std::string sqlite_write_label(const char* synchronous, const char* engine_row) {
  return std::string("SQLite beside ") + engine_row +
         (std::string_view(synchronous) == "FULL" ? "/commit: power-cut safe" : "/journal: kill-safe");
}

// The same update as the engine's: the key and the whole record written, the row moving in
// its index.
void BM_SqliteUpdateMoving(benchmark::State& state, const char* synchronous) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const auto keys = sample(d);
  const Copy c(d, "sqlite_update", {"pers.sqlite"});
  auto q = connect(d, c.dir + "pers.sqlite", synchronous);
  sqlite3_stmt* s = q->prepare("UPDATE pers SET p3 = ?1, rec = ?2 WHERE rowid = ?3");
  std::mt19937 rng(1);
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t row = rng() % d.rows.size();
    blob(s, 1, keys[i++ % keys.size()]);
    blob(s, 2, d.rows[row].record);
    sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(row + 1));
    if (!Sqlite::run(s)) state.SkipWithError(q->error());
  }
  state.SetLabel(sqlite_write_label(synchronous, "EngineUpdateMoving"));
}
BENCHMARK_CAPTURE(BM_SqliteUpdateMoving, wal_normal, "NORMAL")->Apply(sizes);
BENCHMARK_CAPTURE(BM_SqliteUpdateMoving, wal_full, "FULL")->Apply(sizes);

// A random row deleted, then a row inserted, each its own transaction.
void BM_SqliteDeleteAppend(benchmark::State& state, const char* synchronous) {
  const Data& d = data(static_cast<int>(state.range(0)));
  const Copy c(d, "sqlite_append", {"pers.sqlite"});
  auto q = connect(d, c.dir + "pers.sqlite", synchronous);
  sqlite3_stmt* del = q->prepare("DELETE FROM pers WHERE rowid = ?1");
  sqlite3_stmt* ins = q->prepare("INSERT INTO pers VALUES(?1, ?2, ?3, ?4, ?5)");
  std::vector<sqlite3_int64> rowids;
  for (std::size_t i = 1; i <= d.rows.size(); ++i) rowids.push_back(static_cast<sqlite3_int64>(i));
  std::mt19937 rng(3);
  for (auto _ : state) {
    const std::size_t gone = rng() % rowids.size();
    sqlite3_bind_int64(del, 1, rowids[gone]);
    const Row& r = d.rows[rng() % d.rows.size()];
    blob(ins, 1, r.p3);
    blob(ins, 2, r.p6);
    sqlite3_bind_int(ins, 3, r.pck);
    blob(ins, 4, r.f);
    blob(ins, 5, r.record);
    if (!Sqlite::run(del) || !Sqlite::run(ins)) state.SkipWithError(q->error());
    rowids[gone] = sqlite3_last_insert_rowid(q->db());
  }
  state.SetLabel(sqlite_write_label(synchronous, "EngineDeleteAppend"));
}
BENCHMARK_CAPTURE(BM_SqliteDeleteAppend, wal_normal, "NORMAL")->Apply(sizes);
BENCHMARK_CAPTURE(BM_SqliteDeleteAppend, wal_full, "FULL")->Apply(sizes);

#endif  // ZUL_WITH_SQLITE

}  // namespace

int main(int argc, char** argv) {
  benchmark::AddCustomContext(
      "rows", "label \"program\": as the program runs it (its writes: the journal, kill-safe); "
              "\"SQLite beside X\": the yardstick of row X; the in-memory load is not an open");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
