#!/usr/bin/env bash
# Account server load test: wrk against the dashboard path (a member's read: session lookup plus five
# queries) and the health path (no store: the HTTP stack's own ceiling), on SQLite and on PostgreSQL.
#   bench/account/run.sh BIN_DIR [SECONDS]
# Needs wrk and curl. Everything runs on loopback; the PostgreSQL cluster is a throwaway one.
# LUDO_BENCH_ACCOUNT_CPUS pins the server to those cores (a taskset list, "2" or "2-5") and gives it
# one I/O thread per core; LUDO_BENCH_ACCOUNT_STORES picks the stores ("sqlite postgresql").
set -euo pipefail
BIN="${1:?usage: bench/account/run.sh BIN_DIR [SECONDS]}"
BIN="$(cd "$BIN" && pwd)"
SECONDS_EACH="${2:-5}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
THREADS="$(nproc 2>/dev/null || echo 2)"
WRK_THREADS=$(( THREADS < 4 ? THREADS : 4 ))
CPUS="${LUDO_BENCH_ACCOUNT_CPUS:-}"
PIN=()
if [ -n "$CPUS" ]; then
  PIN=(taskset -c "$CPUS")
  THREADS="$(taskset -c "$CPUS" nproc)"
fi
STORES="${LUDO_BENCH_ACCOUNT_STORES:-sqlite postgresql}"
CONNECTIONS=64
SECRET="BENCHSECRET0123456789ABCDEFG"

work="$(mktemp -d /tmp/ludo-account-bench.XXXXXX)"
server_pid=""
pg_dir=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -n "$pg_dir" ] && "$ROOT/tools/pg-cluster.sh" stop "$pg_dir" >/dev/null 2>&1 || true
  rm -rf "$work" "$pg_dir"
}
trap cleanup EXIT

printf '%s' "$SECRET" >"$work/secret"
results=()

# run_wrk NAME URL [HEADER...] -> prints "requests/s p50 p99"
run_wrk() {
  local url="$1"; shift
  local args=(-t "$WRK_THREADS" -c "$CONNECTIONS" -d "${SECONDS_EACH}s" --latency -H "SecretKey: $SECRET")
  for h in "$@"; do args+=(-H "$h"); done
  local out
  out="$(wrk "${args[@]}" "$url")"
  echo "$out" >>"$work/wrk.log"
  local rps p50 p99 errors
  rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  p50="$(awk '$1 == "50%" {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  errors="$(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$out")"
  echo "$rps $p50 $p99 ${errors:-0}"
}

bench_store() {
  local name="$1" store="$2"
  local conf="$work/$name.conf"
  cat >"$conf" <<CONF
store = $store
api_secret_file = $work/secret
listen = 127.0.0.1:0
threads = $THREADS
log_level = warn
CONF
  "$BIN/ludo-account-admin" --config "$conf" seed-demo --out "$work/$name.creds" >/dev/null
  local member password
  member="$(awk -F' = ' '$1 == "member_id" {print $2}' "$work/$name.creds")"
  password="$(awk -F' = ' '$1 == "member_password" {print $2}' "$work/$name.creds")"
  rm -f "$work/port"
  "${PIN[@]}" "$BIN/ludo-account-server" --config "$conf" --port-file "$work/port" 2>>"$work/$name.server.log" &
  server_pid=$!
  for _ in $(seq 1 500); do [ -s "$work/port" ] && break; sleep 0.02; done
  local port base token
  port="$(cat "$work/port")"
  base="http://127.0.0.1:$port"
  token="$(curl -sf -X POST -H "SecretKey: $SECRET" "$base/api/AccountAPI?userid=$member&password=$password" |
           sed -n 's/.*"token":"\([0-9a-f]*\)".*/\1/p')"
  [ -n "$token" ] || { echo "login failed on $name" >&2; exit 1; }
  curl -sf -H "SecretKey: $SECRET" -H "Authorization: Bearer $token" "$base/api/Dashboard/Details?userid=$member" >/dev/null

  local dash health
  dash="$(run_wrk "$base/api/Dashboard/Details?userid=$member" "Authorization: Bearer $token")"
  health="$(run_wrk "$base/health")"
  results+=("$name dashboard $dash" "$name health $health")
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

for store in $STORES; do
  if [ "$store" = sqlite ]; then
    bench_store sqlite "sqlite:$work/bench.sqlite3"
  else
    pg_dir="$(mktemp -d /tmp/ludo-account-bench-pg.XXXXXX)"
    bench_store postgresql "$("$ROOT/tools/pg-cluster.sh" start "$pg_dir")"
  fi
done

echo "Account server: wrk -t$WRK_THREADS -c$CONNECTIONS -d${SECONDS_EACH}s, server threads $THREADS${CPUS:+ on cores $CPUS}," \
  "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-11s %-10s %12s %10s %10s %8s\n' store path requests/s p50 p99 non-2xx
for row in "${results[@]}"; do
  # shellcheck disable=SC2086
  printf '%-11s %-10s %12s %10s %10s %8s\n' $row
done
for store in $STORES; do
  d="$(printf '%s\n' "${results[@]}" | awk -v s="$store" '$1 == s && $2 == "dashboard" {print $3}')"
  h="$(printf '%s\n' "${results[@]}" | awk -v s="$store" '$1 == s && $2 == "health" {print $3}')"
  awk -v s="$store" -v d="$d" -v h="$h" 'BEGIN { printf "%s: dashboard reaches %.1f%% of the health ceiling\n", s, 100 * d / h }'
done

# The soak: every kind of client at once for a minute per store, at the default settings.
bash "$ROOT/bench/account/soak.sh" "$BIN" "${SOAK_SECONDS:-60}"
