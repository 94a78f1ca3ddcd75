#pragma once

#include <string>
#include <string_view>

#include "screen/prompt.h"

// The words in which the routines tell the screen to a player who cannot see it (Narrate).

// The keys of a prompt as a list: "1 Torvelik spelen, 2 Instrukties of 9 Einde programma".
std::string KeysInWords(const Prompt& prompt);
// Tells a question with the keys that answer it, as one utterance.
void NarrateQuestion(std::string_view question, const Prompt& prompt);
// A text of the screen's code page as UTF-8.
std::string Cp437InWords(std::string_view cp437);
// The text in rows firstRow..lastRow, columns firstColumn..lastColumn of the screen, as UTF-8:
// rows joined by a blank, runs of blanks folded to one.
std::string ScreenTextInWords(int firstRow, int lastRow, int firstColumn, int lastColumn);
