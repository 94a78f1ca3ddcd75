#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "game/match.h"
#include "tests/game/game_fixture.h"
#include "ui/key_answers.h"

namespace {

// Longer than the eight cells a name has on the status row.
const std::string kLongNames[] = {"Wilhelmina", "Wilhelmina Petronella", std::string(200, 'x')};

class TurnLoop : public GameTest {
 protected:
  // The status row from the glyph to the end of the message.
  static std::string StatusRow() { return RowText(24, 4, 53); }

  static std::string Prompt(const std::string& glyph, const std::string& nameAndDots) {
    return glyph + "  " + nameAndDots + " Maak Uw keuze (1-6)                ";
  }

  static bool DicePanelEmpty() {
    for (int row = 12; row <= 24; ++row)
      if (RowText(row, 59, 77) != std::string(19, ' ')) return false;
    return true;
  }

  std::vector<SubTicks> BannerBeeps() {
    std::vector<SubTicks> starts;
    for (const Tone& t : backend().ToneLog())
      if (t.frequency == 400 && t.length == 13) starts.push_back(t.start);
    return starts;
  }
};

TEST_F(TurnLoop, NewMatchStartsEmptyWithPlayerOne) {
  match.columnHeight[1] = {0, 21, 5, 21, 0, 0, 0};
  match.columnHeight[2] = {0, 3, 21, 4, 19, 0, 0};
  match.columnsWon = {0, 2, 1};
  match.currentPlayer = 2;
  match.otherPlayer = 1;

  EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch));

  for (int p = 1; p <= 2; ++p)
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(match.columnHeight[p][c], 0);
  EXPECT_EQ(match.columnsWon[1], 0);
  EXPECT_EQ(match.columnsWon[2], 0);
  EXPECT_EQ(match.currentPlayer, 1);
  EXPECT_EQ(match.otherPlayer, 2);
  EXPECT_EQ(StatusRow(), Prompt("░", "Anna......."));
  EXPECT_EQ(Foreground(24, 4), 14);
  EXPECT_EQ(Foreground(24, 7), 7);
  EXPECT_EQ(Foreground(24, 18), 15);
  EXPECT_EQ(BannerBeeps(), std::vector<SubTicks>{At(kTurnStartTicks)});
  EXPECT_EQ(ElapsedTicks(), kTurnStartTicks);
}

TEST_F(TurnLoop, PlayerTwoHearsTwoBeeps) {
  match.playerName[2] = "Speler 2";
  backend().TypeAt(At(1), Key::Char('1'));
  ForceDice(2, 3);

  EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch));

  EXPECT_EQ(StatusRow(), Prompt("█", "Speler 2..."));
  EXPECT_EQ(Foreground(24, 4), 4);
  // Anna's key comes at once: her throw of two blocks, the end of her turn, Bert's turn start.
  const double secondPrompt = kTurnStartTicks + ThrowTicks(2) + kEndTurnTicks + kTurnStartTicks;
  const SubTicks secondTurn = At(secondPrompt);
  EXPECT_EQ(ElapsedTicks(), secondPrompt);
  std::vector<Tone> banner(backend().ToneLog().end() - 3, backend().ToneLog().end());
  EXPECT_EQ(banner, (std::vector<Tone>{{400, secondTurn, 13},
                                       {kSilentFrequency, secondTurn + 13, 38},
                                       {400, secondTurn + 51, 13}}));
}

// Set-up never types a name longer than its field, but the state can hold one: it shows its
// first eight cells, and the message after it keeps column 18.
TEST_F(TurnLoop, ALongNameKeepsToItsEightCellsInTheBanner) {
  for (const std::string& name : kLongNames) {
    UseDisplay(true);
    ResetMatchAndNames();
    match.playerName[1] = name;
    EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch)) << name;
    EXPECT_EQ(StatusRow(), Prompt("░", name.substr(0, 8) + "...")) << name;
  }
}

// After an extra throw the same player gets a whole new turn start: the keys typed meanwhile
// are drained, the dice panel is emptied and the banner beeps again.
TEST_F(TurnLoop, ExtraThrowRepeatsTheTurnStart) {
  backend().TypeAt(At(1), Key::Char('3'));
  ForceDice(3, 5);
  // Typed while "Nog een keer gooien!!!" shows: only the turn start's drain can catch it.
  backend().TypeAt(At(100), Key::Char('6'));

  EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch));

  // Three blocks, the second on the chosen column, and the extra throw's message.
  const double secondTurn = kTurnStartTicks + ThrowTicks(3, 0, true) + kEndTurnTicks;
  EXPECT_EQ(ElapsedTicks(), secondTurn + kTurnStartTicks);
  EXPECT_EQ(backend().KeysLeft(), 0u);
  EXPECT_EQ(StatusRow(), Prompt("░", "Anna......."));
  EXPECT_TRUE(DicePanelEmpty());
  EXPECT_EQ(BannerBeeps(),
            (std::vector<SubTicks>{At(kTurnStartTicks), At(secondTurn + kTurnStartTicks)}));
  EXPECT_EQ(match.columnHeight[1][3], 2);
  EXPECT_EQ(match.columnHeight[1][5], 1);
  EXPECT_EQ(match.columnHeight[1][6], 0);
  EXPECT_EQ(match.currentPlayer, 1);
}

// Every turn seeds the dice from the clock at its start, extra throws included: the dice of
// Anna's extra throw follow from the moment that turn starts, whenever the match started and
// whenever she chose.
TEST_F(TurnLoop, EachTurnSeedsFromTheClock) {
  // The match starts `early` ticks before noon; Anna chooses 3 at `firstKey` ticks after noon,
  // throws 3 and 5, and chooses 1 `secondKey` ticks after her extra throw's turn starts.
  const auto extraThrowDice = [this](int early, int firstKey, int secondKey) {
    UseBackend(true, HeadlessBackend::kNoon - static_cast<SubTicks>(early) * kSubTicksPerTick);
    InitDisplay();
    ResetMatchAndNames();
    backend().TypeAt(At(firstKey), Key::Char('3'));
    ForceDice(3, 5);
    const int extraTurn = firstKey + ThrowTicks(3, 0, true) + kEndTurnTicks;
    backend().TypeAt(At(extraTurn + secondKey), Key::Char('1'));
    EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch));
    EXPECT_EQ(backend().ForcedRandomLeft(), 0u);
    return std::pair{match.dice[1], match.dice[2]};
  };

  const auto dice = extraThrowDice(0, 20, 1);
  for (const auto& [early, secondKey] : {std::pair{10, 1}, {35, 7}, {100, 60}})
    EXPECT_EQ(extraThrowDice(early, 20, secondKey), dice) << early << " " << secondKey;

  // The same throw from turns that start a tick apart: another seed each time.
  std::set<std::pair<std::int16_t, std::int16_t>> seen;
  for (int firstKey = 20; firstKey < 26; ++firstKey) seen.insert(extraThrowDice(0, firstKey, 1));
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(TurnLoop, PromptRejectsOtherKeysWithAClick) {
  int at = 1;
  for (Key key : {Key::Char('0'), Key::Char('7'), Key::Char('9'), Key::Char('a'), Key::Char('A'),
                  Key::Char(' '), Key::Char(kEnter), Key::Extended(kF1), Key::Extended(kHome)})
    backend().TypeAt(At(at++), key);
  backend().TypeAt(At(20), Key::Char('4'));
  ForceDice(1, 2);

  EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch));

  EXPECT_EQ(CountTones(200), 9);
  EXPECT_EQ(match.chosenColumn, 4);
  EXPECT_EQ(match.columnHeight[1][1], 1);
  EXPECT_EQ(match.columnHeight[1][2], 1);
  EXPECT_EQ(StatusRow(), Prompt("█", "Bert......."));
}

TEST_F(TurnLoop, EscapeAtThePromptAndNoKeepsThePrompt) {
  backend().TypeAt(At(1), Key::Char(kEscape));
  backend().TypeAt(At(50), Key::Char('N'));
  backend().TypeAt(At(60), Key::Char('6'));
  ForceDice(2, 2);

  EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch));

  EXPECT_EQ(match.chosenColumn, 6);
  EXPECT_EQ(match.columnHeight[1][2], 2);
  EXPECT_EQ(CountTones(200), 0);
  EXPECT_EQ(ElapsedTicks(), 60 + ThrowTicks(2) + kEndTurnTicks + kTurnStartTicks);
}

TEST_F(TurnLoop, EscapeAtThePromptAndYesAbandonsToTheTitle) {
  backend().TypeAt(At(1), Key::Char(kEscape));
  backend().TypeAt(At(50), Key::Char('j'));

  EXPECT_THROW(PlayMatch(), AbandonToMenu);

  EXPECT_EQ(RowText(1, 1, 3), "░░░");
  EXPECT_EQ(RowText(24, 27, 52), " (C) 1990 TorvelikSoft NL ");
}

// An Escape typed while a turn ends is seen by the next turn's drain; the keys that come with
// the answer are thrown away, a second Escape among them too.
TEST_F(TurnLoop, EscapeBeforeATurnOpensTheDialogInTheDrain) {
  backend().TypeAt(At(1), Key::Char('1'));
  ForceDice(2, 3);
  backend().TypeAt(At(70), Key::Char(kEscape));
  backend().TypeAt(At(200), Key::Char('n'));
  backend().TypeAt(At(200), Key::Char(kEscape));
  backend().TypeAt(At(300), Key::Char('2'));
  ForceDice(4, 5);

  EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch));

  EXPECT_EQ(backend().KeysLeft(), 0u);
  EXPECT_EQ(CountTones(200), 0);
  EXPECT_EQ(match.columnHeight[2][4], 1);
  EXPECT_EQ(match.columnHeight[2][5], 1);
  EXPECT_EQ(ElapsedTicks(), 300 + ThrowTicks(2) + kEndTurnTicks + kTurnStartTicks);
  EXPECT_EQ(StatusRow(), Prompt("░", "Anna......."));
}

TEST_F(TurnLoop, KeysTypedDuringAThrowNeverBecomeTheNextChoice) {
  backend().TypeAt(At(1), Key::Char('2'));
  ForceDice(1, 4);
  // During the marker pause, the rattle, a blink and the pause after the blocks.
  for (double at : {4.0, 8.0, 20.0, 45.0, 66.0}) backend().TypeAt(At(at), Key::Char('5'));

  EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch));

  EXPECT_EQ(backend().KeysLeft(), 0u);
  EXPECT_EQ(CountTones(200), 0);
  EXPECT_EQ(StatusRow(), Prompt("█", "Bert......."));
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(match.columnHeight[2][c], 0);
}

class WinnerDisplay : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    match.columnHeight[1] = {0, 4, 21, 19, 0, 0, 0};
    match.columnHeight[2] = {0, 21, 6, 21, 0, 21, 0};
    match.columnsWon = {0, 1, 3};
    match.currentPlayer = 2;
    match.otherPlayer = 1;
    DrawBoard();
    DrawStacks();
  }
};

TEST_F(WinnerDisplay, BlinksTheWonStacksSoundsTheSirenAndWaitsForAnyKey) {
  // Typed during the siren: not the key that ends the display.
  backend().TypeAt(At(1), Key::Char('x'));
  backend().TypeAt(At(500), Key::Char(kEscape));

  ShowMatchWinner();

  EXPECT_EQ(ElapsedTicks(), 500.0);
  for (int face = 1; face <= 6; ++face) {
    const bool won = face == 1 || face == 3 || face == 5;
    for (int row = 1; row <= 21; ++row) {
      SCOPED_TRACE(testing::Message() << "face " << face << " row " << row);
      if (won) {
        EXPECT_EQ(CellText(row, 8 * face + 1), "█");
        EXPECT_EQ(ReadScreenAttr(row, 8 * face + 1), Attribute(20, 0));
      } else {
        EXPECT_FALSE(Blinking(row, 8 * face + 1));
      }
      EXPECT_FALSE(Blinking(row, 8 * face - 1));
    }
  }
  // The loser's won column stays as it was.
  EXPECT_EQ(CellText(1, 15), "░");
  EXPECT_EQ(CellText(21, 16), "2");

  EXPECT_EQ(RowText(24, 1, 55),
            "║  WINNAAR:  █  Bert  (Druk op een toets)" + std::string(13, ' ') + "║");
  EXPECT_EQ(Foreground(24, 14), 4);
  EXPECT_EQ(Foreground(24, 17), 15);

  const auto& tones = backend().ToneLog();
  ASSERT_EQ(tones.size(), 276u);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    const int step = static_cast<int>(i % 92);
    EXPECT_EQ(tones[i].frequency, step < 46 ? 100 + 20 * step : 1000 - 20 * (step - 46));
    EXPECT_EQ(tones[i].length, 13u);
  }
  // Back to light grey for whatever comes next.
  MoveCursor(22, 60);
  PrintText("x");
  EXPECT_EQ(ReadScreenAttr(22, 60), Attribute(7, 0));
}

TEST_F(WinnerDisplay, AnEightLetterNameFillsTheLineExactly) {
  match.playerName[2] = kComputerName;
  EXPECT_TRUE(RunUntilWaitingForKey(ShowMatchWinner));
  EXPECT_EQ(RowText(24, 1, 55),
            "║  WINNAAR:  █  COMPUTER  (Druk op een toets)" + std::string(9, ' ') + "║");
}

TEST_F(WinnerDisplay, ALongNameKeepsToItsEightCells) {
  for (const std::string& name : kLongNames) {
    match.playerName[2] = name;
    EXPECT_TRUE(RunUntilWaitingForKey(ShowMatchWinner)) << name;
    EXPECT_EQ(RowText(24, 1, 55), "║  WINNAAR:  █  " + name.substr(0, 8) + "  (Druk op een toets)" +
                                      std::string(9, ' ') + "║")
        << name;
  }
}

}  // namespace
