#include "game/game_state.h"

std::int16_t currentPlayer = 1;
std::int16_t otherPlayer = 2;
std::array<std::array<std::int16_t, kColumnCount + 1>, 3> columnHeight{};
std::array<std::int16_t, 3> columnsWon{};
std::array<std::string, 3> playerName{};
std::array<std::int16_t, 3> dice{};
std::int16_t chosenColumn = 0;

void ResetMatchState() {
  for (auto& heights : columnHeight) heights.fill(0);
  columnsWon.fill(0);
  dice.fill(0);
  chosenColumn = 0;
  currentPlayer = 1;
  otherPlayer = 2;
}

bool ColumnOpen(int column) {
  return columnHeight[1][column] < kFillLimit && columnHeight[2][column] < kFillLimit;
}

bool IsComputer(int player) {
  return playerName[player] == kComputerName;
}

std::string ShownName(int player) {
  return playerName[player].substr(0, kNameWidth);
}
