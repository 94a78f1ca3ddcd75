/*
 * Sets up the display and the error trap, then alternates between the menu and the chosen part
 * until the menu returns 9.
 */
#include "shell/main_program.h"

#include "game/match.h"
#include "game/player_setup.h"
#include "instructions/instructions.h"
#include "screen/console.h"
#include "shell/error_trap.h"
#include "shell/main_menu.h"
#include "ui/display.h"
#include "ui/key_answers.h"
#include "ui/title.h"

void MainProgram() {
  InitDisplay();
  InstallErrorTrap();
  ShowTitle();
  bool quitProgram = false;
  while (!quitProgram) {
    // The try stands inside the loop, so abandoning a game or its set-up leads back to the menu
    // instead of ending the program.
    try {
      switch (MainMenu()) {
        case 1:
          SetupPlayers();
          PlayMatch();
          ShowTitle();
          break;
        case 2:
          ShowInstructions();
          ShowTitle();
          break;
        default:
          quitProgram = true;
      }
    } catch (const AbandonToMenu&) {
      // Back to the loop test; the title is not drawn again.
    }
  }
  SetColor(7, 0);
  ClearScreen();
  CloseConsole();
}
