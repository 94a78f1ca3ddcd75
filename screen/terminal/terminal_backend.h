#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "screen/backend.h"
#include "screen/terminal/error_capture.h"
#include "screen/terminal/screen_painter.h"
#include "screen/terminal/signal_watch.h"
#include "screen/terminal/sound_sink.h"
#include "screen/terminal/terminal_input.h"
#include "screen/terminal/xterm_window.h"
#include "screen/tick_clock.h"

// Thrown out of the game when a signal or Ctrl-C ends it; main gives the signal its course
// once the terminal is restored.
struct TerminalSignal {
  int number;
};

// Plays the console in a terminal through ncursesw, with sound through ALSA.
class TerminalBackend : public Backend {
 public:
  struct Settings {
    bool monochrome = false;
    int speed = 1;
    // An ALSA PCM name; none: muted.
    std::optional<std::string> audioDevice = "default";
  };

  explicit TerminalBackend(Settings settings);
  ~TerminalBackend() override;

  // Whether this terminal can be played in; a message saying why not otherwise.
  static std::optional<std::string> CheckTerminal();

  void Open() override;
  // Restores the terminal, then shows what was held back from the error stream.
  void Close() override;
  bool HasColor() const override;
  SubTicks Now() override;
  void WaitUntil(SubTicks when) override;
  void Idle() override;
  std::optional<Key> NextKey() override;
  void Present(const ScreenCells& cells, const CursorState& cursor) override;
  void SoundTone(const Tone& tone) override;
  void FinishTones() override;

 private:
  using Monotonic = TickClock::Monotonic;

  // Waits until the clock reaches `until` or, without it, until a key is buffered; blinks,
  // reads input, and follows signals and window sizes meanwhile.
  void Wait(std::optional<SubTicks> until);
  void ReadInput();
  void TakeEvents(Monotonic::time_point now);
  void HandleSignal(int signal);
  void Continued();
  void Resize();
  void Suspend(signal_watch::Target target);
  void FollowSize();
  void HoldTime(bool held, Monotonic::time_point at);
  // The machine's clock now; the program is known to run at that moment.
  Monotonic::time_point Awake();
  void TakeTerminalBack();
  void UpdateBlink(Monotonic::time_point now);
  std::optional<Monotonic::time_point> NextBlinkChange(Monotonic::time_point now) const;
  std::string CrashRestoreBytes() const;

  Settings settings_;
  bool open_ = false;
  bool color_ = false;
  XtermWindow window_{false};  // as the terminal takes window operations, once open
  std::unique_ptr<ScreenPainter> painter_;
  std::optional<TickClock> clock_;
  StopRecord stops_;
  SoundSink sound_;
  ErrorCapture errors_;
  std::optional<TerminalInput> input_;
  std::deque<Key> keys_;
  Monotonic::time_point blinkStart_{};
  void* screen_ = nullptr;  // curses SCREEN
};
