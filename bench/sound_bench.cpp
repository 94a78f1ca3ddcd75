// The sound sink on ALSA's null device: how soon a tone's first sample is handed to ALSA after it
// was queued, and how much CPU the sink's thread uses while it plays the winner's siren, streams
// silence, and sleeps.

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "screen/console.h"
#include "screen/terminal/sound_sink.h"

namespace {

using Monotonic = TickClock::Monotonic;

constexpr SubTicks kStart = 1000 * kSubTicksPerTick;

// Every write to the device passes here on its way to ALSA: the moment each tone's first sample
// is handed over is noted.
std::mutex arrivalsMutex;
std::vector<Monotonic::time_point> arrivals;
bool sounding = false;

}  // namespace

extern "C" snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t* pcm, const void* buffer,
                                            snd_pcm_uframes_t size) {
  static const auto alsa =
      reinterpret_cast<snd_pcm_sframes_t (*)(snd_pcm_t*, const void*, snd_pcm_uframes_t)>(
          dlsym(RTLD_NEXT, "snd_pcm_writei"));
  const auto now = Monotonic::now();
  const auto* samples = static_cast<const std::int16_t*>(buffer);
  for (snd_pcm_uframes_t i = 0; i < size; ++i) {
    const bool sound = samples[i] != 0;
    if (sound && !sounding) {
      const std::lock_guard lock(arrivalsMutex);
      arrivals.push_back(now);
    }
    sounding = sound;
  }
  return alsa(pcm, buffer, size);
}

namespace {

// Nanoseconds the sink's thread has run on a processor.
long long SoundThreadNanoseconds() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name != "torvelik-sound") continue;
    std::ifstream schedstat(task.path() / "schedstat");
    long long running = 0;
    schedstat >> running;
    return running;
  }
  return 0;
}

// The share of one processor the sink's thread used over `span`.
double CpuPercent(Monotonic::duration span) {
  const long long before = SoundThreadNanoseconds();
  std::this_thread::sleep_for(span);
  const long long used = SoundThreadNanoseconds() - before;
  return 100.0 * static_cast<double>(used) /
         static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(span).count());
}

double Milliseconds(Monotonic::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main() {
  const TickClock clock(Monotonic::now(), kStart, 1);
  std::vector<Monotonic::time_point> queued;
  {
    SoundSink sink("null", 1);
    sink.Start(clock);
    const auto play = [&](int frequency, SubTicks start, SubTicks length) {
      sink.Play({frequency, start, length});
    };

    // Latency: clicks a second apart keep the stream going; after each fifth the stream pauses.
    for (int i = 0; i < 25; ++i) {
      const auto now = Monotonic::now();
      queued.push_back(now);
      play(200, clock.Now(now), 2 * kSubTicksPerTick);
      std::this_thread::sleep_for(std::chrono::milliseconds(i % 5 == 4 ? 3500 : 1000));
    }

    // The winner's siren, three times up and down in steps of 20 Hz, 0.4 ticks a tone.
    SubTicks at = clock.Now(Monotonic::now());
    const SubTicks length = 13;
    const auto sirenStart = Monotonic::now();
    for (int round = 0; round < 3; ++round) {
      for (int f = 100; f <= 1000; f += 20, at += length) play(f, at, length);
      for (int f = 1000; f >= 100; f -= 20, at += length) play(f, at, length);
    }
    const auto sirenLength = clock.TimeOf(at) - sirenStart;
    const double siren = CpuPercent(sirenLength);
    // Silence streamed after the last tone, then the pause.
    const double streaming = CpuPercent(std::chrono::milliseconds(2500));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const double idle = CpuPercent(std::chrono::seconds(10));
    sink.Finish();
    if (const auto trouble = sink.Trouble()) {
      std::fprintf(stderr, "sound_bench: %s\n", trouble->c_str());
      return 1;
    }

    std::printf("sound thread CPU during the siren (%.1f s): %.3f %% of a core\n",
                Milliseconds(sirenLength) / 1000, siren);
    std::printf("sound thread CPU streaming silence after a tone: %.3f %% of a core\n", streaming);
    std::printf("sound thread CPU idle, stream paused (10 s): %.4f %% of a core\n", idle);
  }

  const std::lock_guard lock(arrivalsMutex);
  std::vector<double> latencies;
  for (std::size_t i = 0; i < queued.size() && i < arrivals.size(); ++i)
    latencies.push_back(Milliseconds(arrivals[i] - queued[i]));
  if (latencies.size() != queued.size()) {
    std::fprintf(stderr, "sound_bench: %zu of %zu clicks came out\n", latencies.size(),
                 queued.size());
    return 1;
  }
  std::vector<double> fresh;
  std::vector<double> streaming;
  for (std::size_t i = 0; i < latencies.size(); ++i)
    (i % 5 == 0 ? fresh : streaming).push_back(latencies[i]);
  for (auto* list : {&fresh, &streaming}) std::sort(list->begin(), list->end());
  std::printf(
      "PlayTone to first sample handed to ALSA, stream starting: median %.1f ms, max %.1f ms\n",
      fresh[fresh.size() / 2], fresh.back());
  std::printf(
      "PlayTone to first sample handed to ALSA, stream running: median %.1f ms, max %.1f ms\n",
      streaming[streaming.size() / 2], streaming.back());
  return 0;
}
