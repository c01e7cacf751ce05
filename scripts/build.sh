#!/usr/bin/env bash
# Builds ChatDock: the 32-bit Windows program with its tools and tests (build/win) and, with
# "host", the platform-free code with AddressSanitizer and UBSan (build/host); "fuzz" builds the
# libFuzzer targets of the platform-free code with clang (build/fuzz, run by scripts/fuzz.sh).
# Usage: build.sh [win|host|fuzz]...   (default: host and win)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
((${#targets[@]})) || targets=(host win)
for target in "${targets[@]}"; do
  case "$target" in
    host)
      (cd "$top" && cmake --preset host >/dev/null)
      cmake --build "$top/build/host" -j"$(nproc)" ;;
    fuzz)
      (cd "$top" && cmake --preset fuzz >/dev/null)
      cmake --build "$top/build/fuzz" -j"$(nproc)" ;;
    win)
      bash "$top/scripts/fetch-deps.sh"
      bash "$top/scripts/cross-build-deps.sh"
      (cd "$top" && cmake --preset windows >/dev/null)
      cmake --build "$top/build/win" -j"$(nproc)" ;;
    *) echo "unknown build: $target" >&2; exit 2 ;;
  esac
done
