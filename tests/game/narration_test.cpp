/*
 * Checks the Dutch sentences that the game tells a listener while it plays, and the standing that
 * sums up the match. Most tests set up the match state, the dice and timed keys, run a turn, a
 * match or a menu screen, and compare the recorded events with the full expected list, so a
 * missing, extra or reordered sentence fails. The last test works the other way round: it rebuilds
 * whole matches from the sentences and checks each told height and win against its own count.
 */
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include "game/match.h"
#include "game/player_setup.h"
#include "game/turn.h"
#include "instructions/instructions.h"
#include "tests/game/game_fixture.h"

namespace {

using Events = std::vector<std::string>;

// The key that ends the winner display, long after any match is over.
constexpr SubTicks kFarFuture = SubTicks{1} << 40;

// Starts with a space because it is glued to the sentence that names whose turn it is. Only a
// person gets it; a computer's turn is told without a question.
const std::string kChoiceQuestion =
    " Maak Uw keuze: toets 1 tot 6 kiest een kolom, Esc breekt het spel af.";

class Narration : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A back end records nothing until it is asked to, so a test that attaches its own has to make
    // this call itself.
    backend().RecordNarration();
  }

  // Keys typed one after another, each long after the program has asked for it.
  void TypeInTurn(std::initializer_list<Key> keys) {
    // Raised before it is used, so the first key comes at tick 50 and the second at tick 100.
    double ticks = 0;
    for (const Key& key : keys) backend().TypeAt(At(ticks += 50), key);
  }
};

TEST_F(Narration, APersonsTurnWithAnExtraThrowIsToldEventByEvent) {
  backend().TypeAt(At(1), Key::Char('3'));
  // Die 1 hits the chosen column and adds two blocks, one for the face and one for the choice; die
  // 2 adds one to column 5. The hit also earns the extra throw, whose question finds no key and
  // ends the run.
  ForceDice(3, 5);
  EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch));

  const Events expected = {
      "Het spel begint: Anna stapelt links in geel, Bert rechts in rood. Wie het eerst 3 "
      "kolommen van 20 blokken vult, wint.",
      "Anna is aan de beurt." + kChoiceQuestion,
      "Anna kiest kolom 3.",
      "Worp: 3 en 5.",
      "Kolom 3: Anna 2, Bert 0.",
      "Kolom 5: Anna 1, Bert 0.",
      "Een dobbelsteen toont kolom 3: Anna mag nog een keer gooien.",
      "Anna is weer aan de beurt." + kChoiceQuestion,
  };
  EXPECT_EQ(backend().Events(), expected);
  EXPECT_EQ(backend().Standing(),
            "Stand: Anna heeft 0 kolommen gewonnen, Bert 0 kolommen. Kolom 1: Anna 0, Bert 0. "
            "Kolom 2: Anna 0, Bert 0. Kolom 3: Anna 2, Bert 0. Kolom 4: Anna 0, Bert 0. "
            "Kolom 5: Anna 1, Bert 0. Kolom 6: Anna 0, Bert 0. Anna is aan de beurt.");
}

TEST_F(Narration, AComputerWinningItsThirdColumnWinsTheMatch) {
  match.playerName[1] = kComputerName;
  // The count has to agree with the columns marked as won below, since the match state is filled
  // in by hand here.
  match.columnsWon[1] = 2;
  match.columnHeight[1][1] = kWonMark;
  match.columnHeight[1][2] = kWonMark;
  match.columnHeight[1][4] = 18;  // the only stack of 15 to 18: the computer goes for it
  match.columnHeight[2][4] = 7;
  // With 18 blocks standing, the face and the choice bring column 4 to 20 on the first die. That
  // ends the match, so the second die, on the already won column 1, is not told.
  ForceDice(4, 1);
  // The winner display waits for a key; this one ends it.
  backend().TypeAt(kFarFuture, Key::Char(' '));

  EXPECT_FALSE(PlayTurn());

  const Events expected = {
      "COMPUTER is aan de beurt.",
      "COMPUTER kiest kolom 4.",
      "Worp: 4 en 1.",
      "COMPUTER wint kolom 4 en heeft nu 3 kolommen.",
      "COMPUTER wint het spel met 3 kolommen! Druk op een toets.",
  };
  EXPECT_EQ(backend().Events(), expected);
  // Once the match is won, the standing names the winner where it named whose turn it was.
  EXPECT_EQ(backend().Standing(),
            "Stand: COMPUTER heeft 3 kolommen gewonnen, Bert 0 kolommen. Kolom 1: gewonnen door "
            "COMPUTER. Kolom 2: gewonnen door COMPUTER. Kolom 3: COMPUTER 0, Bert 0. Kolom 4: "
            "gewonnen door COMPUTER. Kolom 5: COMPUTER 0, Bert 0. Kolom 6: COMPUTER 0, Bert 0. "
            "COMPUTER heeft het spel gewonnen.");
}

// Both dice on a column won before the throw add nothing to it: it is told once for the throw.
TEST_F(Narration, BothDiceOnAWonColumnTellItOnce) {
  match.columnsWon[2] = 1;
  match.columnHeight[2][3] = kWonMark;
  // Column 1 is chosen so that neither die hits the choice, which would add a sentence about an
  // extra throw.
  backend().TypeAt(At(1), Key::Char('1'));
  ForceDice(3, 3);

  EXPECT_TRUE(PlayTurn());

  const Events expected = {
      "Anna is aan de beurt." + kChoiceQuestion,
      "Anna kiest kolom 1.",
      "Worp: 3 en 3.",
      "Kolom 3: gewonnen door Bert.",
  };
  EXPECT_EQ(backend().Events(), expected);
}

TEST_F(Narration, TheQuitQuestionAndItsNo) {
  backend().TypeAt(At(1), Key::Char(kEscape));
  // The no must come well after the Escape, because the dialog discards keys that were typed
  // before it opened.
  backend().TypeAt(At(50), Key::Char('n'));
  EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch));

  const Events& events = backend().Events();
  // The first two events are the start of the match and Anna's turn. After the no the turn is not
  // announced a second time.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[2], "Spel afbreken? Toetsen: J ja, spel afbreken of N nee, verder spelen.");
  EXPECT_EQ(events[3], "Het spel gaat verder.");
}

TEST_F(Narration, SetUpTellsEachQuestionAndTheNameAsItIsTyped) {
  // The n and the final j answer the computer question for players 1 and 2. Byte 0x82 is é in code
  // page 437 and is told as UTF-8; the backspace removes it, after which the name that remains is
  // told in full.
  TypeInTurn({Key::Char('n'), Key::Char('E'), Key::Char('v'), Key::Char(0x82),
              Key::Char(kBackspace), Key::Char(kEnter), Key::Char('j')});
  SetupPlayers();

  const std::string computerQuestion =
      ": COMPUTER? Toetsen: J ja, de computer speelt, N nee, een mens speelt of Esc terug naar "
      "het menu.";
  const Events expected = {
      "Speler 1" + computerQuestion,
      "Speler 1: wat is Uw naam? Typ hem en druk op Enter; Esc gaat terug naar het menu.",
      "E",
      "v",
      "é",
      "Nu: Ev.",
      "Speler 1 heet Ev.",
      "Speler 2" + computerQuestion,
      "Speler 2: de computer speelt.",
  };
  EXPECT_EQ(backend().Events(), expected);
}

TEST_F(Narration, EachInstructionsPageIsReadWithItsKeys) {
  TypeInTurn({Key::Extended(kPgDn), Key::Extended(kPgDn), Key::Char(kEscape)});
  ShowInstructions();

  const Events& pages = backend().Events();
  ASSERT_EQ(pages.size(), 3u);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the page begins with this text.
  EXPECT_EQ(pages[0].rfind("Instrukties, pagina 1 van 3. DEELNEMERS : Dit spel kan gespeeld "
                           "worden door twee spelers, of door één speler met de computer",
                           0),
            0u)
      << pages[0];
  EXPECT_TRUE(pages[0].ends_with("van 1 tot 6. Toetsen: PgDn volgende pagina of Esc hoofdmenu."))
      << pages[0];
  EXPECT_EQ(pages[1].rfind("Instrukties, pagina 2 van 3. ", 0), 0u);
  EXPECT_TRUE(
      pages[1].ends_with("Toetsen: PgUp vorige pagina, PgDn volgende pagina of Esc hoofdmenu."));
  EXPECT_TRUE(pages[2].ends_with("Toetsen: PgUp vorige pagina of Esc hoofdmenu.")) << pages[2];
}

TEST_F(Narration, NothingIsToldWhileNoFrontEndListens) {
  HeadlessBackend deaf;
  UseOwnBackend(deaf);
  ResetMatchAndNames();
  deaf.TypeAt(At(1), Key::Char('3'));
  // The dice are left to chance here: with or without an extra throw, the next question goes to a
  // person and stops the run.
  EXPECT_TRUE(RunUntilWaitingForKey(PlayMatch));
  EXPECT_TRUE(deaf.Events().empty());
  EXPECT_TRUE(deaf.Standing().empty());
}

// A listener who hears only the words can follow a whole match between two computers: from the
// choices and the dice told, the rules give every height told, every column won and the winner.
TEST_F(Narration, AWholeComputerMatchCanBeFollowedFromTheWordsAlone) {
  // Turns are seeded from the clock, so another starting time plays another match.
  for (SubTicks start : {HeadlessBackend::kNoon, HeadlessBackend::kNoon + 4242}) {
    HeadlessBackend own(true, start);
    own.RecordNarration();
    UseOwnBackend(own);
    ResetMatchState();
    // Both players bear the same name, so the sentences call them Speler 1 and Speler 2, the form
    // that the patterns below expect.
    match.playerName = {"", kComputerName, kComputerName};
    own.TypeAt(kFarFuture, Key::Char(' '));
    PlayMatch();

    std::array<std::array<int, 7>, 3> heights{};
    std::array<int, 3> won{};
    int thrower = 0;
    int chosen = 0;
    std::array<int, 3> dice{};
    // Counts the dice already told since the last throw, so that each column sentence is held
    // against the right die, in the order thrown.
    int dieTold = 0;
    std::string winner;
    const std::regex turn("Speler ([12]) is (weer )?aan de beurt\\.");
    const std::regex choice("Speler ([12]) kiest kolom ([1-6])\\.");
    const std::regex worp("Worp: ([1-6]) en ([1-6])\\.");
    const std::regex column("Kolom ([1-6]): Speler 1 ([0-9]+), Speler 2 ([0-9]+)\\.");
    const std::regex closed("Kolom ([1-6]): gewonnen door Speler ([12])\\.");
    const std::regex wins("Speler ([12]) wint kolom ([1-6]) en heeft nu ([0-9]) kolom(men)?\\.");
    const std::regex extra(
        "Een dobbelsteen toont kolom ([1-6]): Speler ([12]) mag nog een keer gooien\\.");
    const std::regex end("Speler ([12]) wint het spel met 3 kolommen! Druk op een toets\\.");
    std::smatch m;
    // The blocks one die adds for the thrower, as the rules have it.
    const auto stack = [&](int face) {
      const bool open = heights[1][face] < 20 && heights[2][face] < 20;
      if (open) ++heights[thrower][face];
      // The limit is tested again for the second block, because the first may have filled the
      // column: from 18 a hit on the choice gives 20, but from 19 it also stops at 20.
      if (face == chosen && heights[1][face] < 20 && heights[2][face] < 20)
        ++heights[thrower][face];
    };
    for (const std::string& event : own.Events()) {
      SCOPED_TRACE(event);
      if (std::regex_match(event, m, turn)) {
        thrower = std::stoi(m[1]);
      } else if (std::regex_match(event, m, choice)) {
        ASSERT_EQ(std::stoi(m[1]), thrower);
        chosen = std::stoi(m[2]);
      } else if (std::regex_match(event, m, worp)) {
        dice = {0, std::stoi(m[1]), std::stoi(m[2])};
        dieTold = 0;
      } else if (std::regex_match(event, m, column)) {
        const int face = std::stoi(m[1]);
        ASSERT_EQ(face, dice[++dieTold]);
        stack(face);
        EXPECT_EQ(std::stoi(m[2]), heights[1][face]);
        EXPECT_EQ(std::stoi(m[3]), heights[2][face]);
      } else if (std::regex_match(event, m, closed)) {
        const int face = std::stoi(m[1]);
        ASSERT_EQ(face, dice[++dieTold]);
        // Nothing is stacked for a column that was won before; the count kept here must already
        // have reached 20 for the player named.
        EXPECT_EQ(heights[std::stoi(m[2])][face], 20);
      } else if (std::regex_match(event, m, wins)) {
        const int face = std::stoi(m[2]);
        ASSERT_EQ(face, dice[++dieTold]);
        stack(face);
        EXPECT_EQ(std::stoi(m[1]), thrower);
        EXPECT_EQ(heights[thrower][face], 20);
        // The told number includes the column just won, so the count goes up before the
        // comparison.
        EXPECT_EQ(std::stoi(m[3]), ++won[thrower]);
      } else if (std::regex_match(event, m, extra)) {
        EXPECT_EQ(std::stoi(m[2]), thrower);
        EXPECT_TRUE(dice[1] == chosen || dice[2] == chosen);
      } else if (std::regex_match(event, m, end)) {
        winner = m[1];
      } else if (event.rfind("Het spel begint: Speler 1 stapelt links", 0) != 0) {
        // Apart from the opening sentence, anything that fits no pattern fails the test, so a new
        // or reworded event has to be given a pattern here.
        ADD_FAILURE() << "an event a listener could not place";
      }
    }
    // Stops here if no winner was told, since converting an empty string to a number would throw.
    ASSERT_FALSE(winner.empty());
    EXPECT_EQ(won[std::stoi(winner)], 3);
    // A winning throw does not pass the turn, so the current player is still the winner when the
    // match is over.
    EXPECT_EQ(winner, std::to_string(match.currentPlayer));
  }
}

}  // namespace
