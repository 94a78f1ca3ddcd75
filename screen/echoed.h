#pragma once

#include <cstddef>
#include <string_view>

#include "screen/utf8.h"

// A value that a message repeats (an option, a terminal's name) can be any length: the message
// keeps its first kEchoedCharacters characters and marks the cut with an ellipsis.
inline constexpr std::size_t kEchoedCharacters = 40;

// The front of `text` that a message repeats: its first kEchoedCharacters characters, where a
// byte that begins no whole UTF-8 character counts as one. Shorter than `text` when more followed.
constexpr std::string_view EchoedPart(std::string_view text) {
  std::size_t bytes = 0;
  for (std::size_t characters = 0; characters < kEchoedCharacters && bytes < text.size();
       ++characters) {
    const Utf8Character next = DecodeUtf8(text.substr(bytes));
    bytes += next.kind == Utf8Character::Kind::Whole ? next.length : 1;
  }
  return text.substr(0, bytes);
}
