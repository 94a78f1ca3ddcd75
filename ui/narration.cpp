/*
 * Puts prompts and areas of the text screen into words as UTF-8 strings. NarrateQuestion joins a
 * question to its key list and hands the sentence to Narrate; the other functions just return
 * their text.
 */
#include "ui/narration.h"

#include "screen/console.h"
#include "screen/cp437.h"
#include "screen/utf8.h"

std::string KeysInWords(const Prompt& prompt) {
  std::string words;
  for (std::size_t i = 0; i < prompt.keys.size(); ++i) {
    // With three keys this puts ", " before the second and " of " before the third; a single key
    // gets neither.
    if (i > 0) words += i + 1 == prompt.keys.size() ? " of " : ", ";
    words += prompt.keys[i].name;
    words += ' ';
    words += prompt.keys[i].meaning;
  }
  return words;
}

void NarrateQuestion(std::string_view question, const Prompt& prompt) {
  if (!Narrating()) return;
  Narrate(std::string(question) + " Toetsen: " + KeysInWords(prompt) + ".");
}

std::string Cp437InWords(std::string_view cp437) {
  std::string text;
  // Without the cast, bytes from 128 up would be negative where char is signed.
  for (char ch : cp437) AppendUtf8(text, Cp437ToUnicode(static_cast<std::uint8_t>(ch)));
  return text;
}

std::string ScreenTextInWords(int firstRow, int lastRow, int firstColumn, int lastColumn) {
  std::string text;
  bool blank = true;  // a blank has just been written, or nothing has
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const char32_t ch = Cp437ToUnicode(ReadScreenChar(row, column));
      if (ch == U' ') {
        if (!blank) text += ' ';
        blank = true;
      } else {
        AppendUtf8(text, ch);
        blank = false;
      }
    }
    // The end of a row counts as a blank, so words on adjoining rows stay apart and an empty row
    // adds nothing.
    if (!blank) text += ' ';
    blank = true;
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
