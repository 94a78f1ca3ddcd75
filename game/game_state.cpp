/*
 * Holds the one match that the game routines share; a reset builds the fresh state around the
 * names before overwriting it.
 */
#include "game/game_state.h"

MatchState match;

void ResetMatchState() {
  match = MatchState{.playerName = match.playerName};
}

bool ColumnOpen(int column) {
  return match.columnHeight[1][column] < kFillLimit && match.columnHeight[2][column] < kFillLimit;
}

bool IsComputer(int player) {
  return match.playerName[player] == kComputerName;
}

std::string ShownName(int player) {
  return match.playerName[player].substr(0, kNameWidth);
}
