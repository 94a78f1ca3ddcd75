#include "game/match.h"

#include <utility>

#include "game/board.h"
#include "game/computer_player.h"
#include "game/game_state.h"
#include "game/key_drain.h"
#include "game/match_winner.h"
#include "game/turn.h"
#include "screen/console.h"
#include "ui/blanks.h"

namespace {

void SetUpMatch() {
  SetColor(15, 0);
  ClearScreen();
  for (auto& heights : columnHeight) heights.fill(0);
  columnsWon.fill(0);
  DrawBoard();
  currentPlayer = 1;
  otherPlayer = 2;
}

// One turn, from the seeding to its end. Returns whether the match goes on.
bool PlayTurn() {
  // Seeded every turn, so the dice follow the moment each throw is made.
  Randomize(TimerSeconds());
  DrainKeys();
  ClearDicePanel();
  Delay(0.1);
  ShowTurnBanner();
  if (IsComputer(currentPlayer)) {
    chosenColumn = static_cast<std::int16_t>(ChooseComputerColumn());
    AnnounceComputerChoice(chosenColumn);
  } else {
    chosenColumn = static_cast<std::int16_t>(ReadHumanChoice());
  }
  PlayThrow(chosenColumn);
  return EndTurn();
}

}  // namespace

bool EndTurn() {
  Delay(0.2);
  SetColor(15, 0);
  MoveCursor(24, 4);
  PrintText(Blanks(51));
  Delay(0.2);
  // After an extra throw the current player is the thrower's opponent, who has not won.
  if (columnsWon[currentPlayer] >= kColumnsToWin) {
    ShowMatchWinner();
    return false;
  }
  std::swap(currentPlayer, otherPlayer);
  return true;
}

void PlayMatch() {
  SetUpMatch();
  while (PlayTurn()) {
  }
}
