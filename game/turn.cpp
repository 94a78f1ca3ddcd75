#include "game/turn.h"

#include <string>
#include <utility>

#include "game/board.h"
#include "game/computer_player.h"
#include "game/confirm_quit.h"
#include "game/dice.h"
#include "game/game_state.h"
#include "game/match.h"
#include "game/narration.h"
#include "game/stacking.h"
#include "screen/console.h"
#include "screen/cp437.h"
#include "ui/blanks.h"
#include "ui/key_answers.h"
#include "ui/prompt_scope.h"

namespace {

// Redraws the dice panel empty, so the last throw's dice are gone.
void ClearDicePanel();
// The thrower's glyph, beeps (one for player 1, two for player 2) and name on the status row.
void ShowTurnBanner();
// Waits for a person's column, 1 to 6; any other key clicks, Escape asks to abandon.
int ReadHumanChoice();

}  // namespace

bool PlayTurn() {
  // Seeded every turn, so the dice follow the moment each throw is made.
  Randomize(TimerSeconds());
  DrainKeys();
  ClearDicePanel();
  Delay(0.1);
  ShowTurnBanner();
  NarrateTurn();
  match.previousThrower = match.currentPlayer;
  if (IsComputer(match.currentPlayer)) {
    match.chosenColumn = static_cast<std::int16_t>(ChooseComputerColumn());
    NarrateChoice(match.chosenColumn);
    AnnounceComputerChoice(match.chosenColumn);
  } else {
    match.chosenColumn = static_cast<std::int16_t>(ReadHumanChoice());
    NarrateChoice(match.chosenColumn);
  }
  PlayThrow(match.chosenColumn);
  return EndTurn();
}

// ---- The start: an empty dice panel and the player's banner ----

namespace {

void ClearDicePanel() {
  SetColor(15, 0);
  MoveCursor(11, 58);
  PrintText("╔═══════════════════╗"_cp437);
  for (int row = 12; row <= 24; ++row) {
    MoveCursor(row, 58);
    PrintText("║                   ║"_cp437);
  }
  MoveCursor(25, 58);
  PrintText("╚═══════════════════╝"_cp437);
}

void ShowTurnBanner() {
  MoveCursor(24, 4);
  SetColor(PlayerColor(match.currentPlayer), 0);
  PrintText(PlayerGlyph(match.currentPlayer));
  PlayTone(400, 0.4);
  if (match.currentPlayer == 2) {
    PlayTone(kSilentFrequency, 1.2);
    PlayTone(400, 0.4);
  }
  // Name and dots take 11 columns, so the message after them always starts in column 18.
  const std::string name = ShownName(match.currentPlayer);
  SetColor(7, 0);
  PrintText("  ");
  PrintText(name);
  PrintText(std::string(11 - name.size(), '.'));
}

// ---- The choice of a person ----

constexpr PromptKey kChoiceKeys[] = {
    {Key::Char('1'), "1", "kolom 1"},
    {Key::Char('2'), "2", "kolom 2"},
    {Key::Char('3'), "3", "kolom 3"},
    {Key::Char('4'), "4", "kolom 4"},
    {Key::Char('5'), "5", "kolom 5"},
    {Key::Char('6'), "6", "kolom 6"},
    {Key::Char(kEscape), "Esc", "spel afbreken"},
};

int ReadHumanChoice() {
  SetColor(15, 0);
  PrintText(" Maak Uw keuze (1-6)                ");
  const PromptScope prompt({kChoiceKeys});
  for (;;) {
    const Key key = WaitForKey();
    if (key.kind == Key::Kind::Char && key.code >= '1' && key.code <= '6') return key.code - '0';
    if (key.IsChar(kEscape)) {
      ConfirmQuit();
    } else {
      ClickSound();
    }
  }
}

}  // namespace

// ---- The throw ----

namespace {

void GrantExtraThrow(int column) {
  NarrateExtraThrow(column);
  for (int frequency = 200; frequency <= 400; frequency += 50) PlayTone(frequency, 2);
  SetColor(15, 0);
  MoveCursor(24, 18);
  PrintText(" Nog een keer gooien!!!             ");
  Delay(1);
  // The exchange at the end of the turn swaps them back: the same player throws again.
  std::swap(match.currentPlayer, match.otherPlayer);
}

}  // namespace

void PlayThrow(int column) {
  SetColor(7, 0);
  MoveCursor(24, 18);
  PrintText(Blanks(36));

  SetColor(31, 0);
  MoveCursor(22, FaceScreenColumn(column));
  PrintText("*");
  Delay(0.3);

  RollDice();
  StackColumns(column);
  Delay(0.2);

  SetColor(7, 0);
  MoveCursor(22, 1);
  PrintText(Blanks(55));

  const bool hit = column == match.dice[1] || column == match.dice[2];
  if (hit && match.columnsWon[match.currentPlayer] < kColumnsToWin) GrantExtraThrow(column);
}

// ---- The end ----

bool EndTurn() {
  Delay(0.2);
  SetColor(15, 0);
  MoveCursor(24, 4);
  PrintText(Blanks(51));
  Delay(0.2);
  // After an extra throw the current player is the thrower's opponent, who has not won.
  if (match.columnsWon[match.currentPlayer] >= kColumnsToWin) {
    ShowMatchWinner();
    return false;
  }
  std::swap(match.currentPlayer, match.otherPlayer);
  return true;
}
