/*
 * Pages through three screens of instructions until Escape is pressed. ShowInstructions draws the
 * frame and bars once. Each round of its outer loop then fills the area between the bars, sets the
 * prompt to the keys valid on that page and waits. The inner loop lets through only keys that have
 * an effect there, so the page number stays within its limits.
 */
#include "instructions/instructions.h"

#include <string>

#include "screen/console.h"
#include "ui/blanks.h"
#include "ui/display.h"
#include "ui/key_answers.h"
#include "ui/narration.h"
#include "ui/prompt_scope.h"
#include "ui/title.h"

namespace {

constexpr int kFirstPage = 1;
constexpr int kLastPage = 3;

void DrawBars() {
  // A monochrome display gets inverse video here instead of the scheme's bar colours.
  if (MonochromeDisplay()) {
    SetColor(0, 7);
  } else {
    SetSchemeColor(kBars);
  }
  MoveCursor(3, 5);
  PrintText(" INSTRUKTIES TORVELIK" + std::string(50, ' '));
  MoveCursor(22, 5);
  PrintText(" [Esc] Hoofdmenu     [PgUp] Vorige pagina     [PgDn] Volgende pagina   ");
}

void ShowPage(int page) {
  // Wipes the rows between the two bars, so that a shorter page leaves nothing of the previous one
  // behind.
  for (int row = 4; row <= 21; ++row) {
    MoveCursor(row, 5);
    PrintText(Blanks(71));
  }
  switch (page) {
    case 1:
      InstructionsPage1();
      break;
    case 2:
      InstructionsPage2();
      break;
    default:
      InstructionsPage3();
  }
}

}  // namespace

namespace {

constexpr PromptKey kPreviousPage{Key::Extended(kPgUp), "PgUp", "vorige pagina"};
constexpr PromptKey kNextPage{Key::Extended(kPgDn), "PgDn", "volgende pagina"};
constexpr PromptKey kBackToMenu{Key::Char(kEscape), "Esc", "hoofdmenu"};
constexpr PromptKey kFirstPageKeys[] = {kNextPage, kBackToMenu};
constexpr PromptKey kMiddlePageKeys[] = {kPreviousPage, kNextPage, kBackToMenu};
constexpr PromptKey kLastPageKeys[] = {kPreviousPage, kBackToMenu};

// The paging keys a page answers: no page before the first, none after the last.
Prompt PagerPrompt(int page) {
  if (page == kFirstPage) return {kFirstPageKeys};
  if (page == kLastPage) return {kLastPageKeys};
  return {kMiddlePageKeys};
}

}  // namespace

void ShowInstructions() {
  DrawFrame();
  DrawBars();
  // DrawBars leaves its own colours in force, and the first wipe in ShowPage would otherwise use
  // them.
  SetSchemeColor(kGeneral);
  int page = kFirstPage;
  const PromptScope prompt(PagerPrompt(page));
  for (;;) {
    ShowPage(page);
    SetPrompt(PagerPrompt(page));
    // The spoken text is read from the screen, so this has to come after ShowPage. Columns 5 to 75
    // are the 71 cells wiped there.
    if (Narrating())
      NarrateQuestion("Instrukties, pagina " + std::to_string(page) + " van " +
                          std::to_string(kLastPage) + ". " + ScreenTextInWords(4, 21, 5, 75),
                      CurrentPrompt());
    DiscardKeys();
    Key key;
    for (;;) {
      key = WaitForKey();
      if ((key.IsExtended(kPgUp) && page > kFirstPage) ||
          (key.IsExtended(kPgDn) && page < kLastPage) || key.IsChar(kEscape))
        break;
      ClickSound();
    }
    if (key.IsChar(kEscape)) return;
    // Only a permitted PgUp or PgDn is left at this point: page 2 leads to 3 or to 1.
    page += key.IsExtended(kPgDn) ? 1 : -1;
  }
}
