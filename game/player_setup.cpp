#include "game/player_setup.h"

#include "game/game_state.h"
#include "screen/console.h"
#include "ui/blanks.h"
#include "ui/display.h"
#include "ui/edit_field.h"
#include "ui/key_answers.h"

namespace {

constexpr int kNameColumn = 46;

// The answer to "COMPUTER? (J/N)": true for J.
bool AskComputer() {
  DiscardKeys();
  for (;;) {
    const Key key = ReadKey();
    if (key.IsChar(kEscape)) throw AbandonToMenu{};
    if (key.IsLetter('J')) return true;
    if (key.IsLetter('N')) return false;
    if (!key.IsEmpty()) ClickSound();
  }
}

void SetUpPlayer(int player) {
  const int row = 2 * player + 12;
  const std::string speler = "Speler " + std::to_string(player);

  SetSchemeColor(kGeneral);
  MoveCursor(row, 20);
  PrintText(speler + ": ............... COMPUTER? (J/N)");
  const bool computer = AskComputer();
  MoveCursor(row, 20);
  PrintText(Blanks(50));

  if (computer) {
    match.playerName[player] = kComputerName;
    MoveCursor(row, 20);
    PrintText(speler + ": ............... ");
    SetColor(0, 7);
    MoveCursor(row, kNameColumn);
    PrintText(kComputerName);
    return;
  }

  MoveCursor(row, 20);
  PrintText(speler + ": Wat is Uw naam? ");
  SetColor(0, 7);
  std::string name = EditField(kNameWidth, "");
  if (name == std::string(kNameWidth, ' ')) {
    name = speler;
    MoveCursor(row, kNameColumn);
    PrintText(name);
  }
  match.playerName[player] = name;
  TrimRight(match.playerName[player]);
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
