/*
 * Plays a throw for a column already chosen: marks it, rolls, stacks, wipes the marker and grants
 * another throw on a hit. RollDice must precede StackColumns, which works from the faces it
 * stored.
 */
#include <utility>

#include "game/board.h"
#include "game/dice.h"
#include "game/game_state.h"
#include "game/stacking.h"
#include "game/turn.h"
#include "screen/console.h"
#include "ui/blanks.h"

namespace {

void GrantExtraThrow() {
  for (int frequency = 200; frequency <= 400; frequency += 50) PlayTone(frequency, 2);
  SetColor(15, 0);
  MoveCursor(24, 18);
  PrintText(" Nog een keer gooien!!!             ");
  Delay(1);
  // The exchange at the end of the turn swaps them back: the same player throws again.
  std::swap(currentPlayer, otherPlayer);
}

}  // namespace

void PlayThrow(int chosenColumn) {
  SetColor(7, 0);
  MoveCursor(24, 18);
  PrintText(Blanks(36));

  SetColor(31, 0);
  MoveCursor(22, FaceScreenColumn(chosenColumn));
  PrintText("*");
  Delay(0.3);

  RollDice();
  StackColumns(chosenColumn);
  Delay(0.2);

  SetColor(7, 0);
  MoveCursor(22, 1);
  PrintText(Blanks(55));

  const bool hit = chosenColumn == dice[1] || chosenColumn == dice[2];
  // A player with the third column won gets no extra throw, so no exchange takes place and the
  // winner stays the current player.
  if (hit && columnsWon[currentPlayer] < kColumnsToWin) GrantExtraThrow();
}
