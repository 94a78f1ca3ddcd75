#pragma once

#include <string_view>

// Adds the current player's blocks for both dice, animated, and records won columns. Returns
// at once when the player reaches the third won column.
void StackColumns(int column);

// One new block: three blinks with alternating tones, then it stays, in the colour in force.
void BlinkBlock(int row, int column, std::string_view glyph, int lowTone, int highTone);
