#!/usr/bin/env bash
# Account server soak: for SECONDS (60) on each store, with the default settings (argon2id at 64 MiB,
# the default worker pools and limits), many clients at once: members registering, wrong-password
# logins, help-desk tickets and dashboard reads, and a probe timing /health (bench/account/soak.cpp).
# Then the store is read back with the admin tool: every acknowledged registration and ticket must be
# in it. Exits 1 when something acknowledged is missing.
#   bench/account/soak.sh BIN_DIR [SECONDS]
# The clients arrive through "X-Forwarded-For" from addresses of their own (trusted_proxies =
# 127.0.0.1), as members behind a TLS proxy would; the per-member ticket limit is raised so that the
# ticket writers keep writing.
set -euo pipefail
BIN="${1:?usage: bench/account/soak.sh BIN_DIR [SECONDS]}"
BIN="$(cd "$BIN" && pwd)"
SECONDS_EACH="${2:-60}"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SECRET="SOAKSECRET0123456789ABCDEFGH"

. "$ROOT/bench/account/scratch.sh" soak
printf '%s' "$SECRET" >"$work/secret"
status=0

soak_store() {
  local name="$1" store="$2"
  local conf="$work/$name.conf"
  cat >"$conf" <<CONF
store = $store
api_secret_file = $work/secret
listen = 127.0.0.1:0
log_level = warn
trusted_proxies = 127.0.0.1
ticket_max_per_member = 1000000
CONF
  "$BIN/ludo-account-admin" --config "$conf" seed-demo --out "$work/$name.creds" >/dev/null
  local root member
  root="$(awk -F' = ' '$1 == "root_id" {print $2}' "$work/$name.creds")"
  member="$(awk -F' = ' '$1 == "member_id" {print $2}' "$work/$name.creds")"
  awk -F' = ' '$1 == "member_password" {print $2}' "$work/$name.creds" >"$work/$name.pw"
  start_account_server "$conf" "$work/$name.server.log"
  echo "== $name"
  "$BIN/account_soak" --port "$server_port" --secret-file "$work/secret" --sponsor "$root" --member "$member" \
    --password-file "$work/$name.pw" --pid "$server_pid" --seconds "$SECONDS_EACH" \
    --acked-members "$work/$name.members" --acked-tickets "$work/$name.tickets"
  stop_account_server
  "$BIN/ludo-account-admin" --config "$conf" list members | cut -f2 | sort >"$work/$name.members.stored"
  "$BIN/ludo-account-admin" --config "$conf" list tickets | cut -f1 | sort >"$work/$name.tickets.stored"
  local lost_members lost_tickets
  lost_members="$(sort "$work/$name.members" | comm -23 - "$work/$name.members.stored" | wc -l)"
  lost_tickets="$(sort "$work/$name.tickets" | comm -23 - "$work/$name.tickets.stored" | wc -l)"
  echo "lost after the run: $lost_members registrations, $lost_tickets tickets"
  [ "$lost_members" -eq 0 ] && [ "$lost_tickets" -eq 0 ] || status=1
}

soak_store sqlite "sqlite:$work/soak.sqlite3"
start_pg_cluster
soak_store postgresql "$pg_url"
exit $status
