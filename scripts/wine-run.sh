#!/usr/bin/env bash
# Runs one Windows program under Wine in the test prefix (the cross build's test emulator).
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
[ -f "$WINEPREFIX/.chatdock-ready" ] || bash "$chatdock_top/scripts/wine-prefix.sh" tests
wineserver -p60 </dev/null >/dev/null 2>&1 || true
exec wine "$@"
