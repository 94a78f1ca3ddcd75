#!/usr/bin/env bash
# Measures the terminal front end in tmux, for each terminal type given (default: tmux-256color
# and xterm-256color):
# - CPU and wake-ups per second in every state in which the game waits for the player: the menu,
#   an instructions page, the set-up question, the name field, the column prompt, the quit
#   dialog, and the winner display (63 blinking cells) of a random match and of one fixed match
#   (torvelik_winner_display, the same cells every run), next to a program that only wakes up
#   at the blink rate;
# - time from start to the drawn menu, bytes for the title screen with its menu, bytes for one
#   typed letter of a name, bytes per blink frame (22 blinking cells), and with strace the
#   system calls, writes and bytes per blink frame of the fixed match's winner display;
# - once, for the first terminal type: a computer-against-computer match at --speed 10 and
#   --speed 100, in game ticks against the headless machine and in wall time against its ticks.
# Usage: bench/terminal_bench.sh [build-dir] [TERM...]
# SECONDS_PER_STATE (default 10) sets how long each waiting state is measured.
set -euo pipefail

build=${1:-build}
shift || true
terms=("$@")
[ ${#terms[@]} -eq 0 ] && terms=(tmux-256color xterm-256color)
seconds=${SECONDS_PER_STATE:-10}
game=$build/torvelik
blink=$build/torvelik_blink_screen
match=$build/torvelik_terminal_match
winner=$build/torvelik_winner_display
floor=$build/torvelik_wake_floor
for program in "$game" "$blink" "$match" "$winner" "$floor"; do
  [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
done
command -v strace >/dev/null || { echo "strace is needed to count writes" >&2; exit 1; }

source "$(dirname "$0")/tmux_bench.sh"
# Blinking cells change 70/16 times a second.
frames_per_second=4.375

# Starts a command in a fresh 80x25 pane whose output is recorded from the first byte on.
# The pane waits on a tmux channel, so the recording is in place before the command starts.
# Each run has a tmux server of its own. The pane says its background is dark, as rxvt and
# Konsole do, so that the game may use the terminal's own colours for light grey on black.
start() {
  local term=$1 command=$2 log=$3
  new_server
  tmx new-session -d -x 80 -y 25 -e LC_ALL=C.UTF-8 -e 'COLORFGBG=15;0' \
    "tmux -S $socket wait-for go; exec env TERM=$term $command"
  tmx pipe-pane -t 0 "cat > $log"
  started=$(now_ns)
  tmx wait-for -S go
  pid=$(tmx display-message -p -t 0 '#{pane_pid}')
}

# From the menu: the computer plays both sides, until the winner is shown.
computer_match_to_winner() {
  wait_for_screen "Kies een mogelijkheid"
  keys 1
  wait_for_screen "COMPUTER? (J/N)"
  keys J
  wait_for_screen "Speler 2"
  keys J
  wait_for_screen "WINNAAR" 60
}

wait_for_bytes() {
  local text=$1 log=$2 give_up
  give_up=$(give_up_after 10)
  until grep -q "$text" "$log" 2>/dev/null; do
    [ "$(now_ns)" -lt "$give_up" ] || { echo "timed out waiting for '$text'" >&2; exit 1; }
    sleep 0.005
  done
}

# Waits until the pane shows the text, then a moment longer for the frame to settle.
wait_for_screen() {
  wait_for_text "$@"
  sleep 0.5
}

keys() { tmx send-keys -t 0 "$@"; }

# Nanoseconds on a CPU and context switches (each a wake-up or a preemption), all threads.
cpu_ns() {
  local total=0 run rest
  for stat in /proc/"$pid"/task/*/schedstat; do
    read -r run rest <"$stat" && total=$((total + run))
  done
  echo "$total"
}
# Times a thread went to sleep and woke up again; preemptions on a busy machine do not count.
wakeups() {
  awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }' /proc/"$pid"/task/*/status
}

# Prints the CPU use and wake-ups per second of the waiting program over $seconds.
measure() {
  local state=$1 cpu0 sw0 cpu1 sw1
  cpu0=$(cpu_ns)
  sw0=$(wakeups)
  sleep "$seconds"
  cpu1=$(cpu_ns)
  sw1=$(wakeups)
  awk -v state="$state" -v ns=$((cpu1 - cpu0)) -v sw=$((sw1 - sw0)) -v s="$seconds" 'BEGIN {
    printf "  %-28s CPU %.3f%% of one core, %.1f wake-ups per second\n", state ":", 100 * ns / (s * 1e9), sw / s }'
}

size() { stat -c %s "$1"; }

bytes_per_frame() {
  local log=$1 first last
  first=$(size "$log")
  sleep 5
  last=$(size "$log")
  awk -v b=$((last - first)) -v f="$frames_per_second" 'BEGIN { printf "%.0f", b / (5 * f) }'
}

# System calls, writes and bytes per frame from an strace log with times (-tt): writes to the
# terminal less than 50 ms apart belong to one frame.
frames_in_trace() {
  awk '{ calls++ }
    $3 ~ /^write\(1,/ {
      split($2, hms, ":"); t = hms[1] * 3600 + hms[2] * 60 + hms[3]
      if (frames == 0 || t - last > 0.05) frames++
      last = t; writes++; bytes += $NF
    }
    END { if (frames) printf "%.1f system calls, %.1f writes, %.0f bytes", calls / frames, writes / frames, bytes / frames }'
}

for term in "${terms[@]}"; do
  echo "TERM=$term"

  log=$work/menu-$term
  start "$term" "$game" "$log"
  wait_for_bytes "Kies een mogelijkheid" "$log"
  menu_ms=$((($(now_ns) - started) / 1000000))
  sleep 1
  title_bytes=$(size "$log")
  measure "menu"
  keys 2
  wait_for_screen "DEELNEMERS"
  measure "instructions page"
  keys Escape
  wait_for_screen "Kies een mogelijkheid"
  keys 1
  wait_for_screen "COMPUTER? (J/N)"
  measure "set-up question"
  keys N
  wait_for_screen "Wat is Uw naam?"
  measure "name field (cursor shown)"
  before=$(size "$log")
  keys A
  wait_for_screen "naam? A"
  letter_bytes=$(($(size "$log") - before))
  keys Enter
  wait_for_screen "Speler 2"
  keys J
  wait_for_screen "Maak Uw keuze (1-6)"
  measure "column prompt"
  keys Escape
  wait_for_screen "Spel afbreken? (J/N)"
  measure "quit dialog"

  log=$work/winner-$term
  start "$term" "$game --speed 100" "$log"
  computer_match_to_winner
  measure "winner display (63 blink)"

  log=$work/fixed-winner-$term
  start "$term" "$winner" "$log"
  wait_for_screen "WINNAAR" 60
  measure "same, fixed match"

  log=$work/traced-$term
  trace=$work/strace-$term
  start "$term" "strace -f -tt -o $trace $winner" "$log"
  wait_for_screen "WINNAAR" 60
  sleep 1
  first=$(wc -l <"$trace")
  sleep 5
  last=$(wc -l <"$trace")
  traced=$(tail -n +"$((first + 1))" "$trace" | head -n "$((last - first))" | frames_in_trace)

  log=$work/blink-$term
  start "$term" "$blink" "$log"
  wait_for_bytes "TorvelikSoft" "$log"
  sleep 1
  blink_frame=$(bytes_per_frame "$log")

  echo "  start to drawn menu:           ${menu_ms} ms"
  echo "  bytes for title screen + menu: ${title_bytes}"
  echo "  bytes for one typed letter:    ${letter_bytes}"
  echo "  bytes per blink frame:         ${blink_frame} (22 blinking cells)"
  echo "  per winner display frame:      ${traced} (strace, fixed match)"
done

"$floor" &
pid=$!
echo "A program that only wakes up at the blink rate"
measure "bare timed wait"
kill "$pid"
wait "$pid" 2>/dev/null || true

echo "Computer against computer, TERM=${terms[0]}"
for speed in 10 100; do
  report=$work/match-$speed
  start "${terms[0]}" "$match $speed $report" "$work/match-log-$speed"
  give_up=$(give_up_after 300)
  until [ -s "$report" ]; do
    [ "$(now_ns)" -lt "$give_up" ] || { echo "timed out waiting for the match" >&2; exit 1; }
    sleep 0.5
  done
  awk -v speed="$speed" '
    { v[$1 " " $2] = $3 }
    END { printf "  --speed %-3s %s ticks (headless %s, lost %s), %.2f s for %.2f s of ticks: %+.2f%%\n",
          speed, v["terminal ticks"], v["headless ticks"], v["ticks lost"], v["wall seconds"],
          v["due seconds"], v["slow percent"] }' "$report"
done
