#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "game/board.h"
#include "game/game_state.h"
#include "screen/console.h"
#include "screen/cp437.h"
#include "screen/headless_backend.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/screen_text.h"
#include "ui/display.h"

// Clock ticks of the match's steps: the rules' delays at 18.2 ticks a second, to the nearest
// tick.
inline constexpr int kTurnStartTicks = 2;    // 0.1 s before the banner
inline constexpr int kMarkerTicks = 5;       // 0.3 s after the chosen column's "*"
inline constexpr int kDiceTicks = 1 + 1;     // 0.08 s before each die's pips
inline constexpr int kBlockTicks = 7 * 4;    // seven frames of 0.2 s
inline constexpr int kWonColumnTicks = 18;   // 1 s after a won column's tune
inline constexpr int kMarkerGoesTicks = 4;   // 0.2 s before the "*" goes
inline constexpr int kExtraThrowTicks = 18;  // 1 s of "Nog een keer gooien!!!"
inline constexpr int kEndTurnTicks = 4 + 4;  // 0.2 s, the status row cleared, 0.2 s

// A throw from the "*" to the extra-throw message: its blocks, its won columns, and whether it
// earns another throw.
constexpr int ThrowTicks(int blocks, int wins = 0, bool extra = false) {
  return kMarkerTicks + kDiceTicks + kBlockTicks * blocks + kWonColumnTicks * wins +
         kMarkerGoesTicks + (extra ? kExtraThrowTicks : 0);
}

// A headless back end with the display set up and an empty game state.
class GameTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitDisplay();
    ResetMatchAndNames();
  }

  // No console operation may fail in a game test.
  void TearDown() override { EXPECT_TRUE(errors().empty()) << "first error " << errors().front(); }

  // Runs the console on a back end of the test's own, with the display set up.
  static void UseOwnBackend(HeadlessBackend& backend) {
    AttachBackend(backend);
    SetErrorHandler([](int number) { errors().push_back(number); });
    InitDisplay();
  }

  void UseDisplay(bool color) {
    UseBackend(color);
    InitDisplay();
  }

  // The match state as a match starts it, with Anna against Bert.
  static void ResetMatchAndNames() {
    ResetMatchState();
    match.playerName = {"", "Anna", "Bert"};
  }

  // The next throw shows these faces.
  void ForceDice(int die1, int die2) {
    backend().ForceRandom({(die1 - 0.5) / 6, (die2 - 0.5) / 6});
  }

  // Random() values that pick these columns, in this order.
  void ForceColumns(std::initializer_list<int> columns) {
    for (int column : columns) backend().ForceRandom({(column - 0.5) / 6});
  }

  // A moment `ticks` clock ticks after the test started.
  static SubTicks At(double ticks) {
    return HeadlessBackend::kNoon + static_cast<SubTicks>(ticks * kSubTicksPerTick);
  }

  int CountTones(int frequency) {
    int count = 0;
    for (const Tone& tone : backend().ToneLog()) count += tone.frequency == frequency;
    return count;
  }

  // Where the rules put a player's blocks, written out here rather than taken from the program:
  // player 1 stacks "░" in yellow left of each face's digit, player 2 "█" in red right of it;
  // block h stands on row 21 - h.
  static int StackColumn(int player, int face) { return player == 1 ? 8 * face - 1 : 8 * face + 1; }
  static int BlockRow(int block) { return 21 - block; }
  static std::string Glyph(int player) { return player == 1 ? "░" : "█"; }
  static int Colour(int player) { return player == 1 ? 14 : 4; }

  // Puts the stacks that the game state holds on the screen, as the match would have drawn them.
  static void DrawStacks() {
    for (int player = 1; player <= 2; ++player) {
      SetColor(Colour(player), 0);
      for (int face = 1; face <= 6; ++face) {
        const int height = std::min<int>(match.columnHeight[player][face], 20);
        for (int block = 1; block <= height; ++block) {
          MoveCursor(BlockRow(block), StackColumn(player, face));
          PrintText(player == 1 ? "░"_cp437 : "█"_cp437);
        }
      }
    }
  }

  static std::string CellText(int row, int column) { return RowText(row, column, column); }
  static int Foreground(int row, int column) { return ReadScreenAttr(row, column) & 0x0F; }
  static bool Blinking(int row, int column) { return ReadScreenAttr(row, column) & kBlinkBit; }
};
