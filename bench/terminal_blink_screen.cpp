// The title screen with a blinking column marker and a blinking won stack, as a match shows
// them, until a key is pressed: what the terminal benchmark measures one blink frame on.

#include "screen/console.h"
#include "screen/cp437.h"
#include "screen/terminal/terminal_backend.h"
#include "ui/display.h"
#include "ui/title.h"

int main() {
  if (TerminalBackend::CheckTerminal()) return 1;
  TerminalBackend terminal({});
  AttachBackend(terminal);
  try {
    InitDisplay();
    ShowTitle();
    SetColor(30, 0);
    for (int row = 1; row <= 21; ++row) {
      MoveCursor(row, 7);
      PrintText("░"_cp437);
    }
    SetColor(31, 0);
    MoveCursor(22, 8);
    PrintText("*");
    WaitForKey();
    CloseConsole();
  } catch (const TerminalSignal&) {
    terminal.Close();
    return 1;
  }
  return 0;
}
