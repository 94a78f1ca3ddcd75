#pragma once

// One turn, and its steps in the order it runs them.

// Seeds the dice, drains the keys, announces the player, gets the column and throws. Returns
// whether the match goes on.
bool PlayTurn();

// Redraws the dice panel empty, so the last throw's dice are gone.
void ClearDicePanel();
// The thrower's glyph, beeps (one for player 1, two for player 2) and name on the status row.
void ShowTurnBanner();
// Waits for a person's column, 1 to 6; any other key clicks, Escape asks to abandon.
int ReadHumanChoice();
// Marker, dice, blocks, and the extra throw when a die shows the chosen column.
void PlayThrow(int chosenColumn);
// Clears the status row; shows the winner when there is one. Returns whether the match goes on.
bool EndTurn();
