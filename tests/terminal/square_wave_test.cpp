/*
 * Renders tones and rests into sample buffers and checks their pitch, peak level, silence and
 * continuity.
 */
#include "screen/terminal/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "screen/console.h"

namespace {

int SignChanges(const std::vector<std::int16_t>& samples) {
  int changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i)
    changes += (samples[i] > 0) != (samples[i - 1] > 0);
  return changes;
}

TEST(SquareWave, OneSecondHasTheTonesPeriods) {
  for (int frequency : {37, 200, 440, 800, 4000}) {
    SquareWave wave(48000);
    std::vector<std::int16_t> samples(48000);
    wave.Render(frequency, samples);
    // A period has two sign changes, so 440 Hz gives about 880 in this one second; the margin
    // covers the buffer's ends.
    EXPECT_NEAR(SignChanges(samples), 2 * frequency, 2) << frequency;
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), kSquareAmplitude);
  }
}

TEST(SquareWave, RestIsSilent) {
  SquareWave wave(48000);
  // Filled with 7 beforehand, so the test fails if Render leaves samples untouched instead of
  // writing zeros.
  std::vector<std::int16_t> samples(1000, 7);
  wave.Render(kSilentFrequency, samples);
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](auto s) { return s == 0; }));
}

// Rendered in pieces, the wave is the same as in one go: no click where tones meet.
TEST(SquareWave, PhaseRunsOnAcrossPieces) {
  SquareWave whole(48000);
  SquareWave pieces(48000);
  std::vector<std::int16_t> a(3000);
  std::vector<std::int16_t> b(3000);
  whole.Render(500, a);
  // A period is 96 samples, which 7 does not divide, so pieces start at varying points of the
  // wave; the last piece has 4 samples.
  for (std::size_t at = 0; at < b.size(); at += 7)
    pieces.Render(500, std::span(b).subspan(at, std::min<std::size_t>(7, b.size() - at)));
  EXPECT_EQ(a, b);
}

}  // namespace
