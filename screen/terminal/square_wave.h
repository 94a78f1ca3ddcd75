#pragma once

#include <cstdint>
#include <span>

// The PC speaker's sound: a square wave whose phase runs on from one tone into the next, so
// that tones played back to back do not click.
class SquareWave {
 public:
  explicit SquareWave(int sampleRate) : sampleRate_(sampleRate) {}

  // Fills `out` with the tone; a rest (kSilentFrequency and above, beyond hearing) is
  // silence.
  void Render(int frequency, std::span<std::int16_t> out);

 private:
  int sampleRate_;
  double phase_ = 0;  // in periods, 0 to 1
};

inline constexpr std::int16_t kSquareAmplitude = 6000;
