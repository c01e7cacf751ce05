#!/usr/bin/env bash
# Sets up whatever is missing, builds both builds and runs every test tier:
# host unit tests (sanitizers on), then the Windows tests and end-to-end tests under Wine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup-machine.sh"
bash "$top/scripts/build.sh" host win

ctest --test-dir "$top/build/host" --output-on-failure -j"$(nproc)"

source "$top/scripts/virtual-display.sh"
export WINEPREFIX="$top/build/wine-prefix"
# Each run starts its own Wine server: one left from an earlier run carries that run's windows,
# desktop and display with it, and every test ran markedly slower beside it.
wineserver -k 2>/dev/null || true
# The prefix and its persistent wineserver exist before the first test program starts.
bash "$top/scripts/wine-prefix.sh" tests
# Focus and activation under Wine are asynchronous; a suite that lost that race once gets one more run.
ctest --test-dir "$top/build/win" --output-on-failure -j"$(nproc)" --repeat until-pass:2
