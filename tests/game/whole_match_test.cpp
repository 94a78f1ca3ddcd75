#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/match.h"
#include "shell/main_program.h"
#include "tests/game/game_fixture.h"
#include "tests/support/golden.h"

namespace {

// The key that ends the winner display, long after any match is over.
constexpr SubTicks kFarFuture = SubTicks{1} << 40;

// Blocks per player 1..2 and column 1..6, 21 for a won column; entry 0 unused.
using Heights = std::array<std::array<int, 7>, 3>;

// One throw and the board after it.
struct ThrowRecord {
  int player = 0;
  int chosen = 0;
  int die1 = 0;
  int die2 = 0;
  bool extra = false;
  Heights heights{};
  std::array<int, 3> won{};
  bool operator==(const ThrowRecord&) const = default;
};

std::string Describe(const ThrowRecord& t) {
  std::ostringstream out;
  out << "player " << t.player << " chose " << t.chosen << ", threw " << t.die1 << " and " << t.die2
      << (t.extra ? ", throws again" : "") << "; heights";
  for (int p = 1; p <= 2; ++p) {
    out << " |";
    for (int c = 1; c <= 6; ++c) out << " " << t.heights[p][c];
  }
  out << "; won " << t.won[1] << " " << t.won[2];
  return out.str();
}

// A match between two computers as the rules tell it, written apart from the program: it
// takes the same random numbers in the same order and says what each throw must do.
class RulesModel {
 public:
  explicit RulesModel(const std::vector<double>& draws) : draws_(draws) {}

  // Plays to the winner, or until the model wants more random numbers than the program took.
  void Play() {
    try {
      PlayToTheWinner();
    } catch (const RanOut&) {
      drewTooMuch = true;
    }
  }

  std::vector<ThrowRecord> throws;
  int winner = 0;
  std::size_t drawsTaken = 0;
  bool drewTooMuch = false;
  // How often the less common rules decided, so that the test knows it reached them.
  int closingInChoices = 0;
  int fallbackChoices = 0;
  int extraThrows = 0;

 private:
  struct RanOut {};

  void PlayToTheWinner() {
    int player = 1;
    for (;;) {
      ThrowRecord t;
      t.player = player;
      t.chosen = Choose(player);
      t.die1 = Face();
      t.die2 = Face();
      Stack(player, t.chosen, t.die1);
      if (won_[player] < 3) Stack(player, t.chosen, t.die2);
      t.extra = won_[player] < 3 && (t.chosen == t.die1 || t.chosen == t.die2);
      extraThrows += t.extra;
      t.heights = heights_;
      t.won = won_;
      throws.push_back(t);
      if (won_[player] == 3) {
        winner = player;
        return;
      }
      if (!t.extra) player = 3 - player;
    }
  }

  double Draw() {
    if (drawsTaken == draws_.size()) throw RanOut{};
    return draws_[drawsTaken++];
  }
  int Face() { return 1 + static_cast<int>(std::floor(6 * Draw())); }

  bool Open(int c) const { return heights_[1][c] < 20 && heights_[2][c] < 20; }

  // The computer's three stages: close in with two won columns, probe with a falling
  // threshold, then any open column.
  int Choose(int p) {
    const auto own = [&](int c) { return heights_[p][c]; };
    const auto opp = [&](int c) { return heights_[3 - p][c]; };
    int choice = 0;
    if (won_[p] == 2) {
      for (int t = 15; t <= 18; ++t) {
        for (int c = 1; c <= 6; ++c) {
          if (own(c) == t && opp(c) < 20) {
            choice = c;
            break;
          }
        }
      }
      closingInChoices += choice != 0;
    }
    for (int d = 18; choice == 0 && d >= -2; --d) {
      const int c = Face();
      if (std::abs(own(c) - opp(c)) <= 3 && Open(c) && own(c) >= d && own(c) <= 18) choice = c;
    }
    if (choice == 0) ++fallbackChoices;
    while (choice == 0) {
      const int c = Face();
      if (Open(c)) choice = c;
    }
    return choice;
  }

  // One die: its block, the chosen column's second block, and a column filled to 20 won.
  void Stack(int p, int chosen, int d) {
    if (Open(d)) ++heights_[p][d];
    if (chosen == d && Open(d)) ++heights_[p][d];
    if (heights_[p][d] == 20) {
      ++won_[p];
      heights_[p][d] = 21;
    }
  }

  const std::vector<double>& draws_;
  Heights heights_{};
  std::array<int, 3> won_{};
};

// The program's side: hands out random numbers from a seeded stream, some of them on the
// edges of a face, and notes every throw as it is made.
class RecordedMatch : public HeadlessBackend {
 public:
  explicit RecordedMatch(std::uint64_t seed) : stream_(seed) {}

  std::optional<double> ForcedRandom() override {
    const double edges[] = {
        0.0, 1.0 / 6, 2.0 / 6, 3.0 / 6, 4.0 / 6, 5.0 / 6, std::nextafter(1.0, 0.0)};
    const std::uint64_t bits = stream_();
    const double draw =
        bits % 8 == 0 ? edges[(bits >> 3) % 7] : static_cast<double>(bits >> 11) * 0x1.0p-53;
    draws.push_back(draw);
    return draw;
  }

  void SoundTone(const Tone& tone) override {
    // A throw's rattle starts with the dice decided and the chosen column marked.
    if (tone.frequency == 99 && rattleClicks_++ % 3 == 0) {
      NoteBoard();
      ThrowRecord t;
      t.player = match.currentPlayer;
      t.chosen = MarkedColumn();
      t.die1 = match.dice[1];
      t.die2 = match.dice[2];
      throws.push_back(t);
    }
    // 250 Hz sounds only in the extra throw's rising tune.
    if (tone.frequency == 250 && !throws.empty()) throws.back().extra = true;
  }

  // The board after the last throw: it stands until the next throw's rattle or the match's end.
  void NoteBoard() {
    if (throws.empty()) return;
    for (int p = 1; p <= 2; ++p) {
      for (int c = 1; c <= 6; ++c) throws.back().heights[p][c] = match.columnHeight[p][c];
      throws.back().won[p] = match.columnsWon[p];
    }
  }

  std::vector<double> draws;
  std::vector<ThrowRecord> throws;

 private:
  // The face under the "*" on the marker row, 0 when none is there.
  static int MarkedColumn() {
    for (int face = 1; face <= 6; ++face)
      if (ReadScreenChar(22, 8 * face) == '*') return face;
    return 0;
  }

  std::mt19937_64 stream_;
  int rattleClicks_ = 0;
};

class WholeMatch : public GameTest {
 protected:
  // The screen at the end shows the model's board: every stack at its height, won marks on
  // both sides of each won stack, the winner's won stacks blinking, and the winner's line. Each
  // stack is a line, from the bottom: "#" a block, "B" a blinking block, "." nothing, "?" else.
  void ExpectScreenShows(const ThrowRecord& last, int winner) {
    std::string shown, ruled;
    for (int p = 1; p <= 2; ++p) {
      for (int c = 1; c <= 6; ++c) {
        const std::string name = "player " + std::to_string(p) + " column " + std::to_string(c);
        shown += name;
        ruled += name;
        const int column = StackColumn(p, c);
        const bool won = last.heights[p][c] == 21;
        for (int block = 1; block <= 20; ++block) {
          const int row = BlockRow(block);
          const std::uint8_t glyph = p == 1 ? 176 : 219;
          const std::uint8_t ch = ReadScreenChar(row, column);
          shown += ch == ' ' ? '.'
                   : ch == glyph && Foreground(row, column) == Colour(p)
                       ? (Blinking(row, column) ? 'B' : '#')
                       : '?';
          ruled += block > (won ? 20 : last.heights[p][c]) ? '.' : won && p == winner ? 'B' : '#';
        }
        if (ReadScreenChar(1, column - 1) == '*' && ReadScreenChar(1, column + 1) == '*')
          shown += " won";
        if (won) ruled += " won";
        shown += '\n';
        ruled += '\n';
      }
    }
    EXPECT_EQ(shown, ruled);
    EXPECT_EQ(RowText(24, 4, 31), "WINNAAR:  " + Glyph(winner) + "  COMPUTER  (Druk");
  }
};

// Computer against computer on random numbers of the test's choosing, throw by throw against
// the rules model: who throws, the column chosen, the dice, every height, the won columns, the
// extra throws, and the winner.
TEST_F(WholeMatch, ComputersPlayByTheRules) {
  constexpr int kMatches = 200;
  int closingInChoices = 0, fallbackChoices = 0, extraThrows = 0;
  for (int seed = 1; seed <= kMatches; ++seed) {
    SCOPED_TRACE(testing::Message() << "match " << seed);
    RecordedMatch program(static_cast<std::uint64_t>(seed));
    UseOwnBackend(program);
    ResetMatchAndNames();
    match.playerName = {"", kComputerName, kComputerName};
    program.TypeAt(kFarFuture, Key::Char('x'));

    PlayMatch();
    program.NoteBoard();

    RulesModel rules(program.draws);
    rules.Play();
    closingInChoices += rules.closingInChoices;
    fallbackChoices += rules.fallbackChoices;
    extraThrows += rules.extraThrows;

    // The first throw that differs, written out.
    if (program.throws != rules.throws) {
      for (std::size_t i = 0;; ++i) {
        const bool made = i < program.throws.size(), ruled = i < rules.throws.size();
        if (made && ruled && program.throws[i] == rules.throws[i]) continue;
        ASSERT_EQ(made ? Describe(program.throws[i]) : "none",
                  ruled ? Describe(rules.throws[i]) : "none")
            << "throw " << i + 1;
      }
    }
    EXPECT_FALSE(rules.drewTooMuch);
    EXPECT_EQ(rules.drawsTaken, program.draws.size());
    EXPECT_EQ(match.currentPlayer, rules.winner);
    EXPECT_EQ(program.Now(), kFarFuture);
    EXPECT_EQ(program.KeysLeft(), 0u);
    ExpectScreenShows(rules.throws.back(), rules.winner);
  }
  // The matches reached the rarer rules too.
  EXPECT_GT(closingInChoices, 0);
  EXPECT_GT(fallbackChoices, 0);
  EXPECT_GT(extraThrows, 0);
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
