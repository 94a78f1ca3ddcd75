#include "screen/terminal/square_wave.h"

#include <cmath>

#include "screen/console.h"

void SquareWave::Render(int frequency, std::span<std::int16_t> out) {
  if (frequency >= kSilentFrequency || frequency <= 0) {
    for (auto& sample : out) sample = 0;
    return;
  }
  const double step = static_cast<double>(frequency) / sampleRate_;
  for (auto& sample : out) {
    sample = phase_ < 0.5 ? kSquareAmplitude : static_cast<std::int16_t>(-kSquareAmplitude);
    phase_ += step;
    phase_ -= std::floor(phase_);
  }
}

std::int64_t ToneFrames::FrameAt(SubTicks sinceFirst) const {
  // 582.607421875 sub-ticks per second, 1193180 / 2048 exactly.
  const double seconds = static_cast<double>(sinceFirst) * 2048.0 / 1193180.0 / speed_;
  return std::llround(seconds * sampleRate_);
}
