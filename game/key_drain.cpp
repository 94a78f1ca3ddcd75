#include "game/key_drain.h"

#include "game/confirm_quit.h"
#include "screen/console.h"

void DrainKeys() {
  for (Key key = ReadKey(); !key.IsEmpty(); key = ReadKey()) {
    if (key.IsChar(kEscape)) {
      ConfirmQuit();
      // Keys pressed while the dialog was open are not meant for the match.
      DiscardKeys();
    }
  }
}
