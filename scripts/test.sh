#!/usr/bin/env bash
# Sets up whatever is missing, builds both builds and runs every test tier:
# host unit tests (sanitizers on), the fuzz targets for a bounded count, then the Windows tests
# and end-to-end tests under Wine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup-machine.sh"
bash "$top/scripts/build.sh" host win

ctest --test-dir "$top/build/host" --output-on-failure -j"$(nproc)"
bash "$top/scripts/fuzz.sh"  # the libFuzzer targets, each for a fixed number of inputs

source "$top/scripts/virtual-display.sh"
# The throwaway team server the Windows tests connect to, removed again however this script ends.
trap 'bash "$top/scripts/pg-server.sh" stop; kill "${chatdock_xvfb_pid:-}" 2>/dev/null || true' EXIT
bash "$top/scripts/pg-server.sh" start --no-flush
source "$top/build/pg/env"
export WINEPREFIX="$top/build/wine-prefix"
# Each run starts its own Wine server: one left from an earlier run carries that run's windows,
# desktop and display with it, and every test ran markedly slower beside it.
wineserver -k 2>/dev/null || true
# The prefix and its persistent wineserver exist before the first test program starts.
bash "$top/scripts/wine-prefix.sh" tests
# Focus and activation under Wine are asynchronous. Only a suite labelled "activation" that failed
# gets one more run, and each such retry is printed; any other failure fails the run at once.
if ctest --test-dir "$top/build/win" --output-on-failure -j"$(nproc)"; then
  exit 0
fi
failed=$(cut -d: -f2- "$top/build/win/Testing/Temporary/LastTestsFailed.log")
retryable=$(ctest --test-dir "$top/build/win" -N -L activation | sed -n 's/^ *Test *#[0-9]*: //p')
retry=()
while IFS= read -r name; do
  [ -n "$name" ] || continue
  if ! grep -qxF "$name" <<<"$retryable"; then
    echo "FAILED (no retry, not an activation suite): $name"
    exit 1
  fi
  retry+=("$name")
done <<<"$failed"
for name in "${retry[@]}"; do echo "RETRY (activation race): $name"; done
pattern=$(printf '%s\n' "${retry[@]}" | sed 's/[][\.^$*+?(){}|]/\\&/g; s/.*/^&$/' | paste -sd'|')
ctest --test-dir "$top/build/win" --output-on-failure -R "$pattern"
