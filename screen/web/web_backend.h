#pragma once

#include <optional>

#include "screen/backend.h"
#include "screen/tick_clock.h"

// Plays the console in a web page: a canvas for the screen, keydown events for the keyboard,
// Web Audio for the speaker and the page's milliseconds for the clock. The page's part is in the
// JavaScript beside this file; it learns the machine's facts (character set, keys, key buffer,
// rest, blink) from the program when it opens. Waiting hands the browser its turn (Asyncify).
class WebBackend : public Backend {
 public:
  struct Settings {
    bool monochrome = false;
    int speed = 1;  // the clock runs this many times as fast
    bool mute = false;
  };

  explicit WebBackend(Settings settings) : settings_(settings) {}

  void Open() override;
  void Close() override;
  bool HasColor() const override { return !settings_.monochrome; }
  SubTicks Now() override;
  void WaitUntil(SubTicks when) override;
  void Idle() override;
  std::optional<Key> NextKey() override;
  void Present(const ScreenCells& cells, const CursorState& cursor) override;
  void ShowPrompt(const Prompt& prompt) override;
  bool Narrating() const override { return true; }
  void Narrate(std::string_view text, Narration kind) override;
  void SoundTone(const Tone& tone) override;
  // Tones are in the audio clock's hands once scheduled; nothing is left to wait for.
  void FinishTones() override {}

  // After the program's end: returns on the next key or click on the screen.
  static void WaitForRestart();
  // One line under the screen, for the player to read.
  static void ShowNotice(const char* text);

 private:
  // The game's time that the page's clock shows now.
  SubTicks PageTime() const;

  Settings settings_;
  std::optional<TickClock> clock_;  // on the page's clock, from Open on
};
