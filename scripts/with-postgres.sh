#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL 15 cluster on a unix socket and
# loopback, and stops and removes the cluster afterwards, whatever happens.
# The command sees KOVO_PG_HOST (the socket folder), KOVO_PG_PORT,
# KOVO_PG_USER and KOVO_PG_DATABASE.
set -euo pipefail

PG_BIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
PORT=${KOVO_PG_PORT:-55432}
DIR=$(mktemp -d /tmp/kovo-pg.XXXXXX)
chmod 755 "$DIR"

# initdb refuses to run as root, so root runs the server as the postgres user.
as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then
    chown -R postgres:postgres "$DIR"
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

cleanup() {
  as_postgres "$PG_BIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$DIR"
}
trap cleanup EXIT

as_postgres "$PG_BIN/initdb" -D "$DIR/data" -A trust -U postgres -E UTF8 --no-locale >/dev/null
as_postgres "$PG_BIN/pg_ctl" -D "$DIR/data" -l "$DIR/log" -w \
  -o "-k $DIR -p $PORT -c listen_addresses=127.0.0.1" start >/dev/null

export KOVO_PG_HOST="$DIR" KOVO_PG_PORT="$PORT" KOVO_PG_USER=postgres KOVO_PG_DATABASE=postgres
"$@"
