#!/usr/bin/env bash
# Creates the 32-bit Wine prefix that ChatDock runs in (WINEPREFIX from the environment): the
# Chinese font substitute for "微软雅黑", and a persistent wineserver. Quick when the prefix exists.
# Usage: wine-prefix.sh [tests]
#   tests: windows are not handed to an X window manager. On Xvfb, where none runs, Wine otherwise
#   waits up to 2 s for one whenever a captioned window is hidden or destroyed.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"

# Bump when the prefix's settings change, so existing prefixes are made anew.
prefix_version="3 ${1:-}"
if [ "$(cat "$WINEPREFIX/.chatdock-ready" 2>/dev/null)" != "$prefix_version" ]; then
  if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i </dev/null >/dev/null 2>&1
  settings='REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n"微软雅黑"="WenQuanYi Micro Hei"\r\n"Microsoft YaHei"="WenQuanYi Micro Hei"\r\n"宋体"="WenQuanYi Micro Hei"\r\n"SimSun"="WenQuanYi Micro Hei"\r\n'
  if [ "${1:-}" = tests ]; then
    settings+='\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n'
  fi
  reg_file=$(mktemp --suffix=.reg)
  # regedit reads the file as UTF-16 when it starts with a byte-order mark.
  printf "$settings" | iconv -f UTF-8 -t UTF-16 > "$reg_file"
  wine regedit /S "$reg_file" </dev/null >/dev/null 2>&1
  rm -f "$reg_file"
  wineserver -w
  echo "$prefix_version" > "$WINEPREFIX/.chatdock-ready"
fi
# A server that outlives each program spares every test the start-up of a new one.
wineserver -p300 </dev/null >/dev/null 2>&1 || true
