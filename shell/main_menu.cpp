/*
 * Draws the menu over the middle of the title screen, passes the same choices to the prompt and
 * the narration, then reads keys until one of them is a choice.
 */
#include "shell/main_menu.h"
#include "screen/console.h"
#include "ui/blanks.h"
#include "ui/display.h"
#include "ui/key_answers.h"
#include "ui/narration.h"
#include "ui/prompt_scope.h"

namespace {

constexpr PromptKey kMenuKeys[] = {
    {Key::Char('1'), "1", "Torvelik spelen"},
    {Key::Char('2'), "2", "Instrukties"},
    {Key::Char('9'), "9", "Einde programma"},
};

}  // namespace

int MainMenu() {
  SetSchemeColor(kGeneral);
  // Blanks columns 5 to 75 only, leaving the rest of the screen as it is.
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

  const PromptScope prompt({kMenuKeys});
  NarrateQuestion("TORVELIK, hoofdmenu. Kies een mogelijkheid.", {kMenuKeys});
  TellStanding("Er is geen spel bezig.");
  // Keys typed before the menu stood complete must not choose from it.
  DiscardKeys();
  for (;;) {
    const Key key = WaitForKey();
    // Digit codes are consecutive, so '9' - '0' gives 9.
    if (key.IsChar('1') || key.IsChar('2') || key.IsChar('9')) return key.code - '0';
    ClickSound();
  }
}
