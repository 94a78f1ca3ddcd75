/*
 * Reads recorded samples back and cuts them into runs of sound and silence, so tests can check
 * lengths and pitch. Samples supplies SoundRuns, and Frequency then measures a single run.
 */
#include "tests/support/sound_recording.h"

#include <cmath>
#include <fstream>
#include <iterator>

std::string Recording::Device() const {
  return "file:'" + Path() + "',raw";
}

std::vector<std::int16_t> Recording::Samples() const {
  std::ifstream in(Path(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each sample is two bytes, low byte first; an odd last byte is dropped.
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return samples;
}

double SoundRun::Frequency() const {
  if (signChanges < 2) return 0;
  // Two sign changes a period.
  const double halfPeriods = signChanges - 1;
  // Three changes, 100 frames from first to last, are two half periods: one period of 100 frames.
  return halfPeriods / 2 / (static_cast<double>(lastChange - firstChange) / kSoundSampleRate);
}

std::vector<SoundRun> SoundRuns(const std::vector<std::int16_t>& samples) {
  std::vector<SoundRun> runs;
  std::int16_t previous = 0;
  for (const std::int16_t sample : samples) {
    const bool sounding = sample != 0;
    // Silence before the first sound is dropped, so the first run is a sounding one.
    if (runs.empty() && !sounding) continue;
    if (runs.empty() || runs.back().sounding != sounding) runs.push_back({sounding});
    SoundRun& run = runs.back();
    // A sounding run's first sample follows a zero or nothing, so it never counts as a change.
    if (sounding && previous != 0 && (sample > 0) != (previous > 0)) {
      if (run.signChanges == 0) run.firstChange = run.frames;
      run.lastChange = run.frames;
      run.signChanges++;
    }
    run.frames++;
    previous = sample;
  }
  return runs;
}

std::vector<SoundRun> SoundingRuns(const std::vector<SoundRun>& runs) {
  std::vector<SoundRun> sounding;
  for (const SoundRun& run : runs)
    if (run.sounding) sounding.push_back(run);
  return sounding;
}

std::size_t FramesOf(std::uint64_t subTicks) {
  // 1193180 / 2048 sub-ticks a second: the PC timer.
  return static_cast<std::size_t>(
      std::llround(static_cast<double>(subTicks) * 2048.0 / 1193180.0 * kSoundSampleRate));
}
