#include "shell/main_menu.h"
#include "screen/console.h"
#include "ui/blanks.h"
#include "ui/display.h"
#include "ui/key_answers.h"

int MainMenu() {
  SetSchemeColor(kGeneral);
  for (int row = 10; row <= 22; ++row) {
    MoveCursor(row, 5);
    PrintText(Blanks(71));
  }
  MoveCursor(15, 31);
  PrintText("1. Torvelik spelen");
  NewLine();
  MoveCursor(16, 31);
  PrintText("2. Instrukties");
  NewLine();
  MoveCursor(17, 31);
  PrintText("9. Einde programma");
  NewLine();
  SetSchemeColor(kGeneral);
  MoveCursor(20, 30);
  PrintText("Kies een mogelijkheid");

  DiscardKeys();
  Key key;
  auto accepted = [](const Key& k) { return k.IsChar('1') || k.IsChar('2') || k.IsChar('9'); };
  while (!accepted(key)) {
    key = ReadKey();
    if (!key.IsEmpty() && !accepted(key)) {
      ClickSound();
      key = Key{};
    }
  }
  return key.code - '0';
}
