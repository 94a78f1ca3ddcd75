#include "shell/main_program.h"

#include "game/match.h"
#include "game/player_setup.h"
#include "instructions/instructions.h"
#include "screen/console.h"
#include "shell/error_trap.h"
#include "ui/display.h"
#include "ui/key_answers.h"
#include "ui/title.h"

std::int16_t quitProgram = 0;
std::int16_t menuChoice = 0;

void MainProgram() {
  InitDisplay();
  InstallErrorTrap();
  ShowTitle();
  while (quitProgram == 0) {
    try {
      MainMenu();
      switch (menuChoice) {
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
          quitProgram = 1;
      }
    } catch (const AbandonToMenu&) {
      // Back to the loop test; the title is not drawn again.
    }
  }
  SetColor(7, 0);
  ClearScreen();
  CloseConsole();
}
