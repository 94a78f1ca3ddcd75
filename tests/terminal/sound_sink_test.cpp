#include "screen/terminal/sound_sink.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screen/console.h"

namespace {

// Runs of equal sign: (sounding or silent, length in frames).
struct Run {
  bool sounding;
  std::size_t frames;
  int signChanges;
};

// ALSA reads its configuration from this file: a device that writes what it plays to a file,
// or, for `missing`, a sound card that is not there.
class AlsaDevice {
 public:
  explicit AlsaDevice(bool missing) {
    directory_ = std::filesystem::temp_directory_path() /
                 ("torvelik-sound-" + std::to_string(getpid()) + (missing ? "-missing" : ""));
    std::filesystem::create_directories(directory_);
    std::ofstream config(directory_ / "asound.conf");
    if (missing) {
      config << "pcm.!default { type hw; card 97 }\n";
    } else {
      config << "pcm.!default { type file; slave.pcm \"sink\"; file \"" << Samples().string()
             << "\"; format \"raw\" }\npcm.sink { type null }\n";
    }
    config.close();
    setenv("ALSA_CONFIG_PATH", (directory_ / "asound.conf").c_str(), 1);
  }

  ~AlsaDevice() {
    snd_config_update_free_global();
    unsetenv("ALSA_CONFIG_PATH");
    std::filesystem::remove_all(directory_);
  }

  std::vector<Run> Runs() const {
    std::ifstream in(Samples(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Run> runs;
    std::int16_t previous = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                    static_cast<unsigned char>(bytes[i + 1]) << 8);
      const bool sounding = sample != 0;
      if (runs.empty() || runs.back().sounding != sounding) runs.push_back({sounding, 0, 0});
      runs.back().frames++;
      if (sounding && previous != 0 && (sample > 0) != (previous > 0)) runs.back().signChanges++;
      previous = sample;
    }
    return runs;
  }

 private:
  std::filesystem::path Samples() const { return directory_ / "tones.raw"; }
  std::filesystem::path directory_;
};

constexpr SubTicks kTick = kSubTicksPerTick;

// The frame at 48 kHz at which a clock time so many ticks after the first tone falls.
std::size_t Frame(double ticks) {
  return static_cast<std::size_t>(std::llround(ticks / kTicksPerSecond * 48000));
}
constexpr SubTicks kStart = 1000 * kTick;

TEST(SoundSink, PlaysTonesAndRestsBackToBackToTheirEnd) {
  const AlsaDevice device(false);
  SoundSink sink(1);
  sink.Start();
  sink.Play({500, kStart, 2 * kTick});
  sink.Play({kSilentFrequency, kStart + 2 * kTick, kTick});
  sink.Play({800, kStart + 3 * kTick, 2 * kTick});
  sink.Play({800, kStart + 5 * kTick, kTick});
  sink.Finish();
  sink.Stop();
  EXPECT_FALSE(sink.Trouble());

  // Each tone ends where the clock says, rounded once: no gaps, no drift.
  const auto runs = device.Runs();
  ASSERT_GE(runs.size(), 3u);
  EXPECT_TRUE(runs[0].sounding);
  EXPECT_EQ(runs[0].frames, Frame(2));
  EXPECT_NEAR(runs[0].signChanges, 2 * 500 * 2 / kTicksPerSecond, 2);
  EXPECT_FALSE(runs[1].sounding);
  EXPECT_EQ(runs[1].frames, Frame(3) - Frame(2));
  EXPECT_TRUE(runs[2].sounding);
  EXPECT_EQ(runs[2].frames, Frame(6) - Frame(3));  // the two 800 Hz tones as one
  EXPECT_NEAR(runs[2].signChanges, 2 * 800 * 3 / kTicksPerSecond, 2);
}

TEST(SoundSink, SpeedShortensTones) {
  const AlsaDevice device(false);
  SoundSink sink(8);
  sink.Start();
  sink.Play({1000, kStart, 8 * kTick});
  sink.Finish();
  sink.Stop();
  const auto runs = device.Runs();
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs[0].frames, Frame(1));
}

TEST(SoundSink, MissingDeviceMeansSilenceAndANote) {
  const AlsaDevice device(true);
  SoundSink sink(1);
  sink.Start();
  for (int i = 0; i < 100; ++i) sink.Play({200, kStart + i * 2 * kTick, 2 * kTick});
  sink.Finish();
  ASSERT_TRUE(sink.Trouble().has_value());
  EXPECT_FALSE(sink.Trouble()->empty());
}

}  // namespace
