#include "screen/terminal/glyph_map.h"

#include "screen/cp437.h"

namespace {

constexpr std::uint8_t kFirstBox = 179;
constexpr std::uint8_t kLastBox = 218;

// Curses line-drawing letters of codes 179 to 218; double lines become single ones.
constexpr std::string_view kBoxLetters = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
static_assert(kBoxLetters.size() == kLastBox - kFirstBox + 1);

// The nearest ASCII of codes 128 to 175 and 224 to 255.
constexpr std::string_view kAscii128 = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>";
constexpr std::string_view kAscii224 = "asGpSsutFOOd8fen=+><()/~o..vn2o ";
static_assert(kAscii128.size() == 48 && kAscii224.size() == 32);

constexpr char32_t kCheckerBoard = 'a';
constexpr char32_t kSolidBlock = '0';
constexpr char32_t kDiamond = '`';

constexpr Glyph LineDrawing(char32_t letter) {
  return Glyph{Glyph::Kind::LineDrawing, letter};
}

constexpr Glyph Ascii(char ch) {
  return Glyph{Glyph::Kind::Ascii, static_cast<char32_t>(ch)};
}

constexpr Glyph kSolid{Glyph::Kind::Solid, ' '};

// The block characters and what shows them, best first; the last is one every terminal can
// show. Without the terminal's block, a solid cell looks the same. The half blocks fill their
// cell as a terminal's block shows them. The small square is a die's pip: the diamond is a
// filled mark of its size in the middle of the cell, where a whole cell would run the pips of a
// column into one bar; without it, the o of dice drawn in ASCII.
struct BlockGlyphs {
  std::uint8_t code;
  Glyph best;
  Glyph standIn;
};
constexpr BlockGlyphs kBlocks[] = {
    {219, LineDrawing(kSolidBlock), kSolid},   // █
    {220, LineDrawing(kSolidBlock), kSolid},   // ▄
    {221, LineDrawing(kSolidBlock), kSolid},   // ▌
    {222, LineDrawing(kSolidBlock), kSolid},   // ▐
    {223, LineDrawing(kSolidBlock), kSolid},   // ▀
    {254, LineDrawing(kDiamond), Ascii('o')},  // ■
};

}  // namespace

Glyph GlyphOf(std::uint8_t code, bool utf8, std::string_view lineDrawing) {
  // Code 0 is a blank on the PC screen.
  if (code == 0) return Ascii(' ');
  if (utf8) return Glyph{Glyph::Kind::Unicode, Cp437ToUnicode(code)};
  if (code >= 32 && code < 127) return Ascii(static_cast<char>(code));
  for (const BlockGlyphs& block : kBlocks) {
    if (block.code != code) continue;
    const bool drawn = lineDrawing.find(static_cast<char>(block.best.ch)) != std::string_view::npos;
    return drawn ? block.best : block.standIn;
  }
  if (code >= 176 && code <= 178) return LineDrawing(kCheckerBoard);
  if (code >= kFirstBox && code <= kLastBox) return LineDrawing(kBoxLetters[code - kFirstBox]);
  if (code >= 128 && code < 176) return Ascii(kAscii128[code - 128]);
  if (code >= 224) return Ascii(kAscii224[code - 224]);
  return Ascii('?');
}
