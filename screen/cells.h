#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <ratio>

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kCellCount = kRows * kColumns;

inline constexpr std::uint16_t kColorSegment = 0xB800;
inline constexpr std::uint16_t kMonoSegment = 0xB000;

// Attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
inline constexpr std::uint8_t kBlinkBit = 0x80;

// The VGA draws 70 frames a second: blinking text shows and hides for 16 frames each, the cursor
// for 8.
using VgaFrames = std::chrono::duration<std::int64_t, std::ratio<1, 70>>;
inline constexpr VgaFrames kBlinkHalfPeriod{16};
inline constexpr VgaFrames kCursorBlinkHalfPeriod{8};

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  constexpr bool operator==(const Cell&) const = default;
};

// The text page, row by row from the top-left cell.
using ScreenCells = std::array<Cell, kCellCount>;

constexpr int CellIndex(int row, int column) {
  return (row - 1) * kColumns + (column - 1);
}

constexpr std::uint8_t Attribute(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) |
                                   (foreground >= 16 ? kBlinkBit : 0));
}

enum class CursorVisibility { Hidden, Visible, Unchanged };

struct CursorState {
  int row = 1;
  int column = 1;
  bool visible = false;
  constexpr bool operator==(const CursorState&) const = default;
};
