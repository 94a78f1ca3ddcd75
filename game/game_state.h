#pragma once

#include <array>
#include <cstdint>
#include <string>

// The state of a match, shared by the routines of the game. Tables are indexed from 1 (player
// 1..2, column 1..6, die 1..2); entry 0 is unused.

// A stack that reaches this many blocks is full and its column is won.
inline constexpr std::int16_t kFillLimit = 20;
// The height recorded for the winner of a column in place of its blocks.
inline constexpr std::int16_t kWonMark = 21;
inline constexpr std::int16_t kColumnsToWin = 3;
inline constexpr std::int16_t kColumnCount = 6;
// The name that makes a player the computer's.
inline constexpr const char* kComputerName = "COMPUTER";
// Cells a name has: the field it is typed in, and its room on the status row.
inline constexpr int kNameWidth = 8;

// Everything a match changes as it goes.
struct MatchState {
  std::int16_t currentPlayer = 1;  // who throws now, 1 or 2
  std::int16_t otherPlayer = 2;    // who throws next, unless an extra throw is granted
  // Blocks 0..19 per player and column, or kWonMark for a column the player won.
  std::array<std::array<std::int16_t, kColumnCount + 1>, 3> columnHeight{};
  std::array<std::int16_t, 3> columnsWon{};  // per player; kColumnsToWin ends the match
  std::array<std::string, 3> playerName{};   // as set up; kComputerName lets the computer play
  std::array<std::int16_t, 3> dice{};        // the faces of the last throw, 1..6
  std::int16_t chosenColumn = 0;             // the column the thrower chose, 1..6
  std::int16_t previousThrower = 0;          // who threw last, 0 before the first throw
};

extern MatchState match;

// An empty board, no dice, player 1 to throw; the names stay as player set-up left them.
void ResetMatchState();

// Nobody stacks on a column once either player has filled it.
bool ColumnOpen(int column);
bool IsComputer(int player);
// The player's name as the status row shows it: at most kNameWidth cells.
std::string ShownName(int player);
