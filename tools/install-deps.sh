#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the fuzzers need, when missing.
set -euo pipefail
need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
have_cmd cmake || need+=(cmake)
have_cmd ninja || need+=(ninja-build)
have_cmd g++ || need+=(g++)
have_cmd tmux || need+=(tmux)
have_pkg libgtest-dev || need+=(libgtest-dev)
have_pkg libgmock-dev || need+=(libgmock-dev)
have_pkg libbenchmark-dev || need+=(libbenchmark-dev)
have_pkg libsqlite3-dev || need+=(libsqlite3-dev)
if [ "${ZUL_NEED_FUZZ:-0}" = 1 ]; then
  have_cmd clang++ || need+=(clang)
  have_pkg libclang-rt-14-dev || need+=(libclang-rt-14-dev)
fi
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# The printing test against a real spooler (it installs these itself where it may; CI puts
# them in first so that no test runs apt-get beside the others). Optional: without them that
# test is skipped.
if [ "${ZUL_NEED_CUPS:-0}" = 1 ]; then
  cups=()
  for p in cups cups-bsd cups-client printer-driver-cups-pdf; do have_pkg "$p" || cups+=("$p"); done
  if [ ${#cups[@]} -gt 0 ]; then
    echo "Устанавливаю пакеты для проверки печати: ${cups[*]}"
    { $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq \
        --no-install-recommends "${cups[@]}"; } || echo "Пакеты печати не установлены: проверка печати будет пропущена"
  fi
fi

# LibreOffice Calc without its desktop parts, for the tests that open the program's CSV tables
# as a spreadsheet user would and read the cells back. Optional: without it they are skipped.
if [ "${ZUL_NEED_OFFICE:-0}" = 1 ] && ! have_cmd soffice; then
  echo "Устанавливаю LibreOffice Calc для проверки таблиц CSV: libreoffice-calc-nogui"
  { $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq \
      --no-install-recommends libreoffice-calc-nogui; } || echo "LibreOffice не установлен: проверка таблиц CSV будет пропущена"
fi

[ ${#need[@]} -eq 0 ] && exit 0
echo "Устанавливаю пакеты: ${need[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
