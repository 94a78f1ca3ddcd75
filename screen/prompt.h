#pragma once

#include <span>
#include <string_view>

#include "screen/key.h"

// What the program waits for the player to answer, as it tells its front ends: a page shows
// these keys to tap, and a screen reader says them.

struct PromptKey {
  Key key;                   // the key a tap sends
  std::string_view name;     // the PC key's own name: "1", "J", "Enter", "Esc", "PgDn"
  std::string_view meaning;  // what it does here, in Dutch: "spelen", "ja", "terug"
};

struct Prompt {
  std::span<const PromptKey> keys;  // the keys answered here; none when nothing is asked
  bool anyKey = false;              // whatever key comes next answers
  bool textField = false;           // the text entry field takes what is typed
  int textLength = 0;               // the most characters the field holds, while textField

  bool operator==(const Prompt& other) const {
    return keys.data() == other.keys.data() && keys.size() == other.keys.size() &&
           anyKey == other.anyKey && textField == other.textField && textLength == other.textLength;
  }
};
