#!/usr/bin/env bash
# Cross-builds for i686-w64-mingw32 the C libraries Debian ships no mingw build of, from the source
# packages scripts/fetch-deps.sh unpacked: OpenSSL (static libssl/libcrypto) and libpq (a static
# archive of PostgreSQL's client library, its TLS through that OpenSSL). Installs into
# .deps/win32/{openssl,libpq}; a library whose stamp names the pinned versions is not built again.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deps="$top/.deps"
out="$deps/win32"
work_root="$deps/win32-build"
target=i686-w64-mingw32
jobs=$(nproc)

fail() { echo "cross-build-deps: $*" >&2; exit 1; }
pinned() { awk -v p="$1" '$1 == p { print $2 }' "$top/scripts/deps.lock"; }
upstream_dir() { echo "$deps/$1-$(pinned "$1" | sed 's/-[^-]*$//')"; }
is_built() { [ "$(cat "$1/.chatdock-built" 2>/dev/null)" = "$2" ]; }

# Runs a build step with its output in a log; on failure shows the end of the log.
logged() {
  local log=$1; shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    fail "step failed: $* (whole log: $log)"
  fi
}

build_openssl() {
  local prefix="$out/openssl" stamp src work
  stamp="openssl $(pinned openssl)"
  is_built "$prefix" "$stamp" && return
  src=$(upstream_dir openssl)
  [ -x "$src/Configure" ] || fail "OpenSSL sources missing: run scripts/fetch-deps.sh"
  work="$work_root/openssl"
  rm -rf "$prefix" "$work" && mkdir -p "$work"
  echo "cross-build-deps: OpenSSL $(pinned openssl) (a minute or two)"
  # Only what a TLS client needs. Without engines, DSOs and providers loaded from files, the
  # openssl.cnf that libpq asks OpenSSL to read can load no code. Debian's patch that makes the
  # x86 assembly position-independent emits ELF relocations COFF cannot hold: plain C instead.
  (cd "$work" && logged "$work/build.log" "$src/Configure" mingw \
     --cross-compile-prefix="$target-" CC=gcc-posix no-asm no-shared no-tests \
     no-module no-legacy no-engine no-dso no-async no-comp no-dtls no-sctp no-srp no-srtp no-ssl3 \
     no-weak-ssl-ciphers no-idea no-mdc2 no-rc2 no-rc4 no-rc5 no-md4 no-bf no-cast no-camellia \
     no-seed no-aria no-sm2 no-sm3 no-sm4 no-whirlpool no-gost no-ec2m no-scrypt no-siphash \
     no-cmp no-cms no-ts no-ct no-ocsp no-rfc3779 no-ui-console no-capieng no-padlockeng)
  # The folders compiled in are OpenSSL's usual ones on Windows (only administrators write
  # there), not paths of this machine.
  logged "$work/build.log" make -C "$work" -j"$jobs" build_libs \
    OPENSSLDIR="C:/Program Files (x86)/Common Files/SSL" \
    ENGINESDIR="C:/Program Files (x86)/OpenSSL/lib/engines-3" \
    MODULESDIR="C:/Program Files (x86)/OpenSSL/lib/ossl-modules"
  mkdir -p "$prefix/lib" "$prefix/include/openssl"
  cp "$work/libssl.a" "$work/libcrypto.a" "$prefix/lib/"
  cp "$src"/include/openssl/*.h "$work"/include/openssl/*.h "$prefix/include/openssl/"
  echo "$stamp" >"$prefix/.chatdock-built"
  rm -rf "$work"
}

build_libpq() {
  local prefix="$out/libpq" ssl="$out/openssl" stamp src work objects
  stamp="postgresql-15 $(pinned postgresql-15) with openssl $(pinned openssl)"
  is_built "$prefix" "$stamp" && return
  src=$(upstream_dir postgresql-15)
  [ -x "$src/configure" ] || fail "PostgreSQL sources missing: run scripts/fetch-deps.sh"
  work="$work_root/postgresql"
  rm -rf "$prefix" "$work" && mkdir -p "$work"
  echo "cross-build-deps: libpq $(pinned postgresql-15) (under a minute)"
  # OpenSSL's static libcrypto needs these system libraries already while configure probes it.
  (cd "$work" && logged "$work/build.log" "$src/configure" --host="$target" \
     CC="$target-gcc-posix" CPPFLAGS="-I$ssl/include" LDFLAGS="-L$ssl/lib" \
     LIBS="-lws2_32 -lgdi32 -lcrypt32 -luser32 -ladvapi32" \
     --with-ssl=openssl --without-readline --without-icu --without-zlib)
  # The client only: the headers the backend generates, then libpgport, libpgcommon and libpq.
  logged "$work/build.log" make -C "$work/src/backend" generated-headers
  logged "$work/build.log" make -C "$work/src/port" -j"$jobs" libpgport_shlib.a
  logged "$work/build.log" make -C "$work/src/common" -j"$jobs" libpgcommon_shlib.a
  objects=$(make -s -C "$work/src/interfaces/libpq" --eval 'o: ; @echo $(filter-out win32ver.o,$(OBJS))' o)
  # shellcheck disable=SC2086  # a list of object names
  logged "$work/build.log" make -C "$work/src/interfaces/libpq" -j"$jobs" $objects

  # On Windows PostgreSQL's libpq.a is only the DLL's import library: archive the objects and the
  # members of both helper libraries ourselves, without the getopt objects that would shadow
  # mingw's own. libpq brings its own pthread_* functions for Windows; renamed, they cannot clash
  # with winpthreads in a program that uses std::thread.
  local pack="$work/pack"
  mkdir -p "$pack/port" "$pack/common" "$pack/pq"
  (cd "$pack/port" && "$target-ar" x "$work/src/port/libpgport_shlib.a")
  (cd "$pack/common" && "$target-ar" x "$work/src/common/libpgcommon_shlib.a")
  rm -f "$pack"/port/getopt_shlib.o "$pack"/port/getopt_long_shlib.o
  # shellcheck disable=SC2086
  (cd "$work/src/interfaces/libpq" && cp $objects "$pack/pq/")
  mkdir -p "$prefix/lib" "$prefix/include"
  "$target-ar" rcs "$prefix/lib/libpq.a" "$pack"/pq/*.o "$pack"/common/*.o "$pack"/port/*.o
  local renames=() fn
  for fn in self getspecific setspecific mutex_init mutex_lock mutex_unlock; do
    renames+=(--redefine-sym "_pthread_$fn=_pq_pthread_$fn")
  done
  "$target-objcopy" "${renames[@]}" "$prefix/lib/libpq.a"
  cp "$src/src/interfaces/libpq/libpq-fe.h" "$src/src/interfaces/libpq/libpq-events.h" \
     "$src/src/include/postgres_ext.h" "$work/src/include/pg_config_ext.h" "$prefix/include/"
  echo "$stamp" >"$prefix/.chatdock-built"
  rm -rf "$work"
}

mkdir -p "$out"
build_openssl
build_libpq
rmdir "$work_root" 2>/dev/null || true
