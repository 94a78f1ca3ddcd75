#include "shell/error_trap.h"

#include <cstdlib>

#include "screen/console.h"
#include "shell/main_program.h"

std::int16_t errorCode = 0;

void InstallErrorTrap() {
  SetErrorHandler(ErrorTrap);
  quitProgram = 0;
}

// Any other error is passed over: the failing step has already been skipped.
void ErrorTrap(int errorNumber) {
  errorCode = static_cast<std::int16_t>(errorNumber);
  if (errorNumber == kErrorStringSpaceCorrupt) {
    CloseConsole();
    std::exit(EXIT_FAILURE);
  }
}
