/*
 * Edits one line of text in place on the screen. EditField draws the text and cursor, waits for a
 * key and hands it to Field, which changes only its own text and position; the loop then redraws
 * from that state. Enter ends the loop, while Escape leaves by exception before Field sees it, so
 * the entry is lost.
 */
#include "ui/edit_field.h"

#include "screen/console.h"
#include "ui/key_answers.h"
#include "ui/narration.h"
#include "ui/prompt_scope.h"

namespace {

constexpr PromptKey kFieldKeys[] = {
    {Key::Char(kEnter), "Enter", "klaar"},
    {Key::Char(kEscape), "Esc", "terug naar het menu"},
};

struct Field {
  std::string text;
  int maxLength;
  int position;  // 1-based index where the next character goes
  // Set when the last key shortened the text, so that EditField blanks the cell after its new end;
  // each key clears it first.
  bool removed = false;

  int Length() const { return static_cast<int>(text.size()); }

  void Type(char ch) {
    if (position > maxLength) return;
    if (position <= Length()) {
      text[position - 1] = ch;
    } else {
      text.push_back(ch);
    }
    ++position;
  }

  // Applies one key; false when the key ends the entry.
  bool Apply(const Key& key) {
    removed = false;
    if (key.IsChar(kEnter)) return false;
    if (key.IsChar(kBackspace)) {
      // The character left of the cursor goes: in ABCD at position 4, index 2 is erased, leaving
      // ABD and position 3.
      if (Length() > 0 && position > 1) {
        text.erase(position - 2, 1);
        --position;
        removed = true;
      }
    } else if (key.IsExtended(kLeft)) {
      if (position > 1) --position;
    } else if (key.IsExtended(kRight)) {
      if (position <= Length()) {
        ++position;
      } else {
        // Going through Type keeps the width limit: in a full field nothing is added.
        Type(' ');
      }
    } else if (key.IsExtended(kHome)) {
      position = 1;
    } else if (key.IsExtended(kEnd)) {
      position = Length() + 1;
    } else if (key.IsExtended(kDelete)) {
      if (position <= Length()) {
        text.erase(position - 1, 1);
        removed = true;
      }
    } else if (key.IsExtended(kInsert)) {
      // Position 1 is allowed separately so that an empty text can take a blank; after the end of
      // other texts Insert does nothing.
      if (position == 1 || position <= Length()) {
        text.insert(text.begin() + (position - 1), ' ');
        if (Length() > maxLength) text.pop_back();
      }
    } else if (key.kind == Key::Kind::Char && key.code >= 32) {
      Type(static_cast<char>(key.code));
    }
    return true;
  }
};

// What a change of the field sounds like: the character typed, or the text a removal left.
std::string FieldChangeInWords(const Key& key, const std::string& text) {
  if (key.IsChar(' ')) return "spatie";
  if (key.kind == Key::Kind::Char && key.code > ' ')
    return Cp437InWords(std::string(1, static_cast<char>(key.code)));
  // Keys that type no character, such as Backspace, Delete and Insert, have the whole remaining
  // text read out; blanks alone count as empty.
  if (text.find_first_not_of(' ') == std::string::npos) return "Het veld is leeg.";
  return "Nu: " + Cp437InWords(text) + ".";
}

}  // namespace

std::string EditField(int maxLength, std::string_view defaultText) {
  const int row = CursorRow();
  const int column = CursorColumn();
  Field field{std::string(defaultText), maxLength, 0};
  const PromptScope prompt({kFieldKeys, false, true});
  DiscardKeys();
  field.position = field.Length() + 1;
  MoveCursor(row, column);
  PrintText(std::string(maxLength, ' '));

  for (bool editing = true; editing;) {
    // Only the text is redrawn, so the cell a removal left behind is blanked here.
    if (field.removed) {
      MoveCursor(row, column + field.Length());
      PrintText(" ");
    }
    MoveCursor(row, column);
    PrintText(field.text);
    MoveCursor(row, column + field.position - 1, CursorVisibility::Visible);

    const Key key = WaitForKey();
    if (key.IsChar(kEscape)) throw AbandonToMenu{};
    const std::string before = field.text;
    editing = field.Apply(key);
    // Comparing the texts keeps cursor moves silent, and also typing a character over itself.
    if (field.text != before && Narrating()) Narrate(FieldChangeInWords(key, field.text));
  }

  field.text.resize(maxLength, ' ');
  MoveCursor(row, column);
  return field.text;
}
