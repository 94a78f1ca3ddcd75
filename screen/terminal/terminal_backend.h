#pragma once

#include <chrono>

#include "screen/backend.h"

// Plays the console in a terminal through ncursesw.
class TerminalBackend : public Backend {
 public:
  explicit TerminalBackend(bool monochrome) : monochrome_(monochrome) {}

  void Open() override;
  void Close() override;
  bool HasColor() const override;
  SubTicks Now() override;
  void WaitUntil(SubTicks when) override;
  void Idle() override;
  std::optional<Key> NextKey() override;
  void Present(const ScreenCells& cells, const CursorState& cursor) override;
  void SoundTone(const Tone&) override {}
  void FinishTones() override {}

 private:
  using Clock = std::chrono::steady_clock;

  void Draw(bool all);
  void UpdateBlink();
  void WaitForInput(int milliseconds);

  bool monochrome_;
  bool open_ = false;
  bool colors16_ = false;
  Clock::time_point startTime_{};
  SubTicks startSubTicks_ = 0;
  ScreenCells cells_{};
  ScreenCells shown_{};
  CursorState cursor_{};
  bool blinkVisible_ = true;
};
