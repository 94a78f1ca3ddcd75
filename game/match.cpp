/*
 * Runs a match from a cleared screen to the display of its winner. PlayMatch resets the state
 * before the board is drawn and narrated, then repeats PlayTurn until it returns false. The end of
 * a turn calls ShowMatchWinner itself before that false comes back, so nothing remains to be done
 * after the loop.
 */
#include "game/match.h"

#include <string>

#include "game/board.h"
#include "game/game_state.h"
#include "game/narration.h"
#include "game/turn.h"
#include "screen/console.h"
#include "ui/prompt_scope.h"

namespace {

// Escape opens the quit dialog whenever the match polls the keys.
constexpr PromptKey kMatchKeys[] = {{Key::Char(kEscape), "Esc", "spel afbreken"}};

}  // namespace

void PlayMatch() {
  SetColor(15, 0);
  ClearScreen();
  ResetMatchState();
  const PromptScope prompt({kMatchKeys});
  DrawBoard();
  NarrateMatchStart();
  while (PlayTurn()) {
  }
}

// ---- The winner ----

namespace {

void BlinkWonStacks() {
  const int player = match.currentPlayer;
  for (int face = 1; face <= kColumnCount; ++face) {
    // Only kWonMark, 21, is above kFillLimit, so columns this player has not won are skipped.
    if (match.columnHeight[player][face] <= kFillLimit) continue;
    for (int row = 1; row <= 21; ++row) {
      // Adding 16 to a foreground colour makes it blink.
      SetColor(PlayerColor(player) + 16, 0);
      MoveCursor(row, StackScreenColumn(player, face));
      PrintText(PlayerGlyph(player));
    }
  }
}

void PlaySiren() {
  for (int round = 0; round < 3; ++round) {
    for (int frequency = 100; frequency <= 1000; frequency += 20) PlayTone(frequency, 0.4);
    for (int frequency = 1000; frequency >= 100; frequency -= 20) PlayTone(frequency, 0.4);
  }
}

void ShowWinnerLine() {
  const std::string name = ShownName(match.currentPlayer);
  MoveCursor(24, 4);
  SetColor(15, 0);
  PrintText("WINNAAR:  ");
  SetColor(PlayerColor(match.currentPlayer), 0);
  PrintText(PlayerGlyph(match.currentPlayer));
  SetColor(15, 0);
  // Name and padding together fill 17 cells: a name of 3 gets 14 blanks. ShownName cuts at 8, so
  // the count cannot drop below 9.
  PrintText("  " + name + "  (Druk op een toets)" + std::string(17 - name.size(), ' '));
}

}  // namespace

void ShowMatchWinner() {
  BlinkWonStacks();
  PlaySiren();
  ShowWinnerLine();
  NarrateWinner();

  // Keys pressed during the siren do not end the display; the next one does, whatever it is.
  const PromptScope prompt({{}, true});
  DiscardKeys();
  WaitForKey();
  SetColor(7, 0);
}
