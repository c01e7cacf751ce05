#!/usr/bin/env bash
# Builds ChatDock: the 32-bit Windows program with its tools and tests (build/win) and, with
# "host", the platform-free code with AddressSanitizer and UBSan (build/host).
# Usage: build.sh [win|host]...   (default: both)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
((${#targets[@]})) || targets=(host win)
for target in "${targets[@]}"; do
  case "$target" in
    host)
      cmake -S "$top" -B "$top/build/host" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all" \
        -DCMAKE_C_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
      cmake --build "$top/build/host" -j"$(nproc)" ;;
    win)
      bash "$top/scripts/fetch-deps.sh"
      cmake -S "$top" -B "$top/build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" >/dev/null
      cmake --build "$top/build/win" -j"$(nproc)" ;;
    *) echo "unknown build: $target" >&2; exit 2 ;;
  esac
done
