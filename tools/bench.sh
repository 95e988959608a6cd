#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs in build/bin (bench_*) and the load tools of
# bench/<subject>/run.sh, which get the bin folder as their first argument. Everything printed also
# goes to build/bench-results/<UTC time>.txt, headed by the machine and its load, so figures can be
# compared between runs.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="$ROOT/build/bin"
OUT_DIR="$ROOT/build/bench-results"
mkdir -p "$OUT_DIR"
OUT="$OUT_DIR/$(date -u +%Y-%m-%dT%H%M%SZ).txt"

run_all() {
  local status=0
  echo "# $(date -u '+%Y-%m-%d %H:%M:%S UTC'), $(nproc) cores, commit $(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)"
  echo "# load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
  for b in "$BIN"/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_min_time=0.5 || status=1
  done
  for r in "$ROOT"/bench/*/run.sh; do
    [ -f "$r" ] || continue
    echo "== ${r#"$ROOT"/}"
    bash "$r" "$BIN" || status=1
  done
  echo "# load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
  return $status
}

run_all 2>&1 | tee "$OUT"
status=${PIPESTATUS[0]}
echo "figures written to ${OUT#"$ROOT"/}"
exit "$status"
