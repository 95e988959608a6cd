#!/usr/bin/env bash
# The game server's load figures, each beside its ceiling from the same run (the bare Beast echo
# server under the same clients): the closed loop at 400, 2,000 and 10,000 clients with the server
# on one core; open load at 10,000 clients (2, then 8 requests a second each) on one core and with
# several network threads on several cores; whole Ludo tables; memory per idle connection. Every line is
# headed by the machine's load average. $1 is the folder of the built programs.
#
# Settings (environment):
#   LUDO_BENCH_GAME_CPUS     the cores to use, a taskset range "FIRST-LAST" (default 10-14 on a
#                            machine with 15 cores or more, else not pinned). The one-core rows
#                            put the servers on FIRST and the load on the rest; the threads row
#                            puts the server on the first three and the load on the last two.
#   LUDO_BENCH_GAME_THREADS  network threads for the threads row (2)
#   LUDO_BENCH_GAME_RUNS     how many times the whole set runs (3)
#   LUDO_BENCH_GAME_SECONDS  measuring time per server and size (4)
#   LUDO_BENCH_LOCK          a file to hold with flock around each run (so that two people sharing
#                            a machine never measure at the same time); default none
set -uo pipefail
BIN="$1"
RUNS="${LUDO_BENCH_GAME_RUNS:-3}"
SECS="${LUDO_BENCH_GAME_SECONDS:-4}"
NET_THREADS="${LUDO_BENCH_GAME_THREADS:-2}"
CPUS="${LUDO_BENCH_GAME_CPUS:-}"
if [ -z "$CPUS" ] && [ "$(nproc)" -ge 15 ]; then CPUS=10-14; fi

ONE=() THREADED=()
if [ -n "$CPUS" ]; then
  first="${CPUS%-*}" last="${CPUS#*-}"
  if [ "$((last - first))" -lt 4 ]; then
    echo "LUDO_BENCH_GAME_CPUS needs five cores or more, got $CPUS" >&2
    exit 2
  fi
  ONE=(--server-cpus "$first" --load-cpus "$((first + 1))-$last")
  THREADED=(--server-cpus "$first-$((first + 2))" --load-cpus "$((last - 1))-$last" --threads 2)
fi

load() {
  echo "# load average $(cut -d' ' -f1-3 /proc/loadavg)"
  if [ -n "${LUDO_BENCH_LOCK:-}" ]; then
    flock "$LUDO_BENCH_LOCK" "$BIN/game_load" "$@" 2>/dev/null
  else
    "$BIN/game_load" "$@" 2>/dev/null
  fi
}

status=0
for run in $(seq "$RUNS"); do
  echo "## run $run of $RUNS"
  for clients in 400 2000 10000; do
    load --clients "$clients" --seconds "$SECS" "${ONE[@]}" || status=1
  done
  for rate in 1 4; do
    load --clients 10000 --rate "$rate" --seconds "$SECS" "${ONE[@]}" || status=1
    load --clients 10000 --rate "$rate" --seconds "$SECS" --server-threads "$NET_THREADS" "${THREADED[@]}" || status=1
  done
  load --tables --clients 2000 --seconds 10 "${ONE[@]}" || status=1
  load --idle --clients 2000 "${ONE[@]}" || status=1
done
exit $status
