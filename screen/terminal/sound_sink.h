#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "screen/backend.h"

// Written to the device in slices of 10 ms, so that a hold or a stop takes effect soon.
inline constexpr long kSliceFrames = 480;

// Plays the queued tones on the sound device, back to back, from a thread of its own. Without a
// usable device the game stays silent; Trouble() then says why.
class SoundSink {
 public:
  explicit SoundSink(int speed) : speed_(speed) {}
  ~SoundSink();
  SoundSink(const SoundSink&) = delete;
  SoundSink& operator=(const SoundSink&) = delete;

  void Start();
  void Play(const Tone& tone);
  // Held tones stop sounding at once and go on from where they were when released.
  void Hold(bool held);
  // Returns when every queued tone has sounded.
  void Finish();
  // Stops at once; queued tones are dropped.
  void Stop();

  std::optional<std::string> Trouble() const;

 private:
  void Run();
  bool Open();
  void PlayQueue(std::unique_lock<std::mutex>& lock);
  void PadWithSilence(std::unique_lock<std::mutex>& lock,
                      std::array<std::int16_t, kSliceFrames>& slice);
  bool Write(const std::int16_t* samples, long frames);

  int speed_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Tone> queue_;
  bool held_ = false;
  bool finishing_ = false;
  bool stopping_ = false;
  bool idle_ = true;
  std::optional<std::string> trouble_;
  void* device_ = nullptr;  // snd_pcm_t, kept out of the header
};
