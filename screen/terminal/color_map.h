#pragma once

#include <cstdint>

#include "screen/cells.h"

// What the terminal can show of the PC's colours.
enum class Palette : std::uint8_t {
  Colors16,    // the terminal's 16 colours
  Colors8,     // 8 colours, bright foregrounds in bold
  Monochrome,  // no colours: attributes only
};

// How one cell appears in the terminal. Colours are curses colour numbers.
struct CellLook {
  short foreground = 0;
  short background = 0;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  // The character cannot be seen (foreground equal to background): show a blank.
  bool blank = false;
  constexpr bool operator==(const CellLook&) const = default;
};

// PC colour 0-15 as curses colour in a palette of 16 (8 drops the bright half).
short CursesColor(int pcColor, Palette palette);

// The look of an attribute byte; a blinking cell in its hidden phase shows its background only.
CellLook LookOf(std::uint8_t attribute, bool blinkHidden, Palette palette);

// Whether the terminal's own colours may stand for the PC's light grey on black: only when the
// terminal says its background is dark (COLORFGBG "foreground;background", as rxvt and Konsole
// set it). Many terminals (xterm, macOS Terminal) start black on white without saying so, and
// there the page must still be black. `colorfgbg` may be null.
bool DarkDefaultColors(const char* colorfgbg);
