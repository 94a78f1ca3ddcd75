#pragma once

#include <cstdint>
#include <span>

#include "screen/backend.h"

// The PC speaker's sound: a square wave whose phase runs on from one tone into the next, so
// that tones played back to back do not click.
class SquareWave {
 public:
  explicit SquareWave(int sampleRate) : sampleRate_(sampleRate) {}

  // Fills `out` with the tone; a rest (30000 Hz and above, beyond hearing) is silence.
  void Render(int frequency, std::span<std::int16_t> out);

 private:
  int sampleRate_;
  double phase_ = 0;  // in periods, 0 to 1
};

inline constexpr std::int16_t kSquareAmplitude = 6000;

// Where each tone begins and ends in sample frames. Positions come from the tones' clock times
// and are rounded once, so the sum of the lengths never drifts from the clock.
class ToneFrames {
 public:
  ToneFrames(int sampleRate, int speed) : sampleRate_(sampleRate), speed_(speed) {}

  // Frame of a clock time measured from the first tone's start.
  std::int64_t FrameAt(SubTicks sinceFirst) const;

 private:
  int sampleRate_;
  int speed_;
};
