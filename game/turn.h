#pragma once

// One turn, and its steps in the order it runs them.

// Seeds the dice, drains the keys, announces the player, gets the column and throws. Returns
// whether the match goes on.
bool PlayTurn();

// Marker, dice, blocks, and the extra throw when a die shows the chosen column.
void PlayThrow(int column);
// Clears the status row; shows the winner when there is one. Returns whether the match goes on.
bool EndTurn();
