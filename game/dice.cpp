/*
 * Throws two dice and animates them in their panel. RollDice draws both frames blank, stores the
 * faces in match.dice, and paints the pips only after the clicks, so DrawPips depends on faces
 * that are already set. The same faces stay in match.dice for the stacking that follows. An Escape
 * is looked for last, when the throw is complete and has been narrated.
 */
#include "game/dice.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/confirm_quit.h"
#include "game/game_state.h"
#include "game/narration.h"
#include "screen/console.h"
#include "screen/cp437.h"
#include "ui/display.h"

namespace {

constexpr int kFrameColumn = 63;

struct Pip {
  int row;     // 1 top, 2 middle, 3 bottom
  int column;  // 65 left, 68 centre, 71 right
};

constexpr Pip kTopLeft{1, 65}, kTopRight{1, 71}, kMiddleLeft{2, 65}, kCentre{2, 68},
    kMiddleRight{2, 71}, kBottomLeft{3, 65}, kBottomRight{3, 71};

// In drawing order, per value.
const std::array<std::vector<Pip>, 7> kPips = {{
    {},
    {kCentre},
    {kTopLeft, kBottomRight},
    {kTopLeft, kCentre, kBottomRight},
    {kTopLeft, kTopRight, kBottomLeft, kBottomRight},
    {kTopLeft, kTopRight, kCentre, kBottomLeft, kBottomRight},
    {kTopLeft, kTopRight, kMiddleLeft, kMiddleRight, kBottomLeft, kBottomRight},
}};

// A die is five rows high with one row between the two: die 1 starts on row 13, die 2 on 13 + 6 =
// 19.
int FrameTop(int die) {
  return 13 + 6 * (die - 1);
}

void DrawEmptyDie(int die) {
  const int top = FrameTop(die);
  SetSchemeColor(kDice);
  MoveCursor(top, kFrameColumn);
  PrintText("┌─────────┐"_cp437);
  for (int row = top + 1; row <= top + 3; ++row) {
    MoveCursor(row, kFrameColumn);
    PrintText("│         │"_cp437);
  }
  MoveCursor(top + 4, kFrameColumn);
  PrintText("└─────────┘"_cp437);
}

void DrawPips(int die) {
  SetSchemeColor(kDice);
  for (const Pip& pip : kPips[match.dice[die]]) {
    MoveCursor(FrameTop(die) + pip.row, pip.column);
    PrintText("■"_cp437);
  }
}

// A Random value of 0.5 gives 6 * 0.5 = 3 and so face 4. The value must stay below 1, since kPips
// has no entry above 6.
std::int16_t ThrowDie() {
  return static_cast<std::int16_t>(1 + std::floor(6 * Random()));
}

}  // namespace

void RollDice() {
  DrawEmptyDie(1);
  DrawEmptyDie(2);

  match.dice[1] = ThrowDie();
  match.dice[2] = ThrowDie();

  for (int click = 0; click < 3; ++click) {
    PlayTone(99, 0.1);
    PlayTone(kSilentFrequency, 1);
  }

  for (int die = 1; die <= 2; ++die) {
    Delay(0.08);
    DrawPips(die);
  }
  SetColor(7, 0);
  NarrateDice();

  // One key only: whatever else is pending goes in the drains of the stacking.
  if (ReadKey().IsChar(kEscape)) ConfirmQuit();
}
