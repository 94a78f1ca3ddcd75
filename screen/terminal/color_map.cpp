#include "screen/terminal/color_map.h"

#include <ncurses.h>

#include <cstdlib>
#include <cstring>

namespace {

// PC colour bits run blue-green-red; the terminal's run red-green-blue.
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr int kBright = 8;
constexpr int kMonochromeUnderline = 1;

}  // namespace

short CursesColor(int pcColor, Palette palette) {
  const short base = kCursesColor[pcColor & 7];
  return palette == Palette::Colors16 && (pcColor & kBright) != 0 ? static_cast<short>(base + 8)
                                                                  : base;
}

CellLook LookOf(std::uint8_t attribute, bool blinkHidden, Palette palette) {
  int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  if (blinkHidden && (attribute & kBlinkBit) != 0) foreground = background;

  CellLook look;
  if (palette == Palette::Monochrome) {
    // As the monochrome adapter shows it: light on dark, dark on light, colour 1 underlined.
    look.reverse = background != 0;
    look.bold = (foreground & kBright) != 0;
    look.underline = (foreground & 7) == kMonochromeUnderline && background == 0;
    look.blank = foreground == background || ((foreground & 7) == 0 && background == 0);
    if (look.blank) look.bold = look.underline = false;
    look.foreground = -1;
    look.background = -1;
    return look;
  }
  look.foreground = CursesColor(foreground, palette);
  look.background = CursesColor(background, palette);
  look.bold = palette == Palette::Colors8 && (foreground & kBright) != 0;
  // Dark grey on black still shows in 16 colours; in 8 it is bold black, shown as is.
  look.blank = foreground == background;
  // A bright colour on its own dark one has no pair of its own in 8 colours: nearest is white.
  if (!look.blank && look.foreground == look.background) {
    look.foreground = COLOR_WHITE;
    look.bold = false;
  }
  if (look.blank) {
    look.foreground = CursesColor(7, palette);
    look.bold = false;
  }
  return look;
}

bool DarkDefaultColors(const char* colorfgbg) {
  if (colorfgbg == nullptr) return false;
  const char* last = std::strrchr(colorfgbg, ';');
  const char* background = last == nullptr ? colorfgbg : last + 1;
  char* end = nullptr;
  const long color = std::strtol(background, &end, 10);
  if (end == background || *end != '\0') return false;
  // Light grey, white and the bright colours but dark grey are light backgrounds.
  return color < 7 || color == 8;
}
