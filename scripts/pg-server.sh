#!/usr/bin/env bash
# A throwaway PostgreSQL 15 server for the tests of the team store (run as root).
#   start [--no-flush]: makes a cluster in a new temporary folder owned by the postgres user,
#          reachable only over TLS on 127.0.0.1 with passwords (scram-sha-256) on a free port,
#          with a test CA and a server certificate for 127.0.0.1 and localhost; creates the
#          database "chatdock" (and an empty "chatdock_tools") and the login roles agent_a and
#          agent_b, who may create tables there and use each other's. Writes what the tests
#          need to build/pg/env (CHATDOCK_PG_*, to be sourced; CA paths as Windows paths for
#          programs under Wine).
#          --no-flush (the tests): commits do not wait for the disk, whose flushes stall now and
#          then on shared machines beyond the 40 ms a statement of ChatDock may wait. A stop, even
#          an immediate one, still loses nothing: the system keeps what was written.
#   stop:  stops that server and removes everything start made.
#   pause, resume: stops that server (its data kept) and starts it again on the same port, as a
#          server that goes away in the middle of a workday (the tests of edits kept offline).
# The Debian system cluster, if the postgresql package made one, is never touched.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
state="$top/build/pg"
bin=/usr/lib/postgresql/15/bin

fail() { echo "pg-server: $*" >&2; exit 1; }
as_postgres() { runuser -u postgres -- "$@"; }
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

stop_server() {
  [ -f "$state/cluster" ] || { rm -rf "$state"; return 0; }
  local root
  root=$(cat "$state/cluster")
  case "$root" in /tmp/chatdock-pg.*) ;; *) fail "refusing to remove '$root' named by $state/cluster" ;; esac
  if [ -f "$root/data/postmaster.pid" ]; then
    as_postgres "$bin/pg_ctl" -D "$root/data" -m fast -w -t 30 stop >/dev/null 2>&1 ||
      kill -9 "$(head -n1 "$root/data/postmaster.pid")" 2>/dev/null || true
  fi
  rm -rf "$root" "$state"
}

make_certificates() {
  local tls=$1 ca
  mkdir -p "$tls"
  for ca in ca other-ca; do
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
      -subj "/CN=ChatDock test $ca" -keyout "$tls/$ca.key" -out "$tls/$ca.crt" \
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
  done
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -subj "/CN=127.0.0.1" -keyout "$tls/server.key" -out "$tls/server.csr"
  printf '%s\n' "subjectAltName=IP:127.0.0.1,DNS:localhost" "basicConstraints=CA:FALSE" \
    "keyUsage=critical,digitalSignature" "extendedKeyUsage=serverAuth" >"$tls/server.ext"
  openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" \
    -CAcreateserial -days 30 -extfile "$tls/server.ext" -out "$tls/server.crt"
  rm -f "$tls"/*.csr "$tls"/*.ext "$tls"/*.srl "$tls/ca.key" "$tls/other-ca.key"
  chown postgres: "$tls/server.key" && chmod 600 "$tls/server.key"
}

# Starts the cluster on a port nobody listens on; another program may take it in between, so a
# refused bind is tried again on another port.
start_on_free_port() {
  local root=$1 port attempt
  for attempt in $(seq 10); do
    port=$(shuf -i 20000-59999 -n 1)
    [ -z "$(ss -Hltn "sport = :$port")" ] || continue
    echo "port = $port" >"$root/data/port.conf"
    if as_postgres "$bin/pg_ctl" -D "$root/data" -l "$root/server.log" -w -t 30 start >/dev/null; then
      echo "$port"
      return 0
    fi
    grep -q 'could not bind\|Address already in use' "$root/server.log" || break
  done
  tail -n 20 "$root/server.log" >&2
  fail "the server did not start (log above)"
}

start_server() {
  local flush=yes
  case "${1:-}" in
    "") ;;
    --no-flush) flush=no ;;
    *) fail "unknown option '$1'" ;;
  esac
  [ "$(id -u)" = 0 ] || fail "run as root (the server itself runs as the postgres user)"
  [ -x "$bin/pg_ctl" ] || fail "PostgreSQL 15 is not installed: run scripts/setup-machine.sh"
  stop_server  # whatever an interrupted run left behind
  mkdir -p "$state"
  local root
  root=$(mktemp -d /tmp/chatdock-pg.XXXXXX)
  echo "$root" >"$state/cluster"
  chown postgres: "$root" && chmod 755 "$root"
  make_certificates "$root/tls" 2>"$root/openssl.log" || { cat "$root/openssl.log" >&2; fail "certificates"; }

  local admin_password password_a password_b
  admin_password=$(openssl rand -hex 16)
  password_a=$(openssl rand -hex 12)
  password_b=$(openssl rand -hex 12)
  install -o postgres -m 600 /dev/null "$root/admin.pw"
  echo "$admin_password" >"$root/admin.pw"
  install -d -o postgres -m 700 "$root/data"
  as_postgres "$bin/initdb" -D "$root/data" -U postgres --pwfile="$root/admin.pw" -N \
    --auth-host=scram-sha-256 --auth-local=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$root/initdb.log" 2>&1 ||
    { cat "$root/initdb.log" >&2; fail "initdb failed"; }
  cat >>"$root/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = ''
ssl = on
ssl_cert_file = '$root/tls/server.crt'
ssl_key_file = '$root/tls/server.key'
include 'port.conf'
EOF
  [ "$flush" = yes ] || echo "fsync = off" >>"$root/data/postgresql.conf"
  # TCP on 127.0.0.1 only, TLS only, passwords only.
  echo "hostssl all all 127.0.0.1/32 scram-sha-256" >"$root/data/pg_hba.conf"
  local port
  port=$(start_on_free_port "$root")

  local db
  for db in postgres chatdock chatdock_tools; do
    PGPASSWORD=$admin_password "$bin/psql" -X -q -v ON_ERROR_STOP=1 \
      -v password_a="$password_a" -v password_b="$password_b" \
      "host=127.0.0.1 port=$port dbname=$db user=postgres sslmode=verify-full sslrootcert=$root/tls/ca.crt" \
      >/dev/null <<EOF
SELECT current_database() = 'postgres' AS cluster \gset
\if :cluster
CREATE ROLE chatdock_team NOLOGIN;
CREATE ROLE agent_a LOGIN PASSWORD :'password_a' IN ROLE chatdock_team;
CREATE ROLE agent_b LOGIN PASSWORD :'password_b' IN ROLE chatdock_team;
CREATE DATABASE chatdock;
CREATE DATABASE chatdock_tools;
\else
GRANT USAGE, CREATE ON SCHEMA public TO chatdock_team;
ALTER DEFAULT PRIVILEGES FOR ROLE agent_a, agent_b IN SCHEMA public
  GRANT ALL ON TABLES TO chatdock_team;
ALTER DEFAULT PRIVILEGES FOR ROLE agent_a, agent_b IN SCHEMA public
  GRANT ALL ON SEQUENCES TO chatdock_team;
\endif
EOF
  done

  cat >"$state/env" <<EOF
export CHATDOCK_PG_HOST=127.0.0.1
export CHATDOCK_PG_PORT=$port
export CHATDOCK_PG_CA='$(windows_path "$root/tls/ca.crt")'
export CHATDOCK_PG_OTHER_CA='$(windows_path "$root/tls/other-ca.crt")'
export CHATDOCK_PG_CA_UNIX='$root/tls/ca.crt'
export CHATDOCK_PG_DATABASE=chatdock
export CHATDOCK_PG_TOOLS_DATABASE=chatdock_tools
export CHATDOCK_PG_USER_A=agent_a
export CHATDOCK_PG_PASSWORD_A=$password_a
export CHATDOCK_PG_USER_B=agent_b
export CHATDOCK_PG_PASSWORD_B=$password_b
export CHATDOCK_PG_SCRIPT='$top/scripts/pg-server.sh'
export CHATDOCK_PG_POWER='$(windows_path "$state/power")'
EOF
  echo running >"$state/power"
}

# Programs under Wine cannot wait for this script: $state/power says "paused" or "running" once
# the server is down or takes connections again.
pause_server() {
  [ -f "$state/cluster" ] || fail "no server runs"
  # At once, as a crash or a pulled cable would: no connection can hold the stop up.
  as_postgres "$bin/pg_ctl" -D "$(cat "$state/cluster")/data" -m immediate -w -t 30 stop >/dev/null
  echo paused >"$state/power"
}

resume_server() {
  [ -f "$state/cluster" ] || fail "no server runs"
  local root
  root=$(cat "$state/cluster")
  as_postgres "$bin/pg_ctl" -D "$root/data" -l "$root/server.log" -w -t 30 start >/dev/null
  echo running >"$state/power"
}

case "${1:-}" in
  start) start_server "${2:-}" ;;
  # From programs under Wine, whose environment has no Linux PATH.
  pause) PATH=/usr/sbin:/usr/bin:/sbin:/bin pause_server ;;
  stop) stop_server ;;
  resume) PATH=/usr/sbin:/usr/bin:/sbin:/bin resume_server ;;
  *) echo "usage: $0 start [--no-flush]|stop|pause|resume" >&2; exit 2 ;;
esac
