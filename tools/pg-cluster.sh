#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for tests and benchmarks.
#   tools/pg-cluster.sh start DIR   initdb into DIR, start it on a free loopback port; prints one libpq URL
#   tools/pg-cluster.sh stop DIR    stop the cluster in DIR (DIR itself is left for the caller to remove)
# The server listens only on 127.0.0.1 and on a socket folder inside DIR. As root it runs as the
# postgres system user, since initdb refuses root. Only the URL goes to standard output.
set -euo pipefail

PG_BIN="${PG_BIN:-/usr/lib/postgresql/15/bin}"

usage() { echo "usage: $0 start DIR | stop DIR" >&2; exit 2; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    # runuser keeps no terminal and needs no password; cd to / so postgres need not read our cwd.
    (cd / && runuser -u postgres -- "$@")
  else
    "$@"
  fi
}

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# A port below the kernel's range for outgoing connections (ip_local_port_range), so a loopback
# busy with many client sockets (a load test, connections in TIME_WAIT) never holds the one picked:
# those cannot be seen by a connect test, yet make the server's bind fail.
pick_port() {
  local port tries=0 low=20000 high
  high="$(awk '{print $1}' /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)"
  [ "$high" -gt $((low + 1000)) ] 2>/dev/null || { low=10000; high=20000; }
  while [ $tries -lt 200 ]; do
    port=$(( low + (RANDOM * 32768 + RANDOM) % (high - low) ))
    if port_free "$port"; then echo "$port"; return 0; fi
    tries=$((tries + 1))
  done
  echo "no free port found" >&2
  return 1
}

start() {
  local dir="$1"
  mkdir -p "$dir"
  dir="$(cd "$dir" && pwd)"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$dir"
    chmod 700 "$dir"
  fi
  as_owner mkdir -p "$dir/sock"
  as_owner "$PG_BIN/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  local port attempt
  for attempt in 1 2 3 4 5; do
    port="$(pick_port)"
    if as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
         -o "-p $port -c listen_addresses=127.0.0.1 -k $dir/sock -c max_connections=400 -c fsync=off -c full_page_writes=off -c shared_buffers=128MB" \
         start >"$dir/pg_ctl.log" 2>&1; then
      echo "$port" >"$dir/port" 2>/dev/null || as_owner sh -c "echo $port > '$dir/port'"
      echo "postgresql://postgres@127.0.0.1:$port/postgres"
      return 0
    fi
    # Lost a race for the port: try another.
    sleep 0.2
  done
  cat "$dir/pg_ctl.log" "$dir/server.log" >&2 2>/dev/null || true
  exit 1
}

stop() {
  local dir="$1"
  [ -d "$dir/data" ] || exit 0
  as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}

[ $# -eq 2 ] || usage
case "$1" in
  start) start "$2" ;;
  stop) stop "$2" ;;
  *) usage ;;
esac
