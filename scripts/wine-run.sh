#!/usr/bin/env bash
# Runs one Windows program under Wine in the test prefix (the cross build's test emulator).
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
[ -f "$WINEPREFIX/.chatdock-ready" ] || bash "$chatdock_top/scripts/wine-prefix.sh" tests
# The server and the prefix's services (started by wineboot) must not be started by the program
# itself: they would inherit its output and keep the caller (ctest) waiting until they exit.
wineserver -p300 </dev/null >/dev/null 2>&1 || true
wineboot </dev/null >/dev/null 2>&1 || true
exec wine "$@"
