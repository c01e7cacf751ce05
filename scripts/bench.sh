#!/usr/bin/env bash
# Builds the Windows program and runs every benchmark under Wine, printing its figures, then every
# target the benchmarks judged, each with yes or no. Targets are ratios of figures measured side by
# side in one run wherever they can be (absolute times vary with the machine's load).
# Usage: bench.sh [name...]   (names without _bench; default: all)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup-machine.sh"
bash "$top/scripts/build.sh" win
source "$top/scripts/virtual-display.sh"
export WINEPREFIX="$top/build/wine-prefix"
bash "$top/scripts/wine-prefix.sh" tests
targets=$(mktemp)
# The team store's load is measured against a throwaway server of its own, removed at the end.
trap 'rm -f "$targets"; bash "$top/scripts/pg-server.sh" stop; kill "${chatdock_xvfb_pid:-}" 2>/dev/null || true' EXIT
bash "$top/scripts/pg-server.sh" start
source "$top/build/pg/env"
benches=()
if (($#)); then
  for name in "$@"; do benches+=("$top/build/win/bin/${name}_bench.exe"); done
else
  benches=("$top"/build/win/bin/*_bench.exe)
fi
for bench in "${benches[@]}"; do
  echo "== $(basename "$bench" .exe)"
  # Wine's own notes (fixme:, err:) go to stderr; the figures to stdout.
  (cd "$(dirname "$bench")" && "$top/scripts/wine-run.sh" "$bench" 2>/dev/null) | tr -d '\r' | tee -a "$targets" |
    grep -av '^TARGET ' || true
done
echo "== targets ($(grep -ac '^TARGET .* yes$' "$targets") of $(grep -ac '^TARGET ' "$targets") hold; load average: $(cut -d' ' -f1-3 /proc/loadavg))"
grep -a '^TARGET ' "$targets" | sed 's/^TARGET //'
