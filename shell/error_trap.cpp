#include "shell/error_trap.h"

#include "screen/console.h"

std::int16_t errorCode = 0;

void InstallErrorTrap() {
  SetErrorHandler(ErrorTrap);
}

// The error is passed over: the failing step has already been skipped. The console reports no
// error the program could not go on after.
void ErrorTrap(int errorNumber) {
  errorCode = static_cast<std::int16_t>(errorNumber);
}
