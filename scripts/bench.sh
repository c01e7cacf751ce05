#!/usr/bin/env bash
# Builds the Windows program and runs every benchmark under Wine, printing its figures.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup-machine.sh"
bash "$top/scripts/build.sh" win
source "$top/scripts/virtual-display.sh"
export WINEPREFIX="$top/build/wine-prefix"
bash "$top/scripts/wine-prefix.sh" tests
for bench in "$top"/build/win/bin/*_bench.exe; do
  echo "== $(basename "$bench" .exe)"
  (cd "$(dirname "$bench")" && "$top/scripts/wine-run.sh" "$bench")
done
