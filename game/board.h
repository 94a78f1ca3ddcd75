#pragma once

#include <string_view>

// Where things stand on the match screen, and how each player's blocks look.

// The column of face d's digit in the label row, and of the chosen-column marker.
constexpr int FaceScreenColumn(int face) {
  return 8 * face;
}

// Player 1 stacks left of the digit, player 2 right of it.
constexpr int StackScreenColumn(int player, int face) {
  return player == 1 ? 8 * face - 1 : 8 * face + 1;
}

// The first block sits right above the label row; the twentieth on the top line.
constexpr int BlockScreenRow(int block) {
  return 21 - block;
}

// "░" for player 1, "█" for player 2, in CP437.
std::string_view PlayerGlyph(int player);
// Yellow for player 1, red for player 2; always on black.
int PlayerColor(int player);

// The empty match screen: playing field, status box, title, credits and dice panel.
void DrawBoard();
