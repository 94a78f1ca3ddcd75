#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/terminal/sound_sink.h"
#include "tests/support/temp_directory.h"

// A stretch of sound or of silence.
struct SoundRun {
  bool sounding = false;
  std::size_t frames = 0;
  int signChanges = 0;
  std::size_t firstChange = 0;  // frames from the run's start to its first and last sign change
  std::size_t lastChange = 0;

  // The square wave's frequency in Hz from the spacing of its sign changes; 0 with fewer than
  // two changes.
  double Frequency() const;
};

// The runs from the first sound on.
std::vector<SoundRun> SoundRuns(const std::vector<std::int16_t>& samples);
std::vector<SoundRun> SoundingRuns(const std::vector<SoundRun>& runs);

// What the game plays through ALSA's file device, kept in a file of its own: raw 16-bit mono
// samples, as the sound sink writes them, at its sample rate.
class Recording {
 public:
  // The ALSA name of the device (over ALSA's null device, so it works without a sound card).
  std::string Device() const;
  std::vector<std::int16_t> Samples() const;
  std::vector<SoundRun> Runs() const { return SoundRuns(Samples()); }

 private:
  std::string Path() const { return directory_.path() + "/tones.raw"; }
  TempDirectory directory_;
};

// Frames at the sink's rate in so many sub-ticks (1/32 clock tick) at speed 1. A tone that does
// not start its stream begins and ends on frames rounded from the clock, so it may have one
// frame more or less.
std::size_t FramesOf(std::uint64_t subTicks);
