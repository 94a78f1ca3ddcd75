/*
 * Asks a person for a column and polls until a digit from 1 to 6 comes, returned as a number: '4'
 * gives 4.
 */
#include "game/confirm_quit.h"
#include "game/turn.h"
#include "screen/console.h"
#include "ui/key_answers.h"

int ReadHumanChoice() {
  SetColor(15, 0);
  PrintText(" Maak Uw keuze (1-6)                ");
  for (;;) {
    const Key key = ReadKey();
    if (key.kind == Key::Kind::Char && key.code >= '1' && key.code <= '6') return key.code - '0';
    if (key.IsChar(kEscape)) {
      ConfirmQuit();
    } else if (!key.IsEmpty()) {
      ClickSound();
    }
  }
}
