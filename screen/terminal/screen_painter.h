#pragma once

#include <array>
#include <string>
#include <vector>

#include "screen/cells.h"
#include "screen/terminal/color_map.h"

// Puts the text page on the curses screen: only cells that changed are drawn, and curses sends
// only what differs on the terminal. Blinking cells are blinked here, as many terminals ignore
// the blink attribute. A window smaller than the page shows a request to enlarge it instead.
class ScreenPainter {
 public:
  // With `defaultColors`, curses is using the terminal's default colours (use_default_colors).
  ScreenPainter(Palette palette, bool utf8, bool defaultColors = false);

  // The page; only the cells that changed are drawn.
  void Show(const ScreenCells& cells, const CursorState& cursor);
  // The blink phase turned: the blinking cells alone are drawn again.
  void SetBlinkHidden(bool hidden);
  bool HasBlinkingCells() const { return !blinking_.empty(); }

  // The terminal changed size or its contents are lost: everything is drawn afresh.
  void Repaint();
  bool Fits() const;

 private:
  void DrawAll();
  void DrawCell(int index);
  // Puts the cursor where the program shows it, or hides it, and sends the frame.
  void Finish();
  void ShowTooSmall();
  int PairOf(short foreground, short background);

  // Curses colours -1 (the terminal's own) to 15, as foreground and as background.
  static constexpr int kPairColors = 17;

  Palette palette_;
  bool utf8_;
  bool defaultColors_;
  std::string lineDrawing_;  // the letters of the terminal's line-drawing set
  ScreenCells cells_{};      // as the terminal shows them, unless fresh_ or too small
  CursorState cursor_{};
  bool cursorShown_ = true;
  bool fresh_ = true;
  bool blinkHidden_ = false;
  std::vector<int> blinking_;                             // indices of the blinking cells
  std::array<short, kPairColors * kPairColors> pairs_{};  // pair of each colour pair, -1: not yet
};
