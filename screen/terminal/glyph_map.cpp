#include "screen/terminal/glyph_map.h"

#include <string_view>

#include "screen/cp437.h"

namespace {

constexpr std::uint8_t kFirstBox = 179;
constexpr std::uint8_t kLastBox = 218;
constexpr std::uint8_t kSmallSquare = 254;

// Curses line-drawing letters of codes 179 to 218; double lines become single ones.
constexpr std::string_view kBoxLetters = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
static_assert(kBoxLetters.size() == kLastBox - kFirstBox + 1);

// The nearest ASCII of codes 128 to 175 and 224 to 255.
constexpr std::string_view kAscii128 = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>";
constexpr std::string_view kAscii224 = "asGpSsutFOOd8fen=+><()/~o..vn2# ";
static_assert(kAscii128.size() == 48 && kAscii224.size() == 32);

constexpr char32_t kCheckerBoard = 'a';
constexpr char32_t kSolidBlock = '0';

Glyph LineDrawing(char32_t letter) {
  return Glyph{Glyph::Kind::LineDrawing, letter};
}

Glyph Ascii(char ch) {
  return Glyph{Glyph::Kind::Ascii, static_cast<char32_t>(ch)};
}

}  // namespace

Glyph GlyphOf(std::uint8_t code, bool utf8) {
  // Code 0 is a blank on the PC screen.
  if (code == 0) return Ascii(' ');
  if (utf8) return Glyph{Glyph::Kind::Unicode, Cp437ToUnicode(code)};
  if (code >= 32 && code < 127) return Ascii(static_cast<char>(code));
  if (code >= 176 && code <= 178) return LineDrawing(kCheckerBoard);
  if (code >= kFirstBox && code <= kLastBox) return LineDrawing(kBoxLetters[code - kFirstBox]);
  if ((code >= 219 && code <= 223) || code == kSmallSquare) return LineDrawing(kSolidBlock);
  if (code >= 128 && code < 176) return Ascii(kAscii128[code - 128]);
  if (code >= 224) return Ascii(kAscii224[code - 224]);
  return Ascii('?');
}
