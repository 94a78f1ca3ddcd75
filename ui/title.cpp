/*
 * Paints the title screen in text mode. DrawFrame has to come first, because it clears the page
 * and blanks the inside of the border; the block letters and the credit are then written over it.
 * Rows are built as code page strings, one byte for each screen column.
 */
#include "ui/title.h"

#include <array>
#include <string>
#include <string_view>

#include "screen/console.h"
#include "screen/cp437.h"
#include "ui/blanks.h"
#include "ui/display.h"

namespace {

// Each letter on a grid of 3 by 5 cells, "#" set.
using Letter = std::array<const char*, 5>;
// Indexed by letter, then grid row, then cell.
constexpr std::array<Letter, 8> kTorvelik = {{
    {"###", ".#.", ".#.", ".#.", ".#."},  // T
    {"###", "#.#", "#.#", "#.#", "###"},  // O
    {"##.", "#.#", "##.", "#.#", "#.#"},  // R
    {"#.#", "#.#", "#.#", "#.#", ".#."},  // V
    {"###", "#..", "##.", "#..", "###"},  // E
    {"#..", "#..", "#..", "#..", "###"},  // L
    {"###", ".#.", ".#.", ".#.", "###"},  // I
    {"#.#", "##.", "#..", "##.", "#.#"},  // K
}};

constexpr char kCredit[] = " (C) 1990 TorvelikSoft NL ";

std::string ArtRow(int row) {
  constexpr std::string_view block = "▓▓"_cp437;
  std::string line;
  for (std::size_t letter = 0; letter < kTorvelik.size(); ++letter) {
    if (letter > 0) line += "  ";
    // A cell is two columns wide, so the eight letters take 48 columns and the seven gaps 14.
    // Those 62 columns, drawn from column 10, end at 71, inside the frame.
    for (int cell = 0; cell < 3; ++cell) line += kTorvelik[letter][row][cell] == '#' ? block : "  ";
  }
  return line;
}

void DrawTitleArt() {
  SetSchemeColor(kGeneral);
  for (int row = 0; row < 5; ++row) {
    MoveCursor(5 + row, 10);
    PrintText(ArtRow(row));
    NewLine();
  }
}

void DrawCredit() {
  // sizeof also counts the closing zero, hence the - 1.
  static_assert(sizeof(kCredit) - 1 == 26, "the credit fills columns 27 to 52");
  SetColor(15, 0);
  // Row 24 is the lower shade row of the frame, so the credit replaces its middle part.
  MoveCursor(24, 27);
  PrintText(kCredit);
}

}  // namespace

void ShowTitle() {
  DrawFrame();
  DrawTitleArt();
  DrawCredit();
}

void DrawFrame() {
  SetColor(15, 0);
  ClearScreen();
  if (MonochromeDisplay()) {
    SetColor(15, 0);
  } else {
    SetSchemeColor(kBorder);
  }
  constexpr std::string_view shade = "░"_cp437;
  std::string shadeRow;
  for (int i = 0; i < 79; ++i) shadeRow += shade;
  std::string doubleLine;
  // 71 plus the four characters at either end makes 79, the width of shadeRow, and puts the
  // right-hand bar at column 76.
  for (int i = 0; i < 71; ++i) doubleLine += "═"_cp437;

  MoveCursor(1, 1);
  PrintText(shadeRow);
  MoveCursor(2, 1);
  PrintText("░░░╔"_cp437);
  PrintText(doubleLine);
  PrintText("╗░░░"_cp437);
  for (int row = 3; row <= 22; ++row) {
    MoveCursor(row, 1);
    PrintText("░░░║"_cp437);
    MoveCursor(row, 76);
    PrintText("║░░░"_cp437);
  }
  MoveCursor(23, 1);
  PrintText("░░░╚"_cp437);
  PrintText(doubleLine);
  PrintText("╝░░░"_cp437);
  MoveCursor(24, 1);
  PrintText(shadeRow);

  // Fills columns 5 to 75, between the bars, with the general colours, which stay in force
  // afterwards.
  for (int row = 3; row <= 22; ++row) {
    SetSchemeColor(kGeneral);
    MoveCursor(row, 5);
    PrintText(Blanks(71));
  }
}
