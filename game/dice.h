#pragma once

// Throws both dice into `dice` and shows them in the dice panel; Escape right after may
// abandon the match.
void RollDice();
