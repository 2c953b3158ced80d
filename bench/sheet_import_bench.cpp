// The examination sheet and the student list import at the size of a large subject: a list
// file of 1,000 students (UTF-8, three names and three scores a line) imported into an empty
// subject, and a list of 999 imported into the subject that holds them all already, every
// line then found by the duplicate check and its question answered "Нет" (with 1,000 the
// import would stop at once: "PERS" is full); the sheet of a subject of 1,000 graded students
// printed into a file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "app/records/import/import_pers.h"
#include "app/records/results/print_sheet.h"
#include "app/records/students/student_filter.h"
#include "bench/manager_station.h"
#include "db/records.h"
#include "support/dates.h"

namespace {

constexpr int kStudents = 1000;

// The i-th surname of a list (distinct for i below 4096).
std::string surname(int i) {
  static const char* kSyllables[] = {"Ив", "Ан", "Ов", "Пе", "Тр", "Си", "До", "Ро",
                                     "Ко", "За", "Ми", "Ха", "Ле", "Бу", "Го", "Ши"};
  return std::string(kSyllables[i % 16]) + kSyllables[(i / 16) % 16] + kSyllables[(i / 256) % 16] + "ов";
}

struct Subject : bench::ManagerStation {
  Subject() {
    db::CLEAR_RECORD(d.KAT);
    d.kat_vars.KN.put(d.KAT, "Физика"_cp);
    for (std::size_t j = 0; j < 3; ++j) {
      d.kat_vars.KZN[j].put(d.KAT, "Зачет"_cp);
      d.kat_vars.KZM[j].put(d.KAT, 5);
      d.kat_vars.KZV[j].put(d.KAT, 1);
    }
    d.kat_vars.KVE.put(d.KAT, 1);
    d.kat_vars.KVZ.put(d.KAT, 1);
    db::APPEND_RECORD(d.KAT);
    app::SET_KAT_FILTER(static_cast<int>(d.KAT.HREC));
  }

  // A list of n students in UTF-8, named in SERV as the import's form shows it.
  void write_list(int n) {
    const std::string file = (dir / "list.txt").string();
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < n; ++i) out << surname(i) << " Иван Петрович " << i % 6 << " 4 5\n";
    d.serv_vars.VANS.put(d.SERV, platform::utf8_to_cp866(file));
  }
  // The next import reads the file (Enter on the form) and answers Esc to every later wait:
  // "Нет" to each duplicate question, a key for the summary.
  void import_keys() { console->keys = {platform::Key{platform::ascii::kEnter, false}}; }
  void empty_students() {
    while (d.PERS.NUMRECL > 0) db::DELETE_RECORD(d.PERS, 1);
  }
};

void BM_ImportIntoAnEmptySubject(benchmark::State& state) {
  Subject s;
  s.write_list(kStudents);
  for (auto _ : state) {
    state.PauseTiming();
    s.empty_students();
    s.import_keys();
    state.ResumeTiming();
    app::IMPORT_PERS();
  }
  if (s.d.PERS.NUMRECL != kStudents) state.SkipWithError("not every student was stored");
  state.counters["students"] = s.d.PERS.NUMRECL;
}
BENCHMARK(BM_ImportIntoAnEmptySubject)->Unit(benchmark::kMillisecond);

void BM_ImportIntoTheSubjectHoldingThemAll(benchmark::State& state) {
  Subject s;
  s.write_list(kStudents - 1);
  s.import_keys();
  app::IMPORT_PERS();
  for (auto _ : state) {
    s.import_keys();
    app::IMPORT_PERS();
  }
  if (s.d.PERS.NUMRECL != kStudents - 1) state.SkipWithError("a duplicate was stored");
  state.counters["students"] = s.d.PERS.NUMRECL;
}
BENCHMARK(BM_ImportIntoTheSubjectHoldingThemAll)->Unit(benchmark::kMillisecond);

void BM_PrintTheSheetOfAThousandStudents(benchmark::State& state) {
  Subject s;
  s.write_list(kStudents);
  s.import_keys();
  app::IMPORT_PERS();
  // Every student graded on some day of May.
  app::Databases& d = s.d;
  const std::string_view grades[] = {"Уд"_cp, "Хор"_cp, "Отл"_cp};
  for (int p = 1; p <= d.PERS.NUMRECL; ++p) {
    db::GET_RECORD(d.PERS, p);
    d.pers_vars.F.put(d.PERS, grades[p % 3]);
    d.pers_vars.PI.put(d.PERS, 55 + (p % 3) * 15);
    d.pers_vars.PDT.put(d.PERS, support::PACK_DATE(1 + p % 28, 5, 26));
    db::PUTC_RECORD(d.PERS);
  }
  const std::string sheet = (s.dir / "sheet.txt").string();
  d.serv_vars.VSF.put(d.SERV, platform::utf8_to_cp866(sheet));
  s.console->otherwise = platform::Key{platform::ascii::kEnter, false};  // the form, "Да", the closing box
  for (auto _ : state) app::PRINT_SHEET();
  std::ifstream in(sheet, std::ios::binary | std::ios::ate);
  state.counters["bytes"] = static_cast<double>(in.tellg());
}
BENCHMARK(BM_PrintTheSheetOfAThousandStudents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
