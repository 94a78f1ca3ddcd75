# Shared by the benchmarks that run the game in tmux; sourced, not run.
# Each run has a tmux server of its own, its socket in the work directory: tmux leaves a socket
# behind when its server ends, and the directory goes with the benchmark.
runs=0
socket=
work=$(mktemp -d)
stop_server() { [ -z "$socket" ] || tmux -S "$socket" kill-server 2>/dev/null || true; }
trap 'stop_server; rm -rf "$work"' EXIT
tmx() { tmux -S "$socket" -f /dev/null "$@"; }
now_ns() { date +%s%N; }
give_up_after() { echo $(($(now_ns) + $1 * 1000000000)); }

# Stops the last run's server; tmx then talks to a new one, started by the next new-session.
new_server() {
  stop_server
  runs=$((runs + 1))
  socket=$work/tmux-$runs
}

# Waits until the pane shows TEXT; the benchmark ends if that takes more than LIMIT seconds
# (default 10).
wait_for_text() {
  local text=$1 limit=${2:-10} give_up
  give_up=$(give_up_after "$limit")
  until tmx capture-pane -p -t 0 | grep -qF -- "$text"; do
    [ "$(now_ns)" -lt "$give_up" ] || { echo "timed out waiting for '$text'" >&2; exit 1; }
    sleep 0.05
  done
}
