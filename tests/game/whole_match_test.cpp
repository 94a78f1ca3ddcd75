#include <gtest/gtest.h>

#include <string>

#include "game/match.h"
#include "shell/main_program.h"
#include "tests/game/game_fixture.h"
#include "tests/support/golden.h"

namespace {

// The key that ends the winner display, long after any match is over.
constexpr SubTicks kFarFuture = SubTicks{1} << 40;

using HeightTable = decltype(match.columnHeight);

// Watches the game state while two computers play: at every wait, and after every throw, which
// ends when the next throw's rattle starts or the match ends.
class WatchedBackend : public HeadlessBackend {
 public:
  explicit WatchedBackend(SubTicks start) : HeadlessBackend(true, start) {}

  void WaitUntil(SubTicks when) override {
    CheckGrowth();
    HeadlessBackend::WaitUntil(when);
  }

  void SoundTone(const Tone& tone) override {
    if (tone.frequency == 99 && rattleClicks_++ % 3 == 0) CheckBetweenThrows();
    HeadlessBackend::SoundTone(tone);
  }

  void CheckBetweenThrows() {
    CheckGrowth();
    if (!started_) {
      started_ = true;
      return;
    }
    ++throws;
    for (int p = 1; p <= 2; ++p) {
      int wonMarks = 0;
      for (int c = 1; c <= 6; ++c) {
        const int h = match.columnHeight[p][c];
        if (!(h >= 0 && h <= 19) && h != kWonMark) Fail("height out of range after a throw");
        wonMarks += h == kWonMark;
      }
      if (match.columnsWon[p] != wonMarks) Fail("won count differs from the won marks");
    }
  }

  int throws = 0;

 private:
  // Stacks only grow, by at most four blocks a throw, and closed columns never change.
  void CheckGrowth() {
    if (!started_) {
      last_ = match.columnHeight;
      return;
    }
    for (int p = 1; p <= 2; ++p) {
      for (int c = 1; c <= 6; ++c) {
        const int before = last_[p][c];
        const int now = match.columnHeight[p][c];
        if (now < before || now > kWonMark) Fail("a stack shrank or left its range");
        const bool wasClosed = last_[1][c] >= kFillLimit || last_[2][c] >= kFillLimit;
        if (wasClosed && before != kFillLimit && now != before) Fail("a closed column grew");
      }
    }
    last_ = match.columnHeight;
  }

  void Fail(const char* what) {
    if (failures_++ < 5) ADD_FAILURE() << what << " (after " << throws << " throws)";
  }

  HeightTable last_{};
  bool started_ = false;
  int rattleClicks_ = 0;
  int failures_ = 0;
};

class WholeMatch : public GameTest {};

TEST_F(WholeMatch, TwoComputersPlayToTheWinnerWithoutAKey) {
  for (int seed = 0; seed < 150; ++seed) {
    SCOPED_TRACE(testing::Message() << "start " << seed);
    WatchedBackend backend(HeadlessBackend::kNoon + static_cast<SubTicks>(seed) * 4099);
    UseOwnBackend(backend);
    ResetMatchAndNames();
    match.playerName = {"", kComputerName, kComputerName};
    backend.TypeAt(kFarFuture, Key::Char('x'));

    PlayMatch();
    backend.CheckBetweenThrows();

    EXPECT_EQ(backend.Now(), kFarFuture);
    EXPECT_EQ(backend.KeysLeft(), 0u);
    const int winner = match.currentPlayer;
    EXPECT_EQ(match.columnsWon[winner], 3);
    EXPECT_LT(match.columnsWon[3 - winner], 3);
    EXPECT_GE(backend.throws, 10);
    EXPECT_EQ(RowText(24, 4, 31),
              "WINNAAR:  " + std::string(winner == 1 ? "░" : "█") + "  COMPUTER  (Druk");
    // The screen shows what the state holds: stacks at their heights, won marks, blinking
    // winner's columns.
    for (int p = 1; p <= 2; ++p) {
      for (int c = 1; c <= 6; ++c) {
        const int column = StackScreenColumn(p, c);
        const int height = std::min<int>(match.columnHeight[p][c], kFillLimit);
        const bool blinking = p == winner && match.columnHeight[p][c] == kWonMark;
        for (int block = 1; block <= 20; ++block) {
          const std::string expected = block <= height ? (p == 1 ? "░" : "█") : " ";
          ASSERT_EQ(CellText(BlockScreenRow(block), column), expected) << p << "/" << c;
          ASSERT_EQ(Blinking(BlockScreenRow(block), column), blinking) << p << "/" << c;
        }
        const bool wonMarks = CellText(1, column - 1) == "*" && CellText(1, column + 1) == "*";
        EXPECT_EQ(wonMarks, match.columnHeight[p][c] == kWonMark) << p << "/" << c;
      }
    }
  }
}

TEST_F(WholeMatch, WinnerScreen) {
  match.playerName = {"", kComputerName, kComputerName};
  EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch));
  ExpectScreenMatchesGolden("board_match_won");
}

// Menu choice 1 plays a match between two computers and comes back to the menu.
TEST_F(WholeMatch, MenuChoiceOnePlaysAMatch) {
  backend().TypeAt(At(1), Key::Char('1'));
  backend().TypeAt(At(2), Key::Char('j'));
  backend().TypeAt(At(3), Key::Char('J'));
  backend().TypeAt(kFarFuture, Key::Char(' '));
  backend().TypeAt(kFarFuture + 1, Key::Char('9'));

  MainProgram();

  EXPECT_EQ(backend().CloseCount(), 1);
  EXPECT_EQ(backend().KeysLeft(), 0u);
  EXPECT_TRUE(match.columnsWon[1] == 3 || match.columnsWon[2] == 3);
  EXPECT_GT(CountTones(99), 0);
}

}  // namespace
