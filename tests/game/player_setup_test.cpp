/*
 * Scripts keys into a headless backend, runs the player set-up directly or from the main menu, and
 * checks the names in match, the screen, the click tones and the time used. Start must come before
 * Press, because it sets up the backend that receives the keys. A run ends by returning, by
 * waiting for a key that never comes, or by throwing AbandonToMenu.
 */
#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/player_setup.h"
#include "screen/console.h"
#include "shell/main_program.h"
#include "tests/support/golden.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/screen_text.h"
#include "ui/display.h"
#include "ui/key_answers.h"
#include "ui/title.h"

namespace {

constexpr SubTicks kLater = HeadlessBackend::kNoon + 1;

class PlayerSetup : public HeadlessTest {
 protected:
  void Start(bool color = true) {
    UseBackend(color);
    InitDisplay();
    ShowTitle();
    // The old names show which entries a run has written: an abandoned one leaves "old two" in
    // place.
    match.playerName = {"", "old one", "old two"};
  }

  // Keys that arrive one by one once the set-up waits.
  void Press(std::string_view keys) {
    // Each key gets its own sub-tick. Start does not reset when_, so a later case in a loop gets
    // later times, still in order.
    for (char ch : keys) backend().TypeAt(when_++, Key::Char(static_cast<std::uint8_t>(ch)));
  }
  void Press(Key key) { backend().TypeAt(when_++, key); }

  int Clicks() {
    int clicks = 0;
    for (const Tone& t : backend().ToneLog()) clicks += t.frequency == 200;
    return clicks;
  }

 private:
  SubTicks when_ = kLater;
};

TEST_F(PlayerSetup, PersonAndComputerOnAColourDisplay) {
  Start(true);
  Press("nAnna\rj");
  SetupPlayers();
  ExpectScreenMatchesGolden("setup_person_computer_colour");
}

TEST_F(PlayerSetup, DefaultNameAndComputerOnAMonochromeDisplay) {
  Start(false);
  Press("N\rJ");
  SetupPlayers();
  ExpectScreenMatchesGolden("setup_default_computer_mono");
}

TEST_F(PlayerSetup, QuestionWaitsOnItsRow) {
  Start(true);
  Press("j");
  EXPECT_TRUE(RunUntilWaitingForKey(SetupPlayers));
  EXPECT_EQ(RowText(14, 20, 60), "Speler 1: ............... COMPUTER       ");
  EXPECT_EQ(RowText(16, 20, 60), "Speler 2: ............... COMPUTER? (J/N)");
  EXPECT_EQ(ReadScreenAttr(16, 20), 0x4F);
  // COMPUTER starts at column 46: 20 plus ten cells of "Speler 1: ", fifteen dots and a space.
  EXPECT_EQ(ReadScreenAttr(14, 46), 0x70);
}

struct NameCase {
  const char* keys;
  const char* player1;
  const char* player2;
};

TEST_F(PlayerSetup, Names) {
  // An n opens the name field. A blank name gives the default, leading blanks stay, trailing ones
  // go, and letters past the eighth are dropped without a click.
  const NameCase cases[] = {
      {"jj", "COMPUTER", "COMPUTER"},
      {"nAnna\rnAnna\r", "Anna", "Anna"},
      {"n\rn   \r", "Speler 1", "Speler 2"},
      {"n  Bo  \rnABCDEFGHIJ\r", "  Bo", "ABCDEFGH"},
      {"nCOMPUTER\rnComputer\r", "COMPUTER", "Computer"},
  };
  for (const auto& c : cases) {
    Start();
    Press(c.keys);
    SetupPlayers();
    EXPECT_EQ(match.playerName[1], c.player1) << c.keys;
    EXPECT_EQ(match.playerName[2], c.player2) << c.keys;
    // COMPUTER typed as a name makes a computer player too, so the name decides here, not the
    // answer.
    EXPECT_EQ(IsComputer(1), std::string(c.player1) == "COMPUTER") << c.keys;
    EXPECT_EQ(Clicks(), 0) << c.keys;
  }
}

TEST_F(PlayerSetup, DefaultNameIsShownInTheFieldBeforeThePause) {
  Start();
  Press("n\rj");
  const SubTicks before = backend().Now();
  SetupPlayers();
  EXPECT_EQ(RowText(14, 20, 53), "Speler 1: Wat is Uw naam? Speler 1");
  EXPECT_EQ(ReadScreenAttr(14, 53), 0x70);
  // The span includes the waits for the scripted keys, so only a minimum is checked.
  EXPECT_GE(backend().Now() - before, 18 * kSubTicksPerTick) << "a one-second pause ends it";
}

TEST_F(PlayerSetup, WrongAnswersClickAndTypedAheadKeysAreDiscarded) {
  Start();
  backend().Type("j");
  Press("xy1");
  Press(Key::Extended(kF1));
  Press(Key::Char(kEnter));
  Press("jj");
  SetupPlayers();
  // One click each for x, y, 1, F1 and Enter.
  EXPECT_EQ(Clicks(), 5);
  EXPECT_EQ(match.playerName[1], "COMPUTER");
}

TEST_F(PlayerSetup, EscapeAbandonsAtTheQuestionAndInTheNameField) {
  // The second script escapes with "An" half typed, which must not reach playerName[2].
  const char* scripts[] = {"j\x1b", "jnAn\x1b"};
  for (const char* keys : scripts) {
    Start();
    Press(keys);
    EXPECT_THROW(SetupPlayers(), AbandonToMenu) << keys;
    EXPECT_EQ(match.playerName[1], "COMPUTER") << keys;
    EXPECT_EQ(match.playerName[2], "old two") << keys;
  }
}

TEST_F(PlayerSetup, EscapeBringsBackTheMenuOverTheSetUpScreen) {
  UseBackend(true);
  backend().TypeAt(kLater, Key::Char('1'));
  backend().TypeAt(kLater + 1, Key::Char('j'));
  backend().TypeAt(kLater + 2, Key::Char(kEscape));
  EXPECT_TRUE(RunUntilWaitingForKey(MainProgram));
  EXPECT_NE(RowText(5, 5, 75).find("▓▓▓▓▓▓"), std::string::npos) << "the title art stays";
  EXPECT_EQ(RowText(14, 5, 75), std::string(71, ' ')) << "the set-up line is blanked";
  EXPECT_EQ(RowText(15, 31, 48), "1. Torvelik spelen");
}

TEST(TrimRight, RemovesOnlyTrailingBlanks) {
  const std::pair<std::string, std::string> cases[] = {
      {"Anna    ", "Anna"}, {"        ", ""}, {"", ""}, {" a b  ", " a b"}, {"ab", "ab"}};
  // Takes a copy of each pair, since TrimRight changes its argument in place and the table is
  // const.
  for (auto [input, expected] : cases) {
    TrimRight(input);
    EXPECT_EQ(input, expected);
  }
}

}  // namespace
