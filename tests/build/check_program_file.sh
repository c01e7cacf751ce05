#!/usr/bin/env bash
# Checks the built ChatDock.exe: a 32-bit PE GUI program whose manifest asks for administrator
# rights, with a version resource, importing only DLLs that come with Windows itself.
set -euo pipefail
exe=$1
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
fail() { echo "FAIL: $*"; exit 1; }

headers=$("$objdump" -p "$exe")
grep -q 'file format pei-i386' <<<"$headers" || fail "not a 32-bit PE"
grep -q 'Magic[[:space:]]*010b' <<<"$headers" || fail "not PE32"
grep -q 'Subsystem[[:space:]]*00000002' <<<"$headers" || fail "not a GUI program"

system_dlls='^(ADVAPI32|COMCTL32|COMDLG32|GDI32|KERNEL32|msvcrt|ole32|OLEAUT32|SHELL32|SHLWAPI|USER32|CRYPT32|VERSION|WS2_32|Secur32)\.dll$'
while read -r dll; do
  grep -qiE "$system_dlls" <<<"$dll" || fail "imports $dll, which Windows does not ship"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")

manifest=$(strings -n 8 "$exe" | tr -d '\r')
grep -q 'requestedExecutionLevel level="requireAdministrator" uiAccess="false"' <<<"$manifest" || fail "manifest lacks requireAdministrator"
grep -q 'processorArchitecture="x86"' <<<"$manifest" || fail "manifest lacks x86"
if grep -q 'Microsoft.Windows.Common-Controls' <<<"$manifest"; then fail "manifest asks for visual styles"; fi
strings -e l "$exe" | grep -q 'ProductVersion' || fail "no version resource"
echo "ChatDock.exe: PE32 GUI, requireAdministrator, system DLLs only"
