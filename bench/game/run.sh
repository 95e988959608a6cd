#!/usr/bin/env bash
# The game server's load figures: the echo loop against a bare Beast echo server, then whole Ludo
# tables of four headless members. $1 is the folder of the built programs.
set -uo pipefail
BIN="$1"
status=0
"$BIN/game_load" --clients 2000 --seconds 5 || status=1
"$BIN/game_load" --tables --clients 2000 --seconds 10 || status=1
exit $status
