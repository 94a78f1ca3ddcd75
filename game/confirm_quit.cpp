#include "game/confirm_quit.h"

#include <cstdint>
#include <string>

#include "screen/console.h"
#include "screen/cp437.h"
#include "screen/snapshot.h"
#include "shell/display.h"
#include "shell/main_program.h"
#include "shell/title.h"

namespace {

// J and N count in either case.
bool IsAnswer(const Key& key, char letter) {
  return key.IsChar(static_cast<std::uint8_t>(letter)) ||
         key.IsChar(static_cast<std::uint8_t>(letter - 'A' + 'a'));
}

void DrawDialog() {
  SetSchemeColor(5);
  const std::string lines[] = {
      "╔════════════════════════╗"_cp437, "║                        ║"_cp437,
      "║  Spel afbreken? (J/N)  ║"_cp437, "║                        ║"_cp437,
      "╚════════════════════════╝"_cp437,
  };
  int row = 11;
  for (const std::string& line : lines) {
    MoveCursor(row++, 27);
    PrintText(line);
    NewLine();
  }
}

}  // namespace

void ConfirmQuit() {
  const SavedScreen saved = SaveScreen();
  DrawDialog();

  // A key typed before the question was on screen is no answer to it.
  while (!ReadKey().IsEmpty()) {
  }
  Key key;
  while (!IsAnswer(key, 'J') && !IsAnswer(key, 'N')) {
    key = ReadKey();
    if (!key.IsEmpty() && !IsAnswer(key, 'J') && !IsAnswer(key, 'N')) {
      ClickSound();
      key = Key{};
    }
  }

  if (IsAnswer(key, 'J')) {
    ShowTitle();
    throw AbandonToMenu{};
  }
  RestoreScreen(saved);
}
