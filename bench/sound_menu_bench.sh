#!/usr/bin/env bash
# The real program's sound thread at the menu, on ALSA's null device: its CPU while the stream
# still runs after a click, and once the stream has paused. CPU comes from the thread's scheduler
# statistics (nanoseconds on a processor).
# Usage: bench/sound_menu_bench.sh [build-dir]
set -euo pipefail

build=${1:-build}
game=$build/torvelik
[ -x "$game" ] || { echo "missing $game: build first" >&2; exit 1; }
source "$(dirname "$0")/tmux_bench.sh"
new_server

tmx new-session -d -x 80 -y 25 -e LC_ALL=C.UTF-8 \
  "exec env TERM=tmux-256color $game --audio-device null"
pid=$(tmx display -p '#{pane_pid}')
wait_for_text "Kies een mogelijkheid"

thread=
for task in /proc/"$pid"/task/*; do
  [ "$(cat "$task/comm")" = torvelik-sound ] && thread=$task
done
[ -n "$thread" ] || { echo "no sound thread in process $pid" >&2; exit 1; }
running_ns() { cut -d' ' -f1 "$thread/schedstat"; }

# Share of one core over a span of seconds.
measure() {
  local before after
  before=$(running_ns)
  sleep "$1"
  after=$(running_ns)
  awk -v used=$((after - before)) -v span="$1" 'BEGIN { printf "%.4f", used / (span * 1e7) }'
}

tmx send-keys x
echo "sound thread CPU in the 2 s after a click at the menu (stream running): $(measure 2) % of a core"
sleep 2
echo "sound thread CPU waiting 10 s at the menu (stream paused): $(measure 10) % of a core"
tmx send-keys 9
