#!/usr/bin/env bash
# Measures the terminal front end's key input:
# - Escape -> quit dialog on screen, at the column prompt of a match (torvelik_escape_bench, on a
#   pseudo-terminal of its own), with the default escape delay and with ESCDELAY=25;
# - a paste of 1 MB in tmux: the time until the game answers a key again, at the menu (where
#   every key of the full 15-key buffer is answered with a click of 2 clock ticks once 32 clicks
#   wait) and in the name field (where extra keys are ignored without a sound).
# Usage: bench/input_bench.sh [build-dir] [game-binary]   (the game defaults to the build's)
set -euo pipefail

build=${1:-build}
game=${2:-$build/torvelik}
escape_bench=$build/bench/torvelik_escape_bench
for program in "$game" "$escape_bench"; do
  [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 1; }
done

echo "default escape delay: $("$escape_bench" "$game" 60)"
echo "ESCDELAY=25:          $("$escape_bench" "$game" 60 ESCDELAY=25)"

source "$(dirname "$0")/tmux_bench.sh"
head -c 1000000 /dev/zero | tr '\0' 'x' > "$work/paste"

# Pastes 1 MB, then presses `key` every 20 ms until `answer` shows; milliseconds from the paste.
paste_then() {
  local key=$1 answer=$2 start give_up
  tmx load-buffer -b big "$work/paste"
  start=$(now_ns)
  give_up=$(give_up_after 300)
  tmx paste-buffer -b big -t 0
  until tmx capture-pane -p -t 0 | grep -q "$answer"; do
    [ "$(now_ns)" -lt "$give_up" ] || { echo "no answer after 300 s" >&2; exit 1; }
    tmx send-keys -t 0 "$key"
    sleep 0.02
  done
  echo $((($(now_ns) - start) / 1000000))
}

start_game() {
  new_server
  tmx new-session -d -x 80 -y 25 -e LC_ALL=C.UTF-8 "env TERM=tmux-256color $game"
  wait_for_text "Kies een mogelijkheid"
  sleep 0.5
}

start_game
echo "1 MB paste at the menu, then 2:           instructions after $(paste_then 2 DEELNEMERS) ms"

start_game
tmx send-keys -t 0 1
wait_for_text "COMPUTER?"
tmx send-keys -t 0 n
wait_for_text "Wat is Uw naam?"
sleep 0.3
echo "1 MB paste in the name field, then Enter: accepted after $(paste_then Enter 'Speler 2') ms"
