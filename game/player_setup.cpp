/*
 * Decides for player 1 and then player 2 who plays, and stores the outcome in match.playerName. No
 * separate flag marks the computer: kComputerName is stored as the name, and IsComputer compares
 * with it later. Escape at the yes/no question throws AbandonToMenu, which skips whatever set-up
 * was still to come.
 */
#include "game/player_setup.h"

#include "game/game_state.h"
#include "screen/console.h"
#include "ui/blanks.h"
#include "ui/display.h"
#include "ui/edit_field.h"
#include "ui/key_answers.h"
#include "ui/narration.h"
#include "ui/prompt_scope.h"

namespace {

// Both texts in front of the name start in column 20 and take 26 cells, so the name begins at 20 +
// 26 = 46.
constexpr int kNameColumn = 46;

constexpr PromptKey kComputerKeys[] = {
    {Key::Char('J'), "J", "ja, de computer speelt"},
    {Key::Char('N'), "N", "nee, een mens speelt"},
    {Key::Char(kEscape), "Esc", "terug naar het menu"},
};

// The answer to "COMPUTER? (J/N)": true for J.
bool AskComputer(const std::string& speler) {
  const PromptScope prompt({kComputerKeys});
  NarrateQuestion(speler + ": COMPUTER?", {kComputerKeys});
  // Keys typed ahead, perhaps for the previous player, must not answer this question.
  DiscardKeys();
  for (;;) {
    const Key key = WaitForKey();
    if (key.IsChar(kEscape)) throw AbandonToMenu{};
    if (key.IsLetter('J')) return true;
    if (key.IsLetter('N')) return false;
    ClickSound();
  }
}

void SetUpPlayer(int player) {
  // Player 1 is set up on row 14, player 2 on row 16.
  const int row = 2 * player + 12;
  const std::string speler = "Speler " + std::to_string(player);

  SetSchemeColor(kGeneral);
  MoveCursor(row, 20);
  PrintText(speler + ": ............... COMPUTER? (J/N)");
  const bool computer = AskComputer(speler);
  MoveCursor(row, 20);
  PrintText(Blanks(50));

  if (computer) {
    match.playerName[player] = kComputerName;
    MoveCursor(row, 20);
    PrintText(speler + ": ............... ");
    SetColor(0, 7);
    MoveCursor(row, kNameColumn);
    PrintText(kComputerName);
    Narrate(speler + ": de computer speelt.");
    return;
  }

  MoveCursor(row, 20);
  PrintText(speler + ": Wat is Uw naam? ");
  Narrate(speler + ": wat is Uw naam? Typ hem en druk op Enter; Esc gaat terug naar het menu.");
  SetColor(0, 7);
  std::string name = EditField(kNameWidth, "");
  // Eight blanks mean that no name was given. The replacement, such as "Speler 1", is exactly
  // eight characters long and so covers the whole field.
  if (name == std::string(kNameWidth, ' ')) {
    name = speler;
    MoveCursor(row, kNameColumn);
    PrintText(name);
  }
  match.playerName[player] = name;
  // Blanks at the end would count in the name's length, which the status row uses to work out its
  // dots.
  TrimRight(match.playerName[player]);
  Narrate(speler + " heet " + Cp437InWords(match.playerName[player]) + ".");
}

}  // namespace

void SetupPlayers() {
  SetSchemeColor(kGeneral);
  for (int row = 11; row <= 22; ++row) {
    MoveCursor(row, 5);
    PrintText(Blanks(71));
  }
  SetUpPlayer(1);
  SetUpPlayer(2);
  Delay(1);
}

void TrimRight(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}
