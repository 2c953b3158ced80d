#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz for FUZZ_SECONDS each, JOBS of them at a time, on its
# own corpus and seeds; a target that finds a fault prints the end of its log and fails the run.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
jobs=${JOBS:-$(nproc)}

run_one() {
  local f=$1 seconds=$2 name seeds log
  name=$(basename "$f")
  mkdir -p "build-fuzz/corpus/$name"
  seeds="fuzz/seeds/$name"
  [ -d "$seeds" ] || seeds=
  log="build-fuzz/$name.log"
  if "$f" -max_total_time="$seconds" -print_final_stats=1 "build-fuzz/corpus/$name" $seeds >"$log" 2>&1; then
    echo "== $f $(grep -E '^stat::number_of_executed_units' "$log" || true)"
  else
    echo "== $f FAILED"
    tail -40 "$log"
    return 1
  fi
}
export -f run_one

targets=()
for f in build-fuzz/fuzz/*_fuzz; do [ -x "$f" ] && targets+=("$f"); done
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$seconds"
