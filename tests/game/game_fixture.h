#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "game/board.h"
#include "game/game_state.h"
#include "screen/console.h"
#include "screen/headless_backend.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/screen_text.h"
#include "ui/display.h"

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

  // Puts the stacks that the game state holds on the screen, as the match would have drawn them.
  static void DrawStacks() {
    for (int player = 1; player <= 2; ++player) {
      SetColor(PlayerColor(player), 0);
      for (int face = 1; face <= kColumnCount; ++face) {
        const int height = std::min<int>(match.columnHeight[player][face], kFillLimit);
        for (int block = 1; block <= height; ++block) {
          MoveCursor(BlockScreenRow(block), StackScreenColumn(player, face));
          PrintText(PlayerGlyph(player));
        }
      }
    }
  }

  static std::string CellText(int row, int column) { return RowText(row, column, column); }
  static int Foreground(int row, int column) { return ReadScreenAttr(row, column) & 0x0F; }
  static bool Blinking(int row, int column) { return ReadScreenAttr(row, column) & kBlinkBit; }
};
