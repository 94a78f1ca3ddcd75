/*
 * Paints the fixed parts of the playing screen and supplies the glyph and colour that stand for
 * each player. DrawBoard clears the screen first, then places the title, credit and side boxes on
 * the right and the message box and playing field on the left. Each block sets its colour before
 * printing, and later text overwrites earlier cells, so the order matters.
 */
#include "game/board.h"

#include "screen/console.h"
#include "screen/cp437.h"
#include "ui/display.h"

namespace {

// Centred in the credit box; each line exactly 9 characters.
constexpr const char* kCredits[] = {"Spel voor", "2 spelers", "  1990   "};

void PrintAt(int row, int column, std::string_view text) {
  MoveCursor(row, column);
  PrintText(text);
}

}  // namespace

std::string_view PlayerGlyph(int player) {
  return player == 1 ? "░"_cp437 : "█"_cp437;
}

int PlayerColor(int player) {
  return player == 1 ? 14 : 4;
}

void DrawBoard() {
  SetColor(15, 0);
  ClearScreen();

  // The board has no scheme of its own for a monochrome display.
  if (MonochromeDisplay()) {
    SetColor(0, 7);
  } else {
    SetSchemeColor(kGeneral);
  }
  PrintAt(1, 58, "╔═══════════════════╗"_cp437);
  PrintAt(2, 58, "║     TORVELIK      ║"_cp437);
  PrintAt(3, 58, "╚═══════════════════╝"_cp437);

  SetColor(15, 0);
  PrintAt(5, 58, "╔═══════════════════╗"_cp437);
  for (int row = 6; row <= 8; ++row) PrintAt(row, 58, "║                   ║"_cp437);
  PrintAt(9, 58, "╚═══════════════════╝"_cp437);

  SetColor(7, 0);
  // The box's inside spans columns 59 to 77, 19 cells; a 9-character line leaves 5 on each side,
  // hence column 64.
  for (int line = 0; line < 3; ++line) PrintAt(6 + line, 64, kCredits[line]);

  SetColor(15, 0);
  PrintAt(11, 58, "╔═══════════════════╗"_cp437);
  // Only the two side walls are drawn; the cells between them keep what ClearScreen left.
  for (int row = 12; row <= 24; ++row) {
    PrintAt(row, 58, "║"_cp437);
    PrintAt(row, 78, "║"_cp437);
  }
  PrintAt(25, 58, "╚═══════════════════╝"_cp437);

  PrintAt(23, 1, "╔═════════════════════════════════════════════════════╗"_cp437);
  PrintAt(24, 1, "║                                                     ║"_cp437);
  PrintAt(25, 1, "╚═════════════════════════════════════════════════════╝"_cp437);

  PrintAt(1, 1, " - - - - - - - - - - - - - - - - - - - - - - - - - - - ");
  for (int row = 2; row <= 20; ++row) {
    PrintAt(row, 1, "*");
    PrintAt(row, 55, "*");
  }
  // Seven shaded cells precede each digit, so face n stands in column 8n: 1 in column 8, 6 in
  // column 48.
  PrintAt(21, 1, "▒▒▒▒▒▒▒1▒▒▒▒▒▒▒2▒▒▒▒▒▒▒3▒▒▒▒▒▒▒4▒▒▒▒▒▒▒5▒▒▒▒▒▒▒6▒▒▒▒▒▒▒"_cp437);

  // Has to follow the base line, which would otherwise paint over these glyphs in row 21.
  for (int face = 1; face <= 6; ++face) {
    for (int player = 1; player <= 2; ++player) {
      SetColor(PlayerColor(player), 0);
      PrintAt(21, StackScreenColumn(player, face), PlayerGlyph(player));
    }
  }
}
