#include "game/computer_player.h"

#include <cmath>
#include <string>

#include "game/game_state.h"
#include "screen/console.h"
#include "ui/blanks.h"

namespace {

int Own(int column) {
  return match.columnHeight[match.currentPlayer][column];
}

int Opp(int column) {
  return match.columnHeight[match.otherPlayer][column];
}

int RandomColumn() {
  return 1 + static_cast<int>(std::floor(6 * Random()));
}

// With two columns won, go for the tallest own stack of 15 to 18 that is still in play.
int CloseInOnMatch() {
  int choice = 0;
  for (int target = 15; target <= 18; ++target) {
    for (int column = 1; column <= kColumnCount; ++column) {
      if (Own(column) == target && Opp(column) < kFillLimit) {
        choice = column;
        break;
      }
    }
  }
  return choice;
}

// Random columns, ever less demanding about height, but only where the race is close.
int ProbeCloseRace() {
  for (int threshold = 18; threshold >= -2; --threshold) {
    const int column = RandomColumn();
    const int lead = Own(column) - Opp(column);
    if (lead >= -3 && lead <= 3 && ColumnOpen(column) && Own(column) >= threshold &&
        Own(column) <= 18)
      return column;
  }
  return 0;
}

int AnyOpenColumn() {
  int column = RandomColumn();
  while (!ColumnOpen(column)) column = RandomColumn();
  return column;
}

}  // namespace

int ChooseComputerColumn() {
  int choice = 0;
  if (match.columnsWon[match.currentPlayer] == kColumnsToWin - 1) choice = CloseInOnMatch();
  if (choice == 0) choice = ProbeCloseRace();
  if (choice == 0) choice = AnyOpenColumn();
  return choice;
}

void AnnounceComputerChoice(int column) {
  Delay(0.1);
  SetColor(15, 0);
  MoveCursor(24, 18);
  PrintText(" Ik kies " + std::to_string(column));
  PrintText(Blanks(26));
  Delay(1);
}
