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

STORE="sqlite:$STATE/league.db"
"$BIN/ludo-account-admin" --store "$STORE" seed-demo --out "$STATE/credentials.txt" >/dev/null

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

# The activation screen's payment button opens the server's own activation page.
LUDO_CLIENT_ACTIVATION_PAYMENT_URL="${LUDO_CLIENT_ACTIVATION_PAYMENT_URL:-http://127.0.0.1:$ACCOUNT_PORT/activate}" \
"$BIN/ludo-client" --account-url "http://127.0.0.1:$ACCOUNT_PORT" --demo-account-url "http://127.0.0.1:$ACCOUNT_PORT" \
  --secret-file "$STATE/api_secret" --game-host 127.0.0.1 --game-port "$GAME_PORT" "$@"
