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
