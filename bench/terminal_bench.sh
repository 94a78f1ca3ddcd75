#!/usr/bin/env bash
# Measures the terminal front end in tmux, for each terminal type given (default: tmux-256color
# and xterm-256color): CPU used while waiting 10 s at the menu, time from start to the drawn
# menu, bytes sent for the title screen with its menu, and bytes sent per blink frame.
# Usage: bench/terminal_bench.sh [build-dir] [TERM...]
set -euo pipefail

build=${1:-build}
shift || true
terms=("$@")
[ ${#terms[@]} -eq 0 ] && terms=(tmux-256color xterm-256color)
game=$build/torvelik
blink=$build/torvelik_blink_screen
for program in "$game" "$blink"; do
  [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
done

runs=0
socket=
work=$(mktemp -d)
stop_server() { [ -z "$socket" ] || tmux -L "$socket" kill-server 2>/dev/null || true; }
trap 'stop_server; rm -rf "$work"' EXIT
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
now_ns() { date +%s%N; }
ticks_per_second=$(getconf CLK_TCK)

# Starts a program in a fresh 80x25 pane whose output is recorded from the first byte on.
# The pane waits on a tmux channel, so the recording is in place before the program starts.
# Each run has a tmux server of its own.
start() {
  local term=$1 program=$2 log=$3
  stop_server
  runs=$((runs + 1))
  socket=torvelik-bench-$$-$runs
  tmx new-session -d -x 80 -y 25 -e LC_ALL=C.UTF-8 \
    "tmux -L $socket wait-for go; exec env TERM=$term $program"
  tmx pipe-pane -t 0 "cat > $log"
  started=$(now_ns)
  tmx wait-for -S go
}

wait_for_bytes() {
  local text=$1 log=$2 give_up=$(($(now_ns) + 10000000000))
  until grep -q "$text" "$log" 2>/dev/null; do
    [ "$(now_ns)" -lt "$give_up" ] || { echo "timed out waiting for '$text'" >&2; exit 1; }
  done
}

cpu_ticks() {
  local fields
  read -r -a fields < <(sed 's/.*) //' "/proc/$1/stat")
  echo $((fields[11] + fields[12]))  # utime and stime
}

size() { stat -c %s "$1"; }

for term in "${terms[@]}"; do
  log=$work/menu-$term
  start "$term" "$game" "$log"
  wait_for_bytes "Kies een mogelijkheid" "$log"
  menu_ms=$((($(now_ns) - started) / 1000000))
  sleep 1
  title_bytes=$(size "$log")

  pid=$(tmx display-message -p -t 0 '#{pane_pid}')
  before=$(cpu_ticks "$pid")
  sleep 10
  after=$(cpu_ticks "$pid")
  cpu=$(awk -v t=$((after - before)) -v hz="$ticks_per_second" 'BEGIN { printf "%.2f", 100 * t / hz / 10 }')

  log=$work/blink-$term
  start "$term" "$blink" "$log"
  wait_for_bytes "TorvelikSoft" "$log"
  sleep 1
  first=$(size "$log")
  sleep 5
  last=$(size "$log")
  # The blinking cells change every 16/70 s: 21.875 frames in 5 s.
  per_frame=$(awk -v b=$((last - first)) 'BEGIN { printf "%.0f", b / (5 * 70 / 16) }')

  echo "TERM=$term"
  echo "  CPU at the menu over 10 s:     ${cpu}% of one core"
  echo "  start to drawn menu:           ${menu_ms} ms"
  echo "  bytes for title screen + menu: ${title_bytes}"
  echo "  bytes per blink frame:         ${per_frame} (22 blinking cells)"
done
