#include "ui/display.h"

#include "screen/console.h"

std::uint16_t videoSegment = 0;
std::array<ColorPair, 6> colorScheme{};

namespace {

constexpr std::array<ColorPair, 6> kColorScheme = {
    {{0, 0}, {15, 4}, {15, 2}, {15, 3}, {15, 1}, {15, 5}}};
constexpr std::array<ColorPair, 6> kMonochromeScheme = {
    {{0, 0}, {15, 0}, {15, 0}, {15, 0}, {15, 0}, {0, 7}}};

}  // namespace

void InitDisplay() {
  InitConsole();
  SetColor(0, 0);
  ClearScreen();
  DiscardKeys();

  // A monochrome adapter keeps its text page at B000h: the letter written at the top left
  // shows up there.
  MoveCursor(1, 1);
  PrintText("H");
  NewLine();
  if (ReadScreenChar(1, 1) == ReadMemoryByte(kMonoSegment, 0)) {
    videoSegment = kMonoSegment;
    colorScheme = kMonochromeScheme;
  } else {
    videoSegment = kColorSegment;
    colorScheme = kColorScheme;
  }

  SetColor(7, 0);
  ClearScreen();
}

void SetSchemeColor(SchemeEntry entry) {
  SetColor(colorScheme[entry].foreground, colorScheme[entry].background);
}
