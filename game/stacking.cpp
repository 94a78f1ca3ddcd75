/*
 * Turns a throw into blocks on the board. StackColumns takes the dice one after the other: an open
 * face gets a block, a second one if it is the chosen column, and a full stack is recorded as won
 * before the next die is looked at. Keys are drained between these steps, so an Escape can end the
 * match partway through a throw.
 */
#include "game/stacking.h"

#include "game/board.h"
#include "game/confirm_quit.h"
#include "game/game_state.h"
#include "game/narration.h"
#include "screen/console.h"

namespace {

struct BlockTones {
  int low;
  int high;
};

constexpr BlockTones kDieBlockTones{500, 800};
constexpr BlockTones kExtraBlockTones{600, 900};

void AddBlock(int player, int face, BlockTones tones) {
  // The height is raised first, so it is the number of the new block: going from 4 to 5 draws on
  // row 21 - 5 = 16.
  const int height = ++match.columnHeight[player][face];
  BlinkBlock(BlockScreenRow(height), StackScreenColumn(player, face), PlayerGlyph(player),
             tones.low, tones.high);
}

void RecordWonColumn(int player, int face) {
  ++match.columnsWon[player];
  // 21 is not below kFillLimit, so from here on ColumnOpen refuses the column to both players.
  match.columnHeight[player][face] = kWonMark;
  for (int tone = 0; tone < 7; ++tone) PlayTone(tone % 2 == 0 ? 800 : 1200, 2);
  SetColor(15, 0);
  const int stack = StackScreenColumn(player, face);
  MoveCursor(1, stack - 1);
  PrintText("*");
  MoveCursor(1, stack + 1);
  PrintText("*");
  Delay(1);
}

}  // namespace

void StackColumns(int column) {
  const int player = match.currentPlayer;
  // Both dice on a column won before the throw add nothing: the second tells nothing new.
  const bool bothOnAWonColumn = match.dice[1] == match.dice[2] && !ColumnOpen(match.dice[1]);
  for (int die = 1; die <= 2; ++die) {
    const int face = match.dice[die];
    // Set again for each die, because BlinkBlock sets no colour and RecordWonColumn leaves white
    // in force.
    SetColor(PlayerColor(player), 0);
    if (ColumnOpen(face)) AddBlock(player, face, kDieBlockTones);
    DrainKeys();
    // The fill limit is checked again: the die block may just have filled the column.
    if (face == column && ColumnOpen(face)) AddBlock(player, face, kExtraBlockTones);
    DrainKeys();
    // A win is counted once, as the recorded height moves on to kWonMark. With 18 blocks and a
    // double on the chosen column, the first die adds blocks 19 and 20 and wins; the second finds
    // the column closed.
    if (match.columnHeight[player][face] == kFillLimit) {
      RecordWonColumn(player, face);
      NarrateWonColumn(player, face);
      if (match.columnsWon[player] == kColumnsToWin) return;
    } else if (die == 1 || !bothOnAWonColumn) {
      NarrateColumn(face);
    }
    DrainKeys();
  }
}

void BlinkBlock(int row, int column, std::string_view glyph, int lowTone, int highTone) {
  // Even frames show the block and odd ones blank it, so the last, frame 6, leaves it standing.
  for (int frame = 0; frame < 7; ++frame) {
    const bool shown = frame % 2 == 0;
    MoveCursor(row, column);
    PrintText(shown ? glyph : " ");
    if (frame < 6) PlayTone(shown ? lowTone : highTone, 1);
    Delay(0.2);
  }
}
