#!/usr/bin/env bash
# Fetches the Debian source packages pinned in scripts/deps.lock into .deps/, checks each file
# against scripts/deps.sha256, unpacks them and generates sqlite3.c (OpenSSL and libpq are
# compiled by scripts/cross-build-deps.sh). Nothing fetched here is committed; .deps/ is ignored.
# Quick when everything is there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deps="$top/.deps"
lock="$top/scripts/deps.lock"
sums="$top/scripts/deps.sha256"
mkdir -p "$deps"

fail() { echo "fetch-deps: $*" >&2; exit 1; }

ensure_deb_src() {
  # A deb-src twin of the system's own apt source, so no mirror is named here.
  grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && return
  grep -qs '^deb-src' /etc/apt/sources.list && return
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      > /etc/apt/sources.list.d/chatdock-deb-src.sources
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/chatdock-deb-src.list
  fi
  apt-get update -qq
}

# The files of one package, as deps.sha256 lists them.
files_of() { awk -v p="$1_" 'index($2, p) == 1 { print $2 }' "$sums"; }

check_sums() {
  local package=$1 version=$2 listed
  listed=$(grep -E "  ${package//./\\.}_" "$sums" || true)
  [ -n "$listed" ] || fail "no checksums for $package in scripts/deps.sha256"
  if ! (cd "$deps" && sha256sum --quiet -c - <<<"$listed" >/dev/null 2>&1); then
    (cd "$deps" && rm -f $(files_of "$package"))
    fail "$package $version: a downloaded file does not match scripts/deps.sha256; nothing was unpacked. \
If Debian published a new version on purpose, update scripts/deps.lock and scripts/deps.sha256 together."
  fi
}

while read -r package version; do
  case "$package" in ''|'#'*) continue ;; esac
  upstream=${version%-*}
  unpacked="$deps/$package-$upstream"
  dsc="$deps/${package}_${version}.dsc"
  if [ -f "$dsc" ] && [ -d "$unpacked" ]; then
    check_sums "$package" "$version"
    continue
  fi
  ensure_deb_src
  rm -rf "$unpacked"
  (cd "$deps" && apt-get source -qq --download-only "$package=$version" >/dev/null) ||
    fail "$package $version is not offered by the apt sources of this machine (a newer Debian update replaced it?). \
Pin the offered version in scripts/deps.lock and its checksums in scripts/deps.sha256."
  check_sums "$package" "$version"
  (cd "$deps" && dpkg-source -x "$(basename "$dsc")" >/dev/null 2>&1) || fail "$package $version did not unpack"
  [ "$package" = sqlite3 ] && rm -rf "$deps/sqlite-amalgamation"
done <"$lock"

if [ ! -f "$deps/sqlite-amalgamation/sqlite3.c" ]; then
  src=$(ls -d "$deps"/sqlite3-*/ | head -n1)
  rm -rf "$deps/sqlite-gen" && mkdir -p "$deps/sqlite-gen"
  (cd "$deps/sqlite-gen" && "$src/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
  mkdir -p "$deps/sqlite-amalgamation"
  cp "$deps/sqlite-gen/sqlite3.c" "$deps/sqlite-gen/sqlite3.h" "$deps/sqlite-amalgamation/"
  rm -rf "$deps/sqlite-gen"
fi
