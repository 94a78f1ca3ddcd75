/*
 * Checks which column the computer chooses and how it announces the choice. The tests write
 * heights and won columns straight into the shared match and queue the columns that the random
 * draws will give, which makes the choice repeatable. Counting the draws left over then shows how
 * far the choice had to go. A further test tries many random states without forced draws.
 */
#include "game/computer_player.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/game/game_fixture.h"

namespace {

using Heights = std::array<std::int16_t, 7>;  // columns 1..6; entry 0 unused

// The heights are those of the player to move (`own`) and of the opponent (`opp`), whichever
// number that player has.
struct ChoiceCase {
  const char* name;
  int player;
  Heights own;
  Heights opp;
  std::vector<int> draws;  // columns the random draws give, in order
  int expected;
  std::size_t drawsUsed;
};

class ComputerPlayer : public GameTest {
 protected:
  void Prepare(int player, const Heights& own, const Heights& opp) {
    match.currentPlayer = static_cast<std::int16_t>(player);
    // 3 - player turns 1 into 2 and 2 into 1.
    match.otherPlayer = static_cast<std::int16_t>(3 - player);
    match.columnHeight[player] = own;
    match.columnHeight[3 - player] = opp;
    for (int p = 1; p <= 2; ++p) {
      // The counts are derived from the heights, so the two cannot disagree; each comparison adds
      // 0 or 1.
      match.columnsWon[p] = 0;
      for (int c = 1; c <= 6; ++c) match.columnsWon[p] += match.columnHeight[p][c] == kWonMark;
    }
  }
};

std::vector<int> Repeat(int column, int times, std::vector<int> then = {}) {
  // Parentheses matter here: braces would make a list of the two numbers. Repeat(1, 8, {2}) gives
  // eight 1s and then a 2, nine draws in all.
  std::vector<int> draws(times, column);
  draws.insert(draws.end(), then.begin(), then.end());
  return draws;
}

TEST_F(ComputerPlayer, ChoosesByTheStages) {
  // In the rows where stage 1 decides, the mover has two won columns and no draw is used. The
  // first has 17, 18 and 18 in columns 2, 4 and 5, so the answer is 4. The rows that reach stage 3
  // show stage 2 giving up after 21 draws: with 22 draws the last one is stage 3's. In the final
  // row stage 3 refuses the won column 1 twice and takes 4, which makes 21 + 3 = 24.
  const ChoiceCase cases[] = {
      {"stage 1 takes the tallest of 15..18, lowest column first",
       1,
       {0, 21, 17, 21, 18, 18, 3},
       {0, 0, 0, 0, 0, 0, 0},
       {},
       4,
       0},
      {"stage 1 takes 18 over 16", 2, {0, 21, 16, 18, 0, 21, 0}, {0, 0, 0, 0, 0, 0, 0}, {}, 3, 0},
      {"stage 1 skips a column the opponent won",
       2,
       {0, 21, 16, 18, 0, 21, 0},
       {0, 0, 0, 21, 0, 0, 0},
       {},
       2,
       0},
      {"stage 1 without a candidate leaves it to stage 2",
       1,
       {0, 19, 10, 21, 14, 21, 0},
       {0, 17, 8, 0, 0, 0, 0},
       Repeat(1, 8, {2}),  // 19 is never taken; 10 qualifies from threshold 10 on
       2,
       9},
      {"with one won column an 18 waits for stage 2",
       1,
       {0, 0, 0, 18, 10, 21, 0},
       {0, 0, 0, 17, 9, 0, 0},
       {4, 3},
       3,
       2},
      {"stage 2 never takes a lead of 4, stage 3 does",
       1,
       {0, 18, 0, 0, 0, 0, 0},
       {0, 14, 0, 0, 0, 0, 0},
       Repeat(1, 22),
       1,
       22},
      {"stage 2 never takes a deficit of 4",
       2,
       {0, 0, 0, 0, 0, 10, 0},
       {0, 0, 0, 0, 0, 14, 0},
       Repeat(5, 21, {5}),
       5,
       22},
      {"stage 2 never takes own 19",
       1,
       {0, 0, 0, 0, 0, 0, 19},
       {0, 0, 0, 0, 0, 0, 19},
       Repeat(6, 22),
       6,
       22},
      {"stage 3 draws until a column is open",
       1,
       {0, 21, 5, 0, 0, 0, 0},
       {0, 3, 0, 0, 0, 0, 0},
       Repeat(1, 21, {1, 1, 4}),
       4,
       24},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMatchAndNames();
    Prepare(c.player, c.own, c.opp);
    for (int column : c.draws) ForceColumns({column});
    // One spare draw shows how many the choice used.
    ForceColumns({6});
    const auto before = match.columnHeight;

    EXPECT_EQ(ChooseComputerColumn(), c.expected);
    // Queued draws plus the spare, less those left: with nine queued and only the spare left, 9 +
    // 1 - 1 = 9. The loop below empties the queue, so that nothing carries over into the next
    // case.
    EXPECT_EQ(c.draws.size() + 1 - backend().ForcedRandomLeft(), c.drawsUsed);
    // Choosing must only read the board, not place anything on it.
    EXPECT_EQ(match.columnHeight, before);
    while (backend().ForcedRandomLeft() > 0) Random();
  }
}

// The same board seen from each side: own and opp follow the player to move.
TEST_F(ComputerPlayer, EachSideDecidesFromItsOwnHeights) {
  const Heights p1{0, 18, 17, 0, 0, 0, 0};
  const Heights p2{0, 17, 18, 0, 0, 0, 0};
  for (int player : {1, 2}) {
    SCOPED_TRACE(player);
    Prepare(player, player == 1 ? p1 : p2, player == 1 ? p2 : p1);
    // Both players get the same draws on the same board, so a different answer can come only from
    // whose heights count as own.
    ForceColumns({1, 2});
    // Player 1 has 18 in column 1 and takes it at once; player 2 has 17 there and waits.
    EXPECT_EQ(ChooseComputerColumn(), player == 1 ? 1 : 2);
    while (backend().ForcedRandomLeft() > 0) Random();
  }
}

// Any state a match can reach: each column open, or won by one player; under three wins each.
TEST_F(ComputerPlayer, NeverChoosesAClosedColumn) {
  // The fixed seed repeats the same series of states on each run with the same standard library.
  std::mt19937 states(2024);
  std::uniform_int_distribution<int> height(0, 19);
  // 1 and 2 give the column to that player; 0 and 3 leave it open. With at most two wins each, no
  // more than four of the six columns are closed, so there is always one to choose.
  std::uniform_int_distribution<int> fate(0, 3);
  for (int round = 0; round < 20000; ++round) {
    ResetMatchAndNames();
    for (int c = 1; c <= 6; ++c) {
      match.columnHeight[1][c] = static_cast<std::int16_t>(height(states));
      match.columnHeight[2][c] = static_cast<std::int16_t>(height(states));
      const int f = fate(states);
      if (f == 1 && match.columnsWon[1] < 2)
        match.columnHeight[1][c] = kWonMark, ++match.columnsWon[1];
      if (f == 2 && match.columnsWon[2] < 2)
        match.columnHeight[2][c] = kWonMark, ++match.columnsWon[2];
    }
    // Tall stacks make stages 1 and 2 likelier.
    if (round % 2 == 0)
      for (int c = 1; c <= 6; ++c)
        if (match.columnHeight[1][c] < 20)
          match.columnHeight[1][c] = static_cast<std::int16_t>(15 + c % 5);
    // Player 1 moves in the even rounds, the same rounds in which its stacks below 20 are raised
    // to 16, 17, 18, 19, 15 and 16 for columns 1 to 6. The tall stacks thus belong to the side
    // that chooses.
    match.currentPlayer = static_cast<std::int16_t>(1 + round % 2);
    match.otherPlayer = static_cast<std::int16_t>(3 - match.currentPlayer);
    Randomize(round);

    const int choice = ChooseComputerColumn();
    // The range is asserted first, so that ColumnOpen is asked only about a real column.
    ASSERT_GE(choice, 1);
    ASSERT_LE(choice, 6);
    ASSERT_TRUE(ColumnOpen(choice)) << "round " << round << " chose " << choice;
  }
}

TEST_F(ComputerPlayer, AnnouncesTheChoiceOnTheStatusRow) {
  DrawBoard();
  MoveCursor(24, 18);
  AnnounceComputerChoice(6);
  // Columns 18 to 53 are 36 cells: ten for the text and 26 blanks that clear the rest of the
  // field.
  EXPECT_EQ(RowText(24, 18, 53), " Ik kies 6" + std::string(26, ' '));
  for (int column = 18; column <= 53; ++column)
    EXPECT_EQ(ReadScreenAttr(24, column), Attribute(15, 0));
  // The frame right after the field must survive the clearing.
  EXPECT_EQ(RowText(24, 54, 55), " ║");
  EXPECT_EQ(ElapsedTicks(), 2.0 + 18.0);  // 0.1 s, then 1 s with the choice shown
  EXPECT_TRUE(backend().ToneLog().empty());
}

}  // namespace
