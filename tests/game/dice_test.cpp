#include "game/dice.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/match.h"
#include "tests/game/game_fixture.h"

namespace {

class Dice : public GameTest {
 protected:
  // The 3 by 3 pip grid of a die, "o" for a pip, "." for none, row by row: rows 14 to 16 for
  // die 1, 20 to 22 for die 2.
  static std::string Pips(int die) {
    const int firstRow = die == 1 ? 14 : 20;
    std::string grid;
    for (int row = firstRow; row <= firstRow + 2; ++row) {
      for (int column : {65, 68, 71}) grid += ReadScreenChar(row, column) == 254 ? 'o' : '.';
      grid += '/';
    }
    return grid;
  }
};

TEST_F(Dice, PipsOfEveryValue) {
  const char* const kFaces[] = {"",
                                ".../.o./.../",
                                "o../.../..o/",
                                "o../.o./..o/",
                                "o.o/.../o.o/",
                                "o.o/.o./o.o/",
                                "o.o/o.o/o.o/"};
  for (int value = 1; value <= 6; ++value) {
    SCOPED_TRACE(value);
    ForceDice(value, 7 - value);
    ClearScreen();
    RollDice();
    EXPECT_EQ(match.dice[1], value);
    EXPECT_EQ(match.dice[2], 7 - value);
    EXPECT_EQ(Pips(1), kFaces[value]);
    EXPECT_EQ(Pips(2), kFaces[7 - value]);
  }
}

TEST_F(Dice, FramesAndPipsInSchemeColoursOnBothDisplays) {
  struct DisplayCase {
    bool color;
    int foreground;
    int background;
  };
  for (const DisplayCase& d : {DisplayCase{true, 15, 1}, DisplayCase{false, 15, 0}}) {
    SCOPED_TRACE(d.color ? "colour" : "mono");
    UseDisplay(d.color);
    DrawBoard();
    ForceDice(5, 5);
    RollDice();
    EXPECT_EQ(RowText(13, 63, 73), "┌─────────┐");
    EXPECT_EQ(RowText(14, 63, 73), "│ ■     ■ │");
    EXPECT_EQ(RowText(15, 63, 73), "│    ■    │");
    EXPECT_EQ(RowText(17, 63, 73), "└─────────┘");
    EXPECT_EQ(RowText(19, 63, 73), "┌─────────┐");
    EXPECT_EQ(RowText(23, 63, 73), "└─────────┘");
    const std::uint8_t attr = Attribute(d.foreground, d.background);
    for (int row = 13; row <= 23; ++row)
      for (int column = 63; column <= 73; ++column)
        if (row != 18) {
          EXPECT_EQ(ReadScreenAttr(row, column), attr) << row << "," << column;
        }
    EXPECT_EQ(RowText(18, 59, 77), std::string(19, ' '));
  }
}

// New frames wipe the pips of the last throw.
TEST_F(Dice, NewThrowWipesOldPips) {
  ForceDice(6, 6);
  RollDice();
  ForceDice(1, 1);
  RollDice();
  EXPECT_EQ(Pips(1), ".../.o./.../");
  EXPECT_EQ(Pips(2), ".../.o./.../");
}

// Watches the moments the dice are decided and drawn.
class RollWatcher : public HeadlessBackend {
 public:
  void SoundTone(const Tone& tone) override {
    if (ToneLog().empty()) {
      diceAtRattle = {match.dice[1], match.dice[2]};
      pipsAtRattle = ReadScreenChar(14, 65) == 254 || ReadScreenChar(20, 65) == 254;
    }
    HeadlessBackend::SoundTone(tone);
  }
  void WaitUntil(SubTicks when) override {
    shown.push_back({Now(), ReadScreenChar(14, 65) == 254, ReadScreenChar(20, 65) == 254});
    HeadlessBackend::WaitUntil(when);
  }
  std::array<int, 2> diceAtRattle{};
  bool pipsAtRattle = true;
  struct Shown {
    SubTicks at;
    bool die1;
    bool die2;
  };
  std::vector<Shown> shown;
};

TEST_F(Dice, ValuesBeforeRattleThenDie1ATickBeforeDie2) {
  RollWatcher watcher;
  UseOwnBackend(watcher);
  watcher.ForceRandom({(4 - 0.5) / 6, (2 - 0.5) / 6});

  RollDice();

  EXPECT_EQ(watcher.diceAtRattle, (std::array<int, 2>{4, 2}));
  EXPECT_FALSE(watcher.pipsAtRattle);
  // The rattle: three clicks, each with a silent tick after it.
  ASSERT_EQ(watcher.ToneLog().size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(watcher.ToneLog()[i].frequency, i % 2 == 0 ? 99 : kSilentFrequency);
    EXPECT_EQ(watcher.ToneLog()[i].length, i % 2 == 0 ? 3u : 32u);
  }
  // Two waits of one tick: before the first die's pips and before the second's.
  ASSERT_EQ(watcher.shown.size(), 2u);
  EXPECT_FALSE(watcher.shown[0].die1);
  EXPECT_TRUE(watcher.shown[1].die1);
  EXPECT_FALSE(watcher.shown[1].die2);
  EXPECT_EQ(watcher.Now() - HeadlessBackend::kNoon, 2u * kSubTicksPerTick);
  EXPECT_EQ(ReadScreenChar(20, 65), 254);
}

// Only the first pending key is looked at: an Escape behind another key is left for later.
TEST_F(Dice, ReadsOnePendingKey) {
  backend().Type({Key::Char('x'), Key::Char(kEscape)});
  ForceDice(3, 3);
  RollDice();
  EXPECT_EQ(backend().KeysLeft(), 1u);
  EXPECT_EQ(RowText(13, 27, 52), std::string(26, ' '));
}

TEST_F(Dice, EscapeAsksToAbandonAndTheThrowStands) {
  DrawBoard();
  backend().Type({Key::Char(kEscape)});
  backend().TypeAt(At(100), Key::Char('n'));
  ForceDice(2, 6);
  RollDice();
  // The dialog held the throw until its answer came.
  EXPECT_EQ(ElapsedTicks(), 100.0);
  EXPECT_EQ(backend().KeysLeft(), 0u);
  EXPECT_EQ(match.dice[1], 2);
  EXPECT_EQ(match.dice[2], 6);
  EXPECT_EQ(RowText(14, 58, 78), "║    │ ■       │    ║");
  EXPECT_EQ(RowText(22, 58, 78), "║    │ ■     ■ │    ║");
  EXPECT_EQ(RowText(13, 27, 52), std::string(26, ' '));
}

// Pearson's statistic of counts against the same expected count in every cell.
double ChiSquare(const std::vector<long>& counts) {
  long total = 0;
  for (long count : counts) total += count;
  const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
  double sum = 0;
  for (long count : counts) sum += (count - expected) * (count - expected) / expected;
  return sum;
}

// Notes the dice of every throw at its first rattle click, when both are decided; keeps no
// tone log, so that long runs stay small.
class ThrowRecorder : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void SoundTone(const Tone& tone) override {
    if (tone.frequency == 99 && clicks_++ % 3 == 0)
      throws.push_back({match.dice[1], match.dice[2]});
  }
  std::vector<std::array<int, 2>> throws;

 private:
  long clicks_ = 0;
};

// 60,000 throws as the game makes them: two computers play whole matches, each turn seeded
// from the clock at its start, so that seeds only a few ticks apart follow each other.
// Critical values at the 0.1 % level: 20.52 for 5 degrees of freedom, 66.62 for 35.
TEST_F(Dice, ThrowsAreUniformAndIndependent) {
  constexpr std::size_t kThrows = 60000;
  constexpr SubTicks kFarFuture = SubTicks{1} << 40;
  std::vector<std::array<int, 2>> throws;
  for (SubTicks round = 0; throws.size() < kThrows; ++round) {
    ThrowRecorder recorder(true, HeadlessBackend::kNoon + round * 7919);
    UseOwnBackend(recorder);
    ResetMatchState();
    match.playerName = {"", kComputerName, kComputerName};
    recorder.TypeAt(kFarFuture, Key::Char(' '));
    PlayMatch();
    throws.insert(throws.end(), recorder.throws.begin(), recorder.throws.end());
  }
  throws.resize(kThrows);

  std::vector<long> die1(6), die2(6), pairs(36), nextThrow(36);
  for (std::size_t i = 0; i < throws.size(); ++i) {
    const int a = throws[i][0] - 1;
    const int b = throws[i][1] - 1;
    ASSERT_TRUE(a >= 0 && a < 6 && b >= 0 && b < 6) << "throw " << i;
    ++die1[a];
    ++die2[b];
    ++pairs[6 * a + b];
    if (i + 1 < throws.size()) ++nextThrow[6 * a + throws[i + 1][0] - 1];
  }
  EXPECT_LT(ChiSquare(die1), 20.52) << "faces of die 1";
  EXPECT_LT(ChiSquare(die2), 20.52) << "faces of die 2";
  EXPECT_LT(ChiSquare(pairs), 66.62) << "die 1 against die 2 of a throw";
  EXPECT_LT(ChiSquare(nextThrow), 66.62) << "die 1 of a throw against die 1 of the next";
}

}  // namespace
