# Sourced by the account server's bench scripts (run.sh, soak.sh): a scratch folder, the processes
# started in it, and their cleanup on exit, whatever way the script ends.
#   . "$ROOT/bench/account/scratch.sh" NAME     makes $work (/tmp/ludo-account-NAME.XXXXXX)
# Then:
#   start_account_server CONF LOG [PIN...]      starts the server (PIN: e.g. taskset -c 2-5), waits for
#                                               its port; sets $server_pid and $server_port
#   stop_account_server                         stops it (SIGTERM) and waits for it
#   start_pg_cluster                            starts a throwaway PostgreSQL cluster; sets $pg_url
#   scratch_track_pid PID                       ends PID too on exit (other servers of a script)
# ROOT must be set (the repository).

work="$(mktemp -d "/tmp/ludo-account-${1:?scratch.sh needs a name}.XXXXXX")"
server_pid=""
server_port=""
pg_dirs=()
other_pids=()

scratch_cleanup() {
  local pid dir
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  for pid in "${other_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  for dir in "${pg_dirs[@]}"; do "$ROOT/tools/pg-cluster.sh" stop "$dir" >/dev/null 2>&1 || true; rm -rf "$dir"; done
  rm -rf "$work"
}
trap scratch_cleanup EXIT

scratch_track_pid() { other_pids+=("$1"); }

# Waits until FILE holds something (a port), for up to 10 s.
scratch_wait_file() {
  local _
  for _ in $(seq 1 500); do [ -s "$1" ] && return 0; sleep 0.02; done
  echo "timed out waiting for $1" >&2
  return 1
}

start_account_server() {
  local conf="$1" log="$2"; shift 2
  rm -f "$work/port"
  "$@" "$BIN/ludo-account-server" --config "$conf" --port-file "$work/port" 2>>"$log" &
  server_pid=$!
  scratch_wait_file "$work/port"
  server_port="$(cat "$work/port")"
}

stop_account_server() {
  [ -n "$server_pid" ] || return 0
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true
  server_pid=""
}

# Not in a command substitution: the cluster's folder must be remembered by this shell.
start_pg_cluster() {
  local dir
  dir="$(mktemp -d "/tmp/ludo-account-pg.XXXXXX")"
  pg_dirs+=("$dir")
  pg_url="$("$ROOT/tools/pg-cluster.sh" start "$dir")"
}
