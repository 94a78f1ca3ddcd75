#include "game/player_setup.h"

#include "game/game_state.h"

// Until the set-up questions exist, the computer plays both sides.
void SetupPlayers() {
  playerName[1] = kComputerName;
  playerName[2] = kComputerName;
}
