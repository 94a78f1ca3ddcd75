#pragma once

#include <cstdint>

// How a code page 437 character is put on the terminal.
struct Glyph {
  enum class Kind : std::uint8_t { Unicode, LineDrawing, Ascii };
  Kind kind = Kind::Ascii;
  // The Unicode character, the curses line-drawing letter (as in ACS_VLINE = 'x'), or ASCII.
  char32_t ch = ' ';
  constexpr bool operator==(const Glyph&) const = default;
};

// With a UTF-8 locale every character has its Unicode counterpart; otherwise box, shade and
// block characters use the terminal's line-drawing set and the rest the nearest ASCII.
Glyph GlyphOf(std::uint8_t code, bool utf8);
