# Shared by the benchmarks that run the game in tmux; sourced, not run.
# Each run has a tmux server of its own, on a socket that is removed with the server.
runs=0
socket=
work=$(mktemp -d)
stop_server() {
  [ -z "$socket" ] && return
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
}
trap 'stop_server; rm -rf "$work"' EXIT
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
now_ns() { date +%s%N; }
