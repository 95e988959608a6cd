#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs in build/bin (bench_*) and the load tools of
# bench/<subject>/run.sh, which get the bin folder as their first argument.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="$ROOT/build/bin"
status=0
for b in "$BIN"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.5 || status=1
done
for r in "$ROOT"/bench/*/run.sh; do
  [ -f "$r" ] || continue
  echo "== ${r#$ROOT/}"
  bash "$r" "$BIN" || status=1
done
exit $status
