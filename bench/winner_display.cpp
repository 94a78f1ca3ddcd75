// The winner display of one and the same computer-against-computer match every run: played at
// --speed 100 with the program's sound, it then blinks its 63 won cells until a key is pressed.
// The terminal benchmark measures this waiting state on it, where the game's own dice would
// give other columns, and other costs, each time.

#include <cstdio>

#include "bench/seeded_dice.h"
#include "game/game_state.h"
#include "game/match.h"
#include "screen/console.h"
#include "screen/terminal/terminal_backend.h"
#include "ui/display.h"

int main() {
  if (const auto problem = TerminalBackend::CheckTerminal()) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return 1;
  }
  SeededDice<TerminalBackend> terminal(TerminalBackend::Settings{false, 100});
  AttachBackend(terminal);
  try {
    InitDisplay();
    match.playerName[1] = kComputerName;
    match.playerName[2] = kComputerName;
    PlayMatch();
    CloseConsole();
  } catch (const TerminalSignal&) {
    terminal.Close();
    return 1;
  }
  return 0;
}
