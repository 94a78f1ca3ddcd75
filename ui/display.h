#pragma once

#include <array>
#include <cstdint>

struct ColorPair {
  std::int16_t foreground = 0;
  std::int16_t background = 0;
};

// The entries of colorScheme, by what they colour.
enum SchemeEntry : int {
  kGeneral = 1,  // menu, title, set-up, instruction text, the board's title box
  kBars = 2,     // the instructions' header and key bars
  kBorder = 3,   // the shaded border of the title frame
  kDice = 4,
  kDialog = 5,  // the quit dialog
};

// Segment of the text page in use, and so the kind of display: colour or monochrome.
extern std::uint16_t videoSegment;
// Indexed by SchemeEntry; entry 0 is not used.
extern std::array<ColorPair, 6> colorScheme;

void InitDisplay();

// SetColor with an entry of colorScheme.
void SetSchemeColor(SchemeEntry entry);

inline bool MonochromeDisplay() {
  return videoSegment == 0xB000;
}
