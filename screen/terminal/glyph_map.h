#pragma once

#include <cstdint>
#include <string_view>

// How a code page 437 character is put on the terminal.
struct Glyph {
  enum class Kind : std::uint8_t {
    Unicode,
    LineDrawing,
    Ascii,
    Solid,  // a blank in reverse video: the whole cell in the foreground colour
  };
  Kind kind = Kind::Ascii;
  // The Unicode character, the curses line-drawing letter (as in ACS_VLINE = 'x'), or ASCII; a
  // blank for Solid.
  char32_t ch = ' ';
  constexpr bool operator==(const Glyph&) const = default;
};

// With a UTF-8 locale every character has its Unicode counterpart. Otherwise box and shade
// characters use the terminal's line-drawing set and the rest the nearest ASCII; the block
// characters (█ ▄ ▌ ▐ ▀ ■), which curses would show as '#' where the set lacks the letter
// wanted, take the first of their stand-ins that the terminal can show. `lineDrawing` holds the
// letters of the set that the terminal has (those its acsc lists).
Glyph GlyphOf(std::uint8_t code, bool utf8, std::string_view lineDrawing);
