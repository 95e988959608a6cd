#!/usr/bin/env bash
# Runs the whole league on loopback: the account server on a seeded SQLite demo league, the game
# server with its two zones, and the client in a window pointed at them. Credentials and the API
# secret are generated on the first run and kept in state/ (git-ignored).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="$ROOT/build/bin"
STATE="${LUDO_STATE_DIR:-$ROOT/state}"
ACCOUNT_PORT="${LUDO_DEMO_ACCOUNT_PORT:-8080}"
GAME_PORT="${LUDO_DEMO_GAME_PORT:-9933}"
mkdir -p "$STATE"
chmod 700 "$STATE"

# The API secret: 28 digits and capital letters, made once.
if [ ! -s "$STATE/api_secret" ]; then
  secret="$(set +o pipefail; LC_ALL=C tr -dc 'A-Z0-9' </dev/urandom 2>/dev/null | head -c 28)"
  (umask 077; printf '%s' "$secret" >"$STATE/api_secret")
  unset secret
fi

# The match-ticket and table-report secrets the two servers share: 64 hex digits each, made once.
for name in ticket_secret report_secret; do
  if [ ! -s "$STATE/$name" ]; then
    (umask 077; od -An -N32 -tx1 /dev/urandom | tr -d ' \n' >"$STATE/$name")
  fi
done
export LUDO_ACCOUNT_TICKET_SECRET_FILE="$STATE/ticket_secret" LUDO_ACCOUNT_REPORT_SECRET_FILE="$STATE/report_secret"
export LUDO_GAME_TICKET_SECRET_FILE="$STATE/ticket_secret" LUDO_GAME_REPORT_SECRET_FILE="$STATE/report_secret"
export LUDO_GAME_ACCOUNT_BASE_URL="http://127.0.0.1:$ACCOUNT_PORT"
# The game server's table records (ludo-game-admin tables / replay, ludo-verify read them here).
export LUDO_GAME_RECORD_DIR="$STATE/records"

STORE="sqlite:$STATE/league.db"
"$BIN/ludo-account-admin" --store "$STORE" seed-demo --out "$STATE/credentials.txt" >/dev/null

# Demo members who play online tables by themselves (ludo-client headless, paced like a person), so a
# newcomer's Play Online is seated at once: one waits at a two-seat table, three at a four-seat
# table, all in the first plan's pool (the demo member's). Made once, active, with one generated
# password; LUDO_DEMO_BOTS=0 starts none.
DEMO_BOTS="${LUDO_DEMO_BOTS:-4}"
if [ "$DEMO_BOTS" -gt 0 ] && [ ! -s "$STATE/demo-bots.txt" ]; then
  if [ ! -s "$STATE/demo_bot_password" ]; then
    (set +o pipefail; umask 077; LC_ALL=C tr -dc 'a-zA-Z0-9' </dev/urandom 2>/dev/null | head -c 20 >"$STATE/demo_bot_password")
  fi
  : >"$STATE/demo-bots.txt.new"
  for i in 1 2 3 4; do
    id="$("$BIN/ludo-account-admin" --store "$STORE" create-root --name "Demo Bot $i" \
      --password-file "$STATE/demo_bot_password" | tail -n 1)"
    "$BIN/ludo-account-admin" --store "$STORE" transfer-pins --to "$id" --plan 1 --count 1 \
      --remark "Demo table member" >/dev/null
    "$BIN/ludo-account-admin" --store "$STORE" activate --member "$id" >/dev/null
    echo "$id" >>"$STATE/demo-bots.txt.new"
  done
  mv "$STATE/demo-bots.txt.new" "$STATE/demo-bots.txt"
fi
# The demo's tables wait ten minutes for a newcomer before handing their members to computer seats.
export LUDO_GAME_ZONE_LUDOGAME_PLAYCOM_AFTER_SECONDS="${LUDO_GAME_ZONE_LUDOGAME_PLAYCOM_AFTER_SECONDS:-600}"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM

# The dashboard's referral link leads to the server's own registration page.
LUDO_ACCOUNT_REFERRAL_URL_PREFIX="http://127.0.0.1:$ACCOUNT_PORT/join?sponsor=" \
"$BIN/ludo-account-server" --listen "127.0.0.1:$ACCOUNT_PORT" --store "$STORE" \
  --secret-file "$STATE/api_secret" >"$STATE/account-server.log" 2>&1 &
pids+=($!)
"$BIN/ludo-game-server" --config "$ROOT/apps/game_server/game_server.conf" --listen "127.0.0.1:$GAME_PORT" \
  >"$STATE/game-server.log" 2>&1 &
pids+=($!)

# Wait until both accept connections; a server that stopped shows its log.
up=0
for _ in $(seq 1 100); do
  for i in 0 1; do
    if ! kill -0 "${pids[$i]}" 2>/dev/null; then
      log=$([ "$i" = 0 ] && echo account-server || echo game-server)
      echo "the $log stopped at start:" >&2
      cat "$STATE/$log.log" >&2
      exit 1
    fi
  done
  if (exec 3<>"/dev/tcp/127.0.0.1/$ACCOUNT_PORT") 2>/dev/null && (exec 3<>"/dev/tcp/127.0.0.1/$GAME_PORT") 2>/dev/null; then
    up=1
    break
  fi
  sleep 0.1
done
[ "$up" = 1 ] || { echo "the servers did not come up; see $STATE/*.log" >&2; exit 1; }

cat <<TXT

  Ludo League demo
  ----------------
  account server  http://127.0.0.1:$ACCOUNT_PORT   (log: $STATE/account-server.log)
  web pages       http://127.0.0.1:$ACCOUNT_PORT/join?sponsor=<id>   http://127.0.0.1:$ACCOUNT_PORT/activate
  game server     ws://127.0.0.1:$GAME_PORT        (log: $STATE/game-server.log)
  demo members (also in $STATE/credentials.txt):
TXT
sed 's/^/    /' "$STATE/credentials.txt"
echo

# The demo members' script: log in once, then press whatever a player at an online table may press,
# over and over (Play Online, the table size, Play, the dice, the movable tokens, the result's menu).
# A member whose client ends (its session expired, a step failed) is started again. Each has its own
# settings and data folders, as on a phone of its own (the data folder keeps a running table's
# session, so members sharing one would take each other's tables up).
start_demo_member() {
  local id="$1" size="$2" tag="$3"
  local drive="$STATE/$tag.drive"
  {
    echo "wait-scene Login 10"
    echo "type Login/LoginPanel/UserId $id"
    echo "type Login/LoginPanel/Password $(cat "$STATE/demo_bot_password")"
    echo "click Login/LoginPanel/LoginButton"
    echo "wait-scene Lobby 20"
    echo "repeat 100000000"
    echo "try-click Lobby/PlayOnlineButton"
    echo "try-click TableSetup/Panel/Sizes/${size}Button"
    echo "try-click TableSetup/Panel/SaveButton"
    for scene in Multiplayer MultiplayerBot; do
      echo "try-click $scene/Seats/*/Panel/Dice"
      echo "try-click $scene/Board/Squares/*/*"
      echo "try-click $scene/Board/Bases/*/*/*"
      echo "try-click $scene/Board/Bases/*/*"
    done
    echo "try-click Multiplayer/ResultPopup/Panel/MenuButton"
    echo "advance 0.5"
    echo "end"
  } >"$drive"
  chmod 600 "$drive"
  (
    child=""
    trap '[ -n "$child" ] && kill "$child" 2>/dev/null; exit 0' TERM INT
    while true; do
      XDG_CONFIG_HOME="$STATE/$tag-config" XDG_DATA_HOME="$STATE/$tag-data" "$BIN/ludo-client" --headless --realtime --drive "$drive" \
        --account-url "http://127.0.0.1:$ACCOUNT_PORT" --demo-account-url "http://127.0.0.1:$ACCOUNT_PORT" \
        --secret-file "$STATE/api_secret" --game-host 127.0.0.1 --game-port "$GAME_PORT" >>"$STATE/$tag.log" 2>&1 &
      child=$!
      wait "$child" || true
      child=""
      sleep 2
    done
  ) &
  pids+=($!)
}
if [ "$DEMO_BOTS" -gt 0 ] && [ -s "$STATE/demo-bots.txt" ]; then
  n=0
  while read -r id && [ "$n" -lt "$DEMO_BOTS" ]; do
    n=$((n + 1))
    start_demo_member "$id" "$([ "$n" = 1 ] && echo Two || echo Four)" "demo-member-$n"
  done <"$STATE/demo-bots.txt"
  echo "  $n demo members are waiting at online tables in the demo member's pool (logs: $STATE/demo-member-*.log):"
  echo "    Play Online with 2 players seats you with one of them, with 4 players with three of them."
  echo
fi

# The activation screen's payment button opens the server's own activation page.
LUDO_CLIENT_ACTIVATION_PAYMENT_URL="${LUDO_CLIENT_ACTIVATION_PAYMENT_URL:-http://127.0.0.1:$ACCOUNT_PORT/activate}" \
"$BIN/ludo-client" --account-url "http://127.0.0.1:$ACCOUNT_PORT" --demo-account-url "http://127.0.0.1:$ACCOUNT_PORT" \
  --secret-file "$STATE/api_secret" --game-host 127.0.0.1 --game-port "$GAME_PORT" "$@"
