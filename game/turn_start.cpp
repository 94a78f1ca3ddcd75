/*
 * Prepares the screen for a turn: an empty dice panel, then the player's glyph, beeps and name on
 * the status row.
 */
#include <string>

#include "game/board.h"
#include "game/game_state.h"
#include "game/turn.h"
#include "screen/console.h"
#include "screen/cp437.h"

void ClearDicePanel() {
  SetColor(15, 0);
  MoveCursor(11, 58);
  PrintText("╔═══════════════════╗"_cp437);
  for (int row = 12; row <= 24; ++row) {
    MoveCursor(row, 58);
    PrintText("║                   ║"_cp437);
  }
  MoveCursor(25, 58);
  PrintText("╚═══════════════════╝"_cp437);
}

void ShowTurnBanner() {
  MoveCursor(24, 4);
  SetColor(PlayerColor(currentPlayer), 0);
  PrintText(PlayerGlyph(currentPlayer));
  PlayTone(400, 0.4);
  if (currentPlayer == 2) {
    PlayTone(kSilentFrequency, 1.2);
    PlayTone(400, 0.4);
  }
  // Name and dots take 11 columns, so the message after them always starts in column 18.
  const std::string& name = playerName[currentPlayer];
  SetColor(7, 0);
  PrintText("  ");
  PrintText(name);
  // A name of 8 gets 3 dots. The length is unsigned, so the name must not exceed 11 characters.
  PrintText(std::string(11 - name.size(), '.'));
}
