// What a student's PIN costs: its check at a station (one PBKDF2 of kPinIterations), which is
// also what giving one PIN costs the manager; and the PIN file of 1,000 students read and
// written as text.
#include <benchmark/benchmark.h>

#include "app/records/students/pin_file.h"
#include "app/records/students/pin_rules.h"

namespace {

void PinCheck(benchmark::State& state) {
  const app::PinEntry e = app::pin_entry("1234", app::PinSalt{7});
  for (auto _ : state) benchmark::DoNotOptimize(app::pin_matches(e, "1234"));
}
BENCHMARK(PinCheck)->Unit(benchmark::kMillisecond);

void PinFileOfAThousand(benchmark::State& state) {
  app::PinTable t;
  const app::PinEntry e = app::pin_entry("1234", app::PinSalt{7}, 1);
  for (int code = 1; code <= 1000; ++code) t.entries[code] = e;
  for (auto _ : state) benchmark::DoNotOptimize(app::parse_pin_file(app::pin_file_text(t)));
}
BENCHMARK(PinFileOfAThousand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
