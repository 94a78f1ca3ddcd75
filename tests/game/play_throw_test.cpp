#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/turn.h"
#include "tests/game/game_fixture.h"

namespace {

using Heights = std::array<std::int16_t, 7>;  // columns 1..6; entry 0 unused

// Keeps the screen as it was at each moment the program started to wait.
class ScreenRecorder : public HeadlessBackend {
 public:
  void WaitUntil(SubTicks when) override {
    ScreenCells cells;
    ReadScreenCells(kColorSegment, cells);
    screens.push_back(cells);
    HeadlessBackend::WaitUntil(when);
  }
  std::vector<ScreenCells> screens;
};

class Throw : public GameTest {};

TEST_F(Throw, TimingMarkerAndExtraThrow) {
  struct ThrowCase {
    const char* name;
    Heights own;
    Heights opp;
    int die1;
    int die2;
    int chosen;
    int blocks;
    int wins;
    bool extra;
  };
  const ThrowCase cases[] = {
      {"no hit", {}, {}, 2, 5, 3, 2, 0, false},
      {"hit on die 2", {}, {}, 2, 5, 5, 3, 0, true},
      {"doubles on the chosen column: one extra throw", {}, {}, 4, 4, 4, 4, 0, true},
      {"chosen column closed still earns it",
       {0, 0, 0, 0, 0, 0, 9},
       {0, 0, 0, 0, 0, 0, 21},
       6,
       1,
       6,
       1,
       0,
       true},
      {"the winning throw earns none", {0, 21, 0, 19, 0, 21, 0}, {}, 3, 3, 3, 1, 1, false},
  };
  for (const ThrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMatchAndNames();
    ScreenRecorder recorder;
    UseOwnBackend(recorder);
    match.columnHeight[1] = c.own;
    match.columnHeight[2] = c.opp;
    for (int p = 1; p <= 2; ++p)
      for (int face = 1; face <= 6; ++face)
        match.columnsWon[p] += match.columnHeight[p][face] == kWonMark;
    DrawBoard();
    recorder.ForceRandom({(c.die1 - 0.5) / 6, (c.die2 - 0.5) / 6});

    PlayThrow(c.chosen);

    EXPECT_EQ(recorder.Now() - HeadlessBackend::kNoon,
              static_cast<SubTicks>(ThrowTicks(c.blocks, c.wins, c.extra)) * kSubTicksPerTick);
    // During the throw a blinking white star stands under the chosen face; afterwards it is gone.
    ASSERT_FALSE(recorder.screens.empty());
    EXPECT_EQ(recorder.screens.front()[CellIndex(22, 8 * c.chosen)], (Cell{'*', Attribute(31, 0)}));
    EXPECT_EQ(RowText(22, 1, 55), std::string(55, ' '));

    std::vector<int> tune;
    for (const Tone& t : recorder.ToneLog())
      if (t.frequency >= 200 && t.frequency <= 400 && t.frequency % 50 == 0 && t.length == 64)
        tune.push_back(t.frequency);
    const std::vector<int> risingTune{200, 250, 300, 350, 400};
    EXPECT_EQ(tune, c.extra ? risingTune : std::vector<int>());
    EXPECT_EQ(RowText(24, 18, 53),
              c.extra ? " Nog een keer gooien!!!             " : std::string(36, ' '));
    // The extra throw hands the turn to the opponent, so that ending the turn hands it back.
    EXPECT_EQ(match.currentPlayer, c.extra ? 2 : 1);
    EXPECT_EQ(match.otherPlayer, c.extra ? 1 : 2);
  }
}

TEST_F(Throw, EndTurnClearsTheStatusRowAndPassesTheTurn) {
  DrawBoard();
  MoveCursor(24, 4);
  PrintText(std::string(51, 'x'));
  EXPECT_TRUE(EndTurn());
  EXPECT_EQ(RowText(24, 1, 55), "║" + std::string(53, ' ') + "║");
  EXPECT_EQ(match.currentPlayer, 2);
  EXPECT_EQ(match.otherPlayer, 1);
  EXPECT_EQ(ElapsedTicks(), kEndTurnTicks);
}

// Escape during a blink is seen at the next drain; after "no" the stacking goes on in the
// player's colour, and the keys typed with the Escape are gone.
TEST_F(Throw, EscapeDuringStackingOpensTheDialogBetweenBlocks) {
  match.currentPlayer = 2;
  match.otherPlayer = 1;
  DrawBoard();
  ForceDice(2, 5);
  // The first block blinks from tick 7 to tick 35.
  backend().TypeAt(At(10), Key::Char(kEscape));
  backend().TypeAt(At(11), Key::Char('3'));
  backend().TypeAt(At(300), Key::Char('n'));

  PlayThrow(1);

  EXPECT_EQ(backend().KeysLeft(), 0u);
  EXPECT_EQ(match.columnHeight[2][2], 1);
  EXPECT_EQ(match.columnHeight[2][5], 1);
  // Player 2's first blocks, right of the digits 2 and 5.
  for (int column : {17, 41}) {
    EXPECT_EQ(CellText(20, column), "█");
    EXPECT_EQ(Foreground(20, column), 4);
  }
  EXPECT_EQ(RowText(13, 27, 52), std::string(26, ' '));
  EXPECT_EQ(CountTones(200), 0);
  // The dialog waited from the end of the first block until its answer.
  EXPECT_EQ(ElapsedTicks(), 300 + kBlockTicks + kMarkerGoesTicks);
}

}  // namespace
