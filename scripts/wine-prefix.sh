#!/usr/bin/env bash
# Creates the 32-bit Wine prefix that ChatDock runs in: Chinese font substitute for "微软雅黑",
# a persistent wineserver. Quick when the prefix exists. Usage: wine-prefix.sh (WINEPREFIX from env).
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"

if [ ! -f "$WINEPREFIX/.chatdock-ready" ]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i </dev/null >/dev/null 2>&1
  reg_file=$(mktemp --suffix=.reg)
  # regedit reads the file as UTF-16 when it starts with a byte-order mark.
  printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n"微软雅黑"="WenQuanYi Micro Hei"\r\n"Microsoft YaHei"="WenQuanYi Micro Hei"\r\n"宋体"="WenQuanYi Micro Hei"\r\n"SimSun"="WenQuanYi Micro Hei"\r\n' \
    | iconv -f UTF-8 -t UTF-16 > "$reg_file"
  wine regedit /S "$reg_file" </dev/null >/dev/null 2>&1
  rm -f "$reg_file"
  wineserver -w
  touch "$WINEPREFIX/.chatdock-ready"
fi
# A server that outlives each program spares every test the start-up of a new one.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
