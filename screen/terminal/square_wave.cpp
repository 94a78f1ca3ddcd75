/*
 * Fills samples from a running phase: the first half of each period is high, the second low.
 */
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
    // Drops whole periods, so 1.25 becomes 0.25.
    phase_ -= std::floor(phase_);
  }
}
