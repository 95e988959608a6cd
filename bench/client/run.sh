#!/usr/bin/env bash
# The headless client's memory once it has logged in and reached the lobby: the peak resident size of
# a run that starts the client, logs a demo member in against a local account server and stops there.
set -euo pipefail
BIN="${1:?usage: run.sh BIN_DIR}"
DIR="$(mktemp -d /tmp/ludo-bench-client.XXXXXX)"
trap 'kill "${server:-0}" 2>/dev/null || true; rm -rf "$DIR"' EXIT
secret="$(set +o pipefail; LC_ALL=C tr -dc 'A-Z0-9' </dev/urandom 2>/dev/null | head -c 28)"
printf '%s' "$secret" >"$DIR/secret"
"$BIN/ludo-account-admin" --store "sqlite:$DIR/league.db" seed-demo --out "$DIR/credentials.txt" >/dev/null
"$BIN/ludo-account-server" --listen 127.0.0.1:0 --port-file "$DIR/port" --store "sqlite:$DIR/league.db" \
  --secret-file "$DIR/secret" --log-level warn &
server=$!
for _ in $(seq 1 100); do [ -s "$DIR/port" ] && break; sleep 0.05; done
id=$(sed -n 's/^member_id = //p' "$DIR/credentials.txt")
password=$(sed -n 's/^member_password = //p' "$DIR/credentials.txt")
cat >"$DIR/lobby.drive" <<TXT
wait-scene Login 5
type Login/LoginPanel/UserId $id
type Login/LoginPanel/Password $password
click Login/LoginPanel/LoginButton
wait-scene Lobby 10
advance 1
TXT
XDG_CONFIG_HOME="$DIR/config" /usr/bin/time -f '%M' -o "$DIR/rss" "$BIN/ludo-client" --headless \
  --account-url "http://127.0.0.1:$(cat "$DIR/port")" --secret-file "$DIR/secret" --drive "$DIR/lobby.drive" \
  >"$DIR/client.log" 2>&1 || { cat "$DIR/client.log"; exit 1; }
echo "headless client peak memory up to the lobby: $(( $(cat "$DIR/rss") / 1024 )) MiB ($(cat "$DIR/rss") KiB)"
