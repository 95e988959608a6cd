#!/usr/bin/env bash
# Account server load test: wrk against the dashboard path (a member's read: the session check plus
# four queries) and the health path (no store: the HTTP stack's own ceiling), on SQLite and on
# PostgreSQL; on SQLite also against an Express + better-sqlite3 peer (express-peer/) doing the same
# checks and queries on the same file. Ends with the soak (soak.sh).
#   bench/account/run.sh BIN_DIR [SECONDS]
# Needs wrk and curl (and node with npm for the peer). Everything runs on loopback; the PostgreSQL
# cluster is a throwaway one.
#
# Settings (environment):
#   LUDO_BENCH_ACCOUNT_CPUS       pins the server to these cores (a taskset list, "2" or "2-5") and
#                                 gives it one I/O thread per core
#   LUDO_BENCH_ACCOUNT_WRK_CPUS   pins wrk to these cores, one wrk thread per core (default: not
#                                 pinned, 4 threads)
#   LUDO_BENCH_ACCOUNT_PEER_CPUS  pins the Express peer (one process) to this core (default: the first
#                                 of the server's cores); "off" skips the peer
#   LUDO_BENCH_ACCOUNT_STORES     the stores ("sqlite postgresql")
#   LUDO_BENCH_ACCOUNT_SETTINGS   extra server settings, "key = value" lines separated by ";"
#   SOAK_SECONDS                  the soak's length per store (60); 0 skips the soak
set -euo pipefail
BIN="${1:?usage: bench/account/run.sh BIN_DIR [SECONDS]}"
BIN="$(cd "$BIN" && pwd)"
SECONDS_EACH="${2:-5}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
THREADS="$(nproc 2>/dev/null || echo 2)"
CPUS="${LUDO_BENCH_ACCOUNT_CPUS:-}"
PIN=()
if [ -n "$CPUS" ]; then
  PIN=(taskset -c "$CPUS")
  THREADS="$(taskset -c "$CPUS" nproc)"
fi
WRK_CPUS="${LUDO_BENCH_ACCOUNT_WRK_CPUS:-}"
WRK=(wrk)
WRK_THREADS=4
if [ -n "$WRK_CPUS" ]; then
  WRK=(taskset -c "$WRK_CPUS" wrk)
  WRK_THREADS="$(taskset -c "$WRK_CPUS" nproc)"
fi
PEER_CPUS="${LUDO_BENCH_ACCOUNT_PEER_CPUS:-${CPUS%%[,-]*}}"
STORES="${LUDO_BENCH_ACCOUNT_STORES:-sqlite postgresql}"
CONNECTIONS=64
SECRET="BENCHSECRET0123456789ABCDEFG"

. "$ROOT/bench/account/scratch.sh" bench
printf '%s' "$SECRET" >"$work/secret"
results=()

# CPU seconds (user + system) PID has used so far.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / hz }' "/proc/$1/stat"
}

# run_wrk PID URL [HEADER...] -> prints "requests/s p50 p99 non-2xx load-average server-cores wrk-cores"
# PID is the server measured: "server-cores" is the CPU it used over the run divided by the run's
# length (how many cores it kept busy), "wrk-cores" the same for wrk (at its core count, wrk was the
# limit). A one-second run before, not counted, warms the server up (the peer's JIT, caches).
run_wrk() {
  local pid="$1" url="$2"; shift 2
  local args=(-t "$WRK_THREADS" -c "$CONNECTIONS" --latency -H "SecretKey: $SECRET")
  for h in "$@"; do args+=(-H "$h"); done
  "${WRK[@]}" "${args[@]}" -d 1s "$url" >/dev/null
  local out load before after wrk_cpu
  load="$(cut -d' ' -f1 /proc/loadavg)"
  before="$(cpu_seconds "$pid")"
  { TIMEFORMAT='%U %S'; time "${WRK[@]}" "${args[@]}" -d "${SECONDS_EACH}s" "$url" >"$work/wrk.out"; } 2>"$work/wrk.time"
  after="$(cpu_seconds "$pid")"
  out="$(cat "$work/wrk.out")"
  echo "$out" >>"$work/wrk.log"
  local rps p50 p99 errors busy wrk_busy
  rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  p50="$(awk '$1 == "50%" {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  errors="$(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$out")"
  busy="$(awk -v a="$before" -v b="$after" -v s="$SECONDS_EACH" 'BEGIN { printf "%.2f", (b - a) / s }')"
  wrk_busy="$(awk -v s="$SECONDS_EACH" '{ printf "%.2f", ($1 + $2) / s }' "$work/wrk.time")"
  echo "$rps $p50 $p99 ${errors:-0} $load $busy $wrk_busy"
}

# The Express peer on the SQLite file of `conf`, for the member's dashboard with `token`.
bench_peer() {
  local db="$1" member="$2" token="$3"
  if [ "$PEER_CPUS" = off ]; then return 0; fi
  if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
    results+=("express dashboard skipped:no-node - - - - - -")
    return 0
  fi
  mkdir -p "$work/peer"
  cp "$ROOT/bench/account/express-peer/package.json" "$ROOT/bench/account/express-peer/server.js" "$work/peer/"
  if ! (cd "$work/peer" && npm install --no-audit --no-fund --loglevel=error >"$work/npm.log" 2>&1); then
    echo "npm install of the Express peer failed (see below); its row is skipped" >&2
    tail -5 "$work/npm.log" >&2
    results+=("express dashboard skipped:npm-install-failed - - - - - -")
    return 0
  fi
  local peer_pin=()
  [ -n "$PEER_CPUS" ] && peer_pin=(taskset -c "$PEER_CPUS")
  rm -f "$work/peer.port"
  "${peer_pin[@]}" node "$work/peer/server.js" --db "$db" --secret-file "$work/secret" \
    --port-file "$work/peer.port" 2>>"$work/peer.log" &
  local pid=$!
  scratch_track_pid "$pid"
  scratch_wait_file "$work/peer.port"
  local base="http://127.0.0.1:$(cat "$work/peer.port")"
  # The peer must give the same answer as the server before it is measured.
  curl -sf -H "SecretKey: $SECRET" -H "Authorization: Bearer $token" "$base/api/Dashboard/Details?userid=$member" \
    >"$work/peer.answer"
  if ! cmp -s "$work/peer.answer" "$work/server.answer"; then
    echo "the Express peer's dashboard differs from the server's:" >&2
    cat "$work/server.answer" "$work/peer.answer" >&2
    exit 1
  fi
  results+=("express dashboard $(run_wrk "$pid" "$base/api/Dashboard/Details?userid=$member" "Authorization: Bearer $token")")
  results+=("express health $(run_wrk "$pid" "$base/health")")
  kill "$pid"; wait "$pid" 2>/dev/null || true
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
  tr ';' '\n' <<<"${LUDO_BENCH_ACCOUNT_SETTINGS:-}" >>"$conf"
  "$BIN/ludo-account-admin" --config "$conf" seed-demo --out "$work/$name.creds" >/dev/null
  local member password
  member="$(awk -F' = ' '$1 == "member_id" {print $2}' "$work/$name.creds")"
  password="$(awk -F' = ' '$1 == "member_password" {print $2}' "$work/$name.creds")"
  start_account_server "$conf" "$work/$name.server.log" "${PIN[@]}"
  local base="http://127.0.0.1:$server_port" token
  token="$(curl -sf -X POST -H "SecretKey: $SECRET" "$base/api/AccountAPI?userid=$member&password=$password" |
           sed -n 's/.*"token":"\([0-9a-f]*\)".*/\1/p')"
  [ -n "$token" ] || { echo "login failed on $name" >&2; exit 1; }
  curl -sf -H "SecretKey: $SECRET" -H "Authorization: Bearer $token" "$base/api/Dashboard/Details?userid=$member" \
    >"$work/server.answer"

  results+=("$name dashboard $(run_wrk "$server_pid" "$base/api/Dashboard/Details?userid=$member" "Authorization: Bearer $token")")
  results+=("$name health $(run_wrk "$server_pid" "$base/health")")
  stop_account_server
  if [ "$name" = sqlite ]; then bench_peer "${store#sqlite:}" "$member" "$token"; fi
}

for store in $STORES; do
  if [ "$store" = sqlite ]; then
    bench_store sqlite "sqlite:$work/bench.sqlite3"
  else
    start_pg_cluster
    bench_store postgresql "$pg_url"
  fi
done

echo "Account server: wrk -t$WRK_THREADS -c$CONNECTIONS -d${SECONDS_EACH}s${WRK_CPUS:+ on cores $WRK_CPUS}," \
  "server I/O threads $THREADS${CPUS:+ on cores $CPUS}${PEER_CPUS:+, Express peer on core $PEER_CPUS}," \
  "$(nproc) cores${LUDO_BENCH_ACCOUNT_SETTINGS:+, settings: $LUDO_BENCH_ACCOUNT_SETTINGS}"
printf '%-11s %-10s %12s %10s %10s %8s %6s %12s %9s\n' server path requests/s p50 p99 non-2xx load server-cores wrk-cores
for row in "${results[@]}"; do
  # shellcheck disable=SC2086
  printf '%-11s %-10s %12s %10s %10s %8s %6s %12s %9s\n' $row
done
rate() { printf '%s\n' "${results[@]}" | awk -v s="$1" -v p="$2" '$1 == s && $2 == p {print $3}'; }
for store in $STORES; do
  awk -v s="$store" -v d="$(rate "$store" dashboard)" -v h="$(rate "$store" health)" \
    'BEGIN { printf "%s: dashboard / health %.2f\n", s, d / h }'
done
peer="$(rate express dashboard)"
if [[ "$peer" =~ ^[0-9.]+$ ]]; then
  awk -v d="$(rate sqlite dashboard)" -v e="$peer" 'BEGIN { printf "sqlite dashboard / Express peer dashboard %.2f\n", d / e }'
fi

# The soak: every kind of client at once for a minute per store, at the default settings.
if [ "${SOAK_SECONDS:-60}" != 0 ]; then
  bash "$ROOT/bench/account/soak.sh" "$BIN" "${SOAK_SECONDS:-60}"
fi
