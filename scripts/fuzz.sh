#!/usr/bin/env bash
# Builds and runs the libFuzzer targets of tests/fuzz (clang, AddressSanitizer, UBSan).
#   fuzz.sh                each target for a fixed number of inputs from a fixed seed: what CI runs
#   fuzz.sh full [SECONDS] each target for SECONDS (default 600), keeping the inputs it learns
#                          in build/fuzz/corpus/<target> for the next full run
# Every target starts from its committed seeds, tests/fuzz/corpus/<target>; nothing is written
# into the repository. A crash or a failed property stops the run with its input kept in
# build/fuzz/findings/<target>/ (replay: build/fuzz/tests/fuzz/<target>_fuzz FILE).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-ci}
seconds=${2:-600}
case "$mode" in
  ci|full) ;;
  *) echo "usage: fuzz.sh [full [SECONDS]]" >&2; exit 2 ;;
esac

bash "$top/scripts/build.sh" fuzz >/dev/null

# Inputs per target in CI: about a minute for all of them on this project's machines.
declare -A runs=([png_decode]=400000 [picture_format]=1000000 [region_picture]=500000 [title_key]=100000 [gbk_text]=150000)
# Longer inputs than these only slow the search: pictures of a few hundred pixels, window titles
# and paths of a few hundred bytes exercise every rule.
declare -A max_len=([png_decode]=4096 [picture_format]=4096 [region_picture]=1024 [title_key]=512 [gbk_text]=512)
declare -A dict=([png_decode]=picture [picture_format]=picture [region_picture]="" [title_key]=text [gbk_text]=text)

bin=$top/build/fuzz/tests/fuzz
printf '%-16s %10s %8s %8s %10s %8s\n' target inputs seconds cov features corpus
for name in png_decode picture_format region_picture title_key gbk_text; do
  findings=$top/build/fuzz/findings/$name
  learned=$top/build/fuzz/corpus/$name
  log=$top/build/fuzz/$name.log
  if [ "$mode" = ci ]; then
    learned=$top/build/fuzz/ci-corpus/$name
    rm -rf "$learned"
    limit=(-runs="${runs[$name]}" -seed=1)
  else
    limit=(-max_total_time="$seconds")
  fi
  mkdir -p "$findings" "$learned"
  options=(-max_len="${max_len[$name]}" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/")
  [ -z "${dict[$name]}" ] || options+=(-dict="$top/tests/fuzz/${dict[$name]}.dict")
  if ! "$bin/${name}_fuzz" "${limit[@]}" "${options[@]}" "$learned" "$top/tests/fuzz/corpus/$name" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "FUZZ FAILED: $name (input kept in $findings/, log $log)"
    exit 1
  fi
  # "#N DONE cov: C ft: F corp: K/..." and "Done N runs in S second(s)"
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)
  cov=$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$done_line")
  features=$(sed -E 's/.* ft: ([0-9]+).*/\1/' <<<"$done_line")
  corpus=$(sed -E 's/.* corp: ([0-9]+).*/\1/' <<<"$done_line")
  read -r inputs took < <(sed -nE 's/^Done ([0-9]+) runs in ([0-9]+) second.*/\1 \2/p' "$log")
  printf '%-16s %10s %8s %8s %10s %8s\n' "$name" "$inputs" "$took" "$cov" "$features" "$corpus"
done
echo "fuzz: every target ran without a finding"
