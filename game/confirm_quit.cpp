/*
 * Interrupts a match to ask whether it should be given up. The screen is saved before the dialog
 * covers it, so a refusal can put it back and return to the caller. Consent throws AbandonToMenu
 * instead, which unwinds through the turn that was running. DrainKeys is the way in for code that
 * polls between steps: it empties the key queue and raises the question for an Escape it finds
 * there.
 */
#include "game/confirm_quit.h"

#include <string_view>

#include "screen/console.h"
#include "screen/cp437.h"
#include "ui/display.h"
#include "ui/key_answers.h"
#include "ui/narration.h"
#include "ui/prompt_scope.h"
#include "ui/snapshot.h"
#include "ui/title.h"

namespace {

constexpr PromptKey kQuitKeys[] = {
    {Key::Char('J'), "J", "ja, spel afbreken"},
    {Key::Char('N'), "N", "nee, verder spelen"},
};

void DrawDialog() {
  SetSchemeColor(kDialog);
  constexpr std::string_view kLines[] = {
      "╔════════════════════════╗"_cp437, "║                        ║"_cp437,
      "║  Spel afbreken? (J/N)  ║"_cp437, "║                        ║"_cp437,
      "╚════════════════════════╝"_cp437,
  };
  int row = 11;
  for (std::string_view line : kLines) {
    MoveCursor(row++, 27);
    PrintText(line);
    NewLine();
  }
}

}  // namespace

void ConfirmQuit() {
  const SavedScreen saved = SaveScreen();
  DrawDialog();

  const PromptScope prompt({kQuitKeys});
  NarrateQuestion("Spel afbreken?", {kQuitKeys});
  // A key typed before the question was on screen is no answer to it.
  DiscardKeys();
  Key key = WaitForKey();
  while (!key.IsLetter('J') && !key.IsLetter('N')) {
    ClickSound();
    key = WaitForKey();
  }

  if (key.IsLetter('J')) {
    // The title has to be drawn before the throw, because the throw leaves at once and the saved
    // screen is never put back.
    ShowTitle();
    throw AbandonToMenu{};
  }
  RestoreScreen(saved);
  Narrate("Het spel gaat verder.");
}

void DrainKeys() {
  for (Key key = ReadKey(); !key.IsEmpty(); key = ReadKey()) {
    if (key.IsChar(kEscape)) {
      ConfirmQuit();
      // Keys pressed while the dialog was open are not meant for the match.
      DiscardKeys();
    }
  }
}
