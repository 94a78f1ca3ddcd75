#include "screen/terminal/glyph_map.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

#include "screen/cp437.h"

namespace {

// The line-drawing letters of real terminal descriptions (the first of each pair in acsc).
constexpr std::string_view kLinux = "+,-.0`afghijklmnopqrstuvwxyz{|}~";  // also screen, tmux
constexpr std::string_view kXterm = "`afgijklmnopqrstuvwxyz{|}~";
constexpr std::string_view kVt100 = "`afgjklmnopqrstuvwxyz{|}~";
constexpr std::string_view kNone = "";

TEST(Cp437, EveryCodeHasItsOwnCharacterAndComesBack) {
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t ch = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(ch).second) << "code " << code << " shares its character";
    EXPECT_EQ(UnicodeToCp437(ch), code) << "code " << code;
  }
}

TEST(GlyphMap, SampleCodesInUtf8) {
  const std::pair<std::uint8_t, char32_t> cases[] = {
      {' ', U' '},      {'A', U'A'},      {176, U'\u2591'}, {177, U'\u2592'}, {178, U'\u2593'},
      {219, U'\u2588'}, {201, U'\u2554'}, {205, U'\u2550'}, {254, U'\u25A0'}, {130, U'\u00E9'},
  };
  for (const auto& [code, ch] : cases)
    EXPECT_EQ(GlyphOf(code, true, kNone), (Glyph{Glyph::Kind::Unicode, ch})) << int{code};
  // Code 0 is a blank on the PC: plain space, whatever the locale.
  EXPECT_EQ(GlyphOf(0, true, kNone).ch, U' ');
}

// Every character must take exactly one terminal column, or the rows would shift.
TEST(GlyphMap, EveryGlyphIsOneColumnWide) {
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 32; code < 256; ++code) {
    const Glyph glyph = GlyphOf(static_cast<std::uint8_t>(code), true, kNone);
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph.ch)), 1) << "code " << code;
  }
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(GlyphMap, WithoutUtf8BoxesUseLineDrawingAndTheRestAscii) {
  struct Case {
    std::uint8_t code;
    Glyph glyph;
  };
  const auto line = [](char letter) { return Glyph{Glyph::Kind::LineDrawing, char32_t(letter)}; };
  const auto ascii = [](char ch) { return Glyph{Glyph::Kind::Ascii, char32_t(ch)}; };
  const Case cases[] = {
      {176, line('a')},  {178, line('a')},  {219, line('0')},  {254, line('`')},  {201, line('l')},
      {187, line('k')},  {200, line('m')},  {188, line('j')},  {205, line('q')},  {186, line('x')},
      {179, line('x')},  {196, line('q')},  {197, line('n')},  {195, line('t')},  {180, line('u')},
      {194, line('w')},  {193, line('v')},  {218, line('l')},  {217, line('j')},  {'K', ascii('K')},
      {130, ascii('e')}, {129, ascii('u')}, {164, ascii('n')}, {225, ascii('s')}, {255, ascii(' ')},
  };
  for (const auto& c : cases) EXPECT_EQ(GlyphOf(c.code, false, kLinux), c.glyph) << int{c.code};

  // Nothing outside printable ASCII, curses' line-drawing letters and solid cells reaches such
  // a terminal.
  const std::string lineLetters = "aqxlkmjtuvwn0`";
  for (int code = 32; code < 256; ++code) {
    const Glyph glyph = GlyphOf(static_cast<std::uint8_t>(code), false, kLinux);
    if (glyph.kind == Glyph::Kind::LineDrawing) {
      EXPECT_NE(lineLetters.find(static_cast<char>(glyph.ch)), std::string::npos) << code;
    } else if (glyph.kind == Glyph::Kind::Solid) {
      EXPECT_EQ(glyph.ch, U' ') << code;
    } else {
      EXPECT_EQ(glyph.kind, Glyph::Kind::Ascii) << code;
      EXPECT_TRUE(glyph.ch >= 32 && glyph.ch < 127) << code;
    }
  }
}

// Curses shows a line-drawing letter the terminal lacks as '#' for the block and '+' for the
// diamond: each block character takes the first of its glyphs that the terminal shows.
TEST(GlyphMap, WithoutUtf8BlocksTakeTheBestTheTerminalShows) {
  const Glyph block{Glyph::Kind::LineDrawing, '0'};
  const Glyph diamond{Glyph::Kind::LineDrawing, '`'};
  const Glyph solid{Glyph::Kind::Solid, ' '};
  const Glyph o{Glyph::Kind::Ascii, 'o'};
  struct Case {
    std::string_view terminal;
    Glyph fullBlock;    // █
    Glyph halfBlock;    // ▄ ▌ ▐ ▀
    Glyph smallSquare;  // ■
  };
  const Case cases[] = {
      {kLinux, block, block, diamond}, {kXterm, solid, solid, diamond},
      {kVt100, solid, solid, diamond}, {"0", block, block, o},
      {kNone, solid, solid, o},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.terminal));
    EXPECT_EQ(GlyphOf(219, false, c.terminal), c.fullBlock);
    for (const std::uint8_t half : {220, 221, 222, 223})
      EXPECT_EQ(GlyphOf(half, false, c.terminal), c.halfBlock) << int{half};
    EXPECT_EQ(GlyphOf(254, false, c.terminal), c.smallSquare);
    // The shades and boxes stay with curses, whose own stand-ins for them are : + - |.
    EXPECT_EQ(GlyphOf(176, false, c.terminal), (Glyph{Glyph::Kind::LineDrawing, 'a'}));
    EXPECT_EQ(GlyphOf(201, false, c.terminal), (Glyph{Glyph::Kind::LineDrawing, 'l'}));
  }
}

}  // namespace
