/*
 * Runs the game on the terminal, in monochrome when --mono is given or NO_COLOR is not empty. The
 * exit status is 0 after a normal end, 2 for an unknown argument and 1 for an exception.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "screen/console.h"
#include "screen/terminal/terminal_backend.h"
#include "shell/main_program.h"

int main(int argc, char** argv) {
  bool monochrome = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mono") == 0) {
      monochrome = true;
    } else {
      std::fprintf(stderr, "usage: %s [--mono]\n", argv[0]);
      return 2;
    }
  }
  const char* noColor = std::getenv("NO_COLOR");
  if (noColor != nullptr && noColor[0] != '\0') monochrome = true;

  TerminalBackend terminal(monochrome);
  AttachBackend(terminal);
  try {
    MainProgram();
  } catch (const std::exception& e) {
    // Closed before the message is printed, not after.
    terminal.Close();
    std::fprintf(stderr, "torvelik: %s\n", e.what());
    return 1;
  }
  return 0;
}
