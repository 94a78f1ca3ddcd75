/*
 * Sets up a board and a throw, lets StackColumns place the blocks, and compares heights, won
 * columns, screen, tones and elapsed time with what the throw should give. The tones tell the
 * kinds of block apart, and together with the clock they show how many blocks were blinked and
 * which columns were won. Prepare fills the shared match state and must draw the board before the
 * throw, because the stacks are counted from the screen. The last test checks the blink of a
 * single block frame by frame, through a backend that looks at the screen before each wait.
 */
#include "game/stacking.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screen/cp437.h"
#include "tests/game/game_fixture.h"

namespace {

using Heights = std::array<std::int16_t, 7>;  // columns 1..6; entry 0 unused

// Heights are given from the thrower's side, whichever player that is. A height of 21 means a won
// column, so no stack is ever expected to end at 20.
struct StackCase {
  const char* name;
  int player;
  Heights own;
  Heights opp;
  int die1;
  int die2;
  int chosen;
  Heights expectedOwn;
  // The total after the throw, with the columns won before it included.
  int expectedWon;
  int dieBlocks;    // blocks blinked with 500/800 Hz
  int extraBlocks;  // blocks blinked with 600/900 Hz
};

class Stacking : public GameTest {
 protected:
  void Prepare(const StackCase& c) {
    match.currentPlayer = static_cast<std::int16_t>(c.player);
    match.otherPlayer = static_cast<std::int16_t>(3 - c.player);
    match.columnHeight[c.player] = c.own;
    match.columnHeight[3 - c.player] = c.opp;
    // The won counts follow from the heights, so a case cannot state a board that contradicts
    // itself.
    for (int p = 1; p <= 2; ++p) {
      match.columnsWon[p] = 0;
      for (int face = 1; face <= 6; ++face)
        match.columnsWon[p] += match.columnHeight[p][face] == 21;
    }
    match.dice[1] = static_cast<std::int16_t>(c.die1);
    match.dice[2] = static_cast<std::int16_t>(c.die2);
    DrawBoard();
    DrawStacks();
  }

  // The stack of a player on a face as the screen shows it, counted from the label row up.
  int ShownBlocks(int player, int face) {
    // Counting stops at the first cell with another glyph or colour, so a gap hides the blocks
    // above it. The limit of 20 keeps the reading inside the stack.
    int blocks = 0;
    while (blocks < 20 &&
           CellText(BlockRow(blocks + 1), StackColumn(player, face)) == Glyph(player) &&
           Foreground(BlockRow(blocks + 1), StackColumn(player, face)) == Colour(player))
      ++blocks;
    return blocks;
  }
};

TEST_F(Stacking, BlocksPerThrow) {
  const Heights zero{};
  // In the case with 19 on the chosen column 3 and dice 3 and 1, die 1 adds the twentieth block,
  // the column turns to 21, and the second block for the chosen column finds no room. Die 2 still
  // puts one on column 1: two die blocks, no extra one. In the third-win case die 2 equals the
  // chosen column, yet adds nothing because the match is already decided.
  const StackCase cases[] = {
      {"one die per column", 1, zero, zero, 2, 5, 3, {0, 0, 1, 0, 0, 1, 0}, 0, 2, 0},
      {"chosen column gets two", 1, zero, zero, 2, 5, 2, {0, 0, 2, 0, 0, 1, 0}, 0, 2, 1},
      {"doubles not chosen give two", 2, zero, zero, 4, 4, 1, {0, 0, 0, 0, 2, 0, 0}, 0, 2, 0},
      {"doubles on chosen give four", 2, zero, zero, 4, 4, 4, {0, 0, 0, 0, 4, 0, 0}, 0, 2, 2},
      {"19 on chosen gets only the die block and is won",
       1,
       {0, 0, 0, 19, 0, 0, 0},
       {0, 0, 0, 12, 0, 0, 0},
       3,
       1,
       3,
       {0, 1, 0, 21, 0, 0, 0},
       1,
       2,
       0},
      {"die 1 fills the column, die 2 adds nothing",
       2,
       {0, 0, 0, 0, 0, 0, 19},
       {0, 0, 0, 0, 0, 0, 3},
       6,
       6,
       1,
       {0, 0, 0, 0, 0, 0, 21},
       1,
       1,
       0},
      {"closed columns take nothing",
       1,
       {0, 0, 7, 0, 0, 21, 0},
       {0, 0, 21, 0, 0, 4, 0},
       2,
       5,
       2,
       {0, 0, 7, 0, 0, 21, 0},
       1,
       0,
       0},
      {"third won column by die 1 skips die 2",
       1,
       {0, 19, 21, 0, 0, 21, 0},
       {0, 5, 6, 0, 0, 0, 0},
       1,
       4,
       4,
       {0, 21, 21, 0, 0, 21, 0},
       3,
       1,
       0},
      {"loser keeps its stack",
       2,
       {0, 0, 0, 0, 18, 0, 0},
       {0, 0, 0, 0, 17, 0, 0},
       4,
       4,
       2,
       {0, 0, 0, 0, 21, 0, 0},
       1,
       2,
       0},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseDisplay(true);
    Prepare(c);
    const Heights oppBefore = match.columnHeight[3 - c.player];

    StackColumns(c.chosen);

    EXPECT_EQ(match.columnHeight[c.player], c.expectedOwn);
    EXPECT_EQ(match.columnHeight[3 - c.player], oppBefore);
    EXPECT_EQ(match.columnsWon[c.player], c.expectedWon);
    // A blink sounds each of its two tones three times, hence the factor 3.
    EXPECT_EQ(CountTones(500), 3 * c.dieBlocks);
    EXPECT_EQ(CountTones(600), 3 * c.extraBlocks);
    int wonBefore = 0;
    for (int face = 1; face <= 6; ++face) wonBefore += c.own[face] == 21;
    const int newWins = c.expectedWon - wonBefore;
    // Wins are counted by 1200 Hz, because the tune's other tone, 800 Hz, also sounds when a die
    // block blinks.
    EXPECT_EQ(CountTones(1200), 3 * newWins);
    EXPECT_EQ(ElapsedTicks(),
              kBlockTicks * (c.dieBlocks + c.extraBlocks) + kWonColumnTicks * newWins);

    for (int face = 1; face <= 6; ++face) {
      SCOPED_TRACE(face);
      // A won column (21) shows its 20 blocks.
      EXPECT_EQ(ShownBlocks(c.player, face), std::min<int>(c.expectedOwn[face], 20));
      EXPECT_EQ(ShownBlocks(3 - c.player, face), std::min<int>(c.opp[face], 20));
      const int stack = StackColumn(c.player, face);
      const bool wonNow = c.expectedOwn[face] == 21 && c.own[face] != 21;
      // Both sides are tested together, because the two stacks of a face share the column between
      // them: on face 1 they stand at 7 and 9, and column 8 can hold a mark of either. Columns won
      // before the throw are expected without marks, as only the win itself draws them here.
      EXPECT_EQ(CellText(1, stack - 1) == "*" && CellText(1, stack + 1) == "*", wonNow);
    }
  }
}

// Won marks stand on the top line on both sides of the winner's stack.
TEST_F(Stacking, WonMarksAroundTheTopBlock) {
  struct MarkCase {
    int player;
    int face;
    int left;
    int right;
  };
  for (const MarkCase& c : {MarkCase{1, 1, 6, 8}, MarkCase{2, 1, 8, 10}, MarkCase{1, 6, 46, 48},
                            MarkCase{2, 6, 48, 50}}) {
    SCOPED_TRACE(testing::Message() << "player " << c.player << " face " << c.face);
    UseDisplay(true);
    ResetMatchAndNames();
    Heights own{};
    own[c.face] = 19;
    // The other die falls on column 2 or 1, never on c.face, and the chosen column 3 matches
    // neither die. So c.face gets exactly one block, from 19 to 20, and is won. Prepare does not
    // read the expected fields, which stay empty.
    Prepare({"", c.player, own, {}, c.face, c.face == 1 ? 2 : 1, 3, {}, 0, 0, 0});

    StackColumns(3);

    EXPECT_EQ(RowText(1, c.left, c.right), c.player == 1 ? "*░*" : "*█*");
    EXPECT_EQ(Foreground(1, c.left), 15);
    EXPECT_EQ(Foreground(1, c.right), 15);
    EXPECT_EQ(Foreground(1, c.left + 1), c.player == 1 ? 14 : 4);
  }
}

// A won column plays its tune right after the block, then pauses a second.
TEST_F(Stacking, WonColumnTune) {
  match.columnHeight[1][5] = 19;
  // Die 1 fills column 5 and die 2 finds it closed, so just one block blinks before the tune.
  match.dice = {0, 5, 5};
  DrawBoard();

  StackColumns(1);

  // The block's own blink uses 800 Hz as well, but with shorter tones, so the length of 64 picks
  // out the tune.
  std::vector<Tone> won;
  for (const Tone& t : backend().ToneLog())
    if (t.frequency == 1200 || (t.frequency == 800 && t.length == 64)) won.push_back(t);
  ASSERT_EQ(won.size(), 7u);
  const SubTicks blockEnd = At(kBlockTicks) - HeadlessBackend::kNoon;
  for (std::size_t i = 0; i < won.size(); ++i) {
    EXPECT_EQ(won[i].frequency, i % 2 == 0 ? 800 : 1200);
    // The tones follow each other without a gap: tone i starts 64 * i sub-ticks after the block
    // ends.
    EXPECT_EQ(won[i].start - HeadlessBackend::kNoon, blockEnd + 64 * i);
    EXPECT_EQ(won[i].length, 64u);
  }
  EXPECT_EQ(ElapsedTicks(), kBlockTicks + kWonColumnTicks);
}

// Records the block's cell each time the program starts to wait.
class FrameRecorder : public HeadlessBackend {
 public:
  FrameRecorder(int row, int column) : row_(row), column_(column) {}
  void WaitUntil(SubTicks when) override {
    // The cell is read before the base class moves the clock on, so a frame holds what was on
    // screen when the wait began.
    frames.push_back({ReadScreenChar(row_, column_), ReadScreenAttr(row_, column_), Now()});
    HeadlessBackend::WaitUntil(when);
  }
  struct Frame {
    std::uint8_t ch;
    std::uint8_t attr;
    SubTicks at;
  };
  std::vector<Frame> frames;

 private:
  int row_;
  int column_;
};

TEST_F(Stacking, BlinkBlockShowsSevenFramesWithAlternatingTones) {
  FrameRecorder recorder(20, 31);
  UseOwnBackend(recorder);
  SetColor(14, 0);

  BlinkBlock(20, 31, "░"_cp437, 600, 900);

  ASSERT_EQ(recorder.frames.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recorder.frames[i].ch, i % 2 == 0 ? 176 : ' ');
    EXPECT_EQ(recorder.frames[i].attr, Attribute(14, 0));
    EXPECT_EQ(recorder.frames[i].at, HeadlessBackend::kNoon + 4 * 32 * i);
  }
  const auto& tones = recorder.ToneLog();
  ASSERT_EQ(tones.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(tones[i].frequency, i % 2 == 0 ? 600 : 900);
    // Each tone starts with its frame and fills 32 of the frame's 4 * 32 = 128 sub-ticks; the rest
    // is silent.
    EXPECT_EQ(tones[i].start, HeadlessBackend::kNoon + 4 * 32 * i);
    EXPECT_EQ(tones[i].length, 32u);
  }
  EXPECT_EQ(ReadScreenChar(20, 31), 176);
  // Seven frames of 128 sub-ticks make 28 * 32 = 896. The seventh has no tone but lasts as long as
  // the others, and leaves the block standing.
  EXPECT_EQ(recorder.Now(), HeadlessBackend::kNoon + 28 * 32);
}

}  // namespace
