#pragma once

#include <array>
#include <cstdint>

struct ColorPair {
  std::int16_t foreground = 0;
  std::int16_t background = 0;
};

// Segment of the text page in use, and so the kind of display: colour or monochrome.
extern std::uint16_t videoSegment;
// Entries 1 to 5: general, instruction bars, title frame border, dice, quit dialog.
extern std::array<ColorPair, 6> colorScheme;

void InitDisplay();

// SetColor with an entry of colorScheme.
void SetSchemeColor(int entry);

inline bool MonochromeDisplay() {
  return videoSegment == 0xB000;
}
