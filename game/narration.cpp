/*
 * Puts the events of a match into Dutch sentences. Each event function returns at once unless
 * Narrating() holds, then builds its words from the shared match state, so callers must update
 * that state first. Narrate carries the event itself. The start, a new turn and changes to a
 * column are followed by TellMatchStanding, which describes the whole board.
 */
#include "game/narration.h"

#include "game/game_state.h"
#include "screen/console.h"
#include "ui/narration.h"

namespace {

std::string ColumnsWord(int count) {
  return std::to_string(count) + (count == 1 ? " kolom" : " kolommen");
}

// Returns 0 while the column is undecided. A stack of kFillLimit blocks that has not been marked
// yet still counts as undecided.
int Winner(int face) {
  for (int player = 1; player <= 2; ++player)
    if (match.columnHeight[player][face] == kWonMark) return player;
  return 0;
}

std::string ColumnInWords(int face) {
  std::string words = "kolom " + std::to_string(face) + ": ";
  // A won column is told without heights, since the winner's entry is then the mark 21 and not a
  // number of blocks.
  if (const int winner = Winner(face)) return words + "gewonnen door " + SpokenName(winner);
  return words + SpokenName(1) + " " + std::to_string(match.columnHeight[1][face]) + ", " +
         SpokenName(2) + " " + std::to_string(match.columnHeight[2][face]);
}

void TellMatchStanding() {
  std::string words = "Stand: " + SpokenName(1) + " heeft " + ColumnsWord(match.columnsWon[1]) +
                      " gewonnen, " + SpokenName(2) + " " + ColumnsWord(match.columnsWon[2]) + ".";
  for (int face = 1; face <= kColumnCount; ++face) {
    std::string column = ColumnInWords(face);
    // Overwrites the k of "kolom", as the text becomes a sentence of its own here.
    column[0] = 'K';
    words += " " + column + ".";
  }
  // Once the match is won nobody's turn comes: the winner is told instead.
  const bool won = match.columnsWon[match.currentPlayer] >= kColumnsToWin;
  words += " " + SpokenName(match.currentPlayer) +
           (won ? " heeft het spel gewonnen." : " is aan de beurt.");
  TellStanding(words);
}

}  // namespace

std::string SpokenName(int player) {
  // The names are compared as shown, cut to kNameWidth, so two long names that differ only after
  // that point are also replaced by numbers. Two computer players become "Speler 1" and "Speler 2"
  // in the same way.
  if (ShownName(1) == ShownName(2)) return "Speler " + std::to_string(player);
  return Cp437InWords(ShownName(player));
}

void NarrateMatchStart() {
  if (!Narrating()) return;
  Narrate("Het spel begint: " + SpokenName(1) + " stapelt links in geel, " + SpokenName(2) +
          " rechts in rood. Wie het eerst 3 kolommen van 20 blokken vult, wint.");
  TellMatchStanding();
}

void NarrateTurn() {
  if (!Narrating()) return;
  const int player = match.currentPlayer;
  // PlayTurn updates previousThrower only after this call, so it still holds the thrower of the
  // turn before. If that is the current player, an extra throw was granted; before the first throw
  // it is 0 and matches nobody.
  std::string words =
      SpokenName(player) +
      (player == match.previousThrower ? " is weer aan de beurt." : " is aan de beurt.");
  if (!IsComputer(player))
    words += " Maak Uw keuze: toets 1 tot 6 kiest een kolom, Esc breekt het spel af.";
  Narrate(words);
  TellMatchStanding();
}

void NarrateChoice(int column) {
  if (!Narrating()) return;
  Narrate(SpokenName(match.currentPlayer) + " kiest kolom " + std::to_string(column) + ".");
}

void NarrateDice() {
  if (!Narrating()) return;
  Narrate("Worp: " + std::to_string(match.dice[1]) + " en " + std::to_string(match.dice[2]) + ".");
}

void NarrateColumn(int face) {
  if (!Narrating()) return;
  std::string words = ColumnInWords(face);
  words[0] = 'K';
  Narrate(words + ".");
  TellMatchStanding();
}

void NarrateWonColumn(int player, int face) {
  if (!Narrating()) return;
  // The count must already include this column: RecordWonColumn raises it first, so a first win is
  // told as "1 kolom".
  Narrate(SpokenName(player) + " wint kolom " + std::to_string(face) + " en heeft nu " +
          ColumnsWord(match.columnsWon[player]) + ".");
  TellMatchStanding();
}

void NarrateExtraThrow(int column) {
  if (!Narrating()) return;
  Narrate("Een dobbelsteen toont kolom " + std::to_string(column) + ": " +
          SpokenName(match.currentPlayer) + " mag nog een keer gooien.");
}

void NarrateWinner() {
  if (!Narrating()) return;
  Narrate(SpokenName(match.currentPlayer) + " wint het spel met " +
          ColumnsWord(match.columnsWon[match.currentPlayer]) + "! Druk op een toets.");
}
