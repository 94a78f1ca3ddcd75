#include "instructions/instructions.h"

#include <string>

#include "screen/console.h"
#include "ui/blanks.h"
#include "ui/display.h"
#include "ui/key_answers.h"
#include "ui/title.h"

namespace {

constexpr int kFirstPage = 1;
constexpr int kLastPage = 3;

void DrawBars() {
  if (MonochromeDisplay()) {
    SetColor(0, 7);
  } else {
    SetSchemeColor(kBars);
  }
  MoveCursor(3, 5);
  PrintText(" INSTRUKTIES TORVELIK" + std::string(50, ' '));
  MoveCursor(22, 5);
  PrintText(" [Esc] Hoofdmenu     [PgUp] Vorige pagina     [PgDn] Volgende pagina   ");
}

void ShowPage(int page) {
  for (int row = 4; row <= 21; ++row) {
    MoveCursor(row, 5);
    PrintText(Blanks(71));
  }
  switch (page) {
    case 1:
      InstructionsPage1();
      break;
    case 2:
      InstructionsPage2();
      break;
    default:
      InstructionsPage3();
  }
}

}  // namespace

void ShowInstructions() {
  DrawFrame();
  DrawBars();
  SetSchemeColor(kGeneral);
  int page = kFirstPage;
  for (;;) {
    ShowPage(page);
    DiscardKeys();
    Key key;
    for (;;) {
      key = ReadKey();
      if ((key.IsExtended(kPgUp) && page > kFirstPage) ||
          (key.IsExtended(kPgDn) && page < kLastPage) || key.IsChar(kEscape))
        break;
      if (!key.IsEmpty()) ClickSound();
    }
    if (key.IsChar(kEscape)) return;
    page += key.IsExtended(kPgDn) ? 1 : -1;
  }
}
