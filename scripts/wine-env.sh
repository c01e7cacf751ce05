# Sourced by the scripts that run ChatDock under Wine: one 32-bit prefix, code page 936, quiet Wine.
# WINEPREFIX may be set by the caller (the demo uses its own); tests use the build folder's.
chatdock_top=${chatdock_top:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${WINEPREFIX:-$chatdock_top/build/wine-prefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
