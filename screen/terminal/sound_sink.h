#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "screen/backend.h"
#include "screen/terminal/tone_stream.h"
#include "screen/tick_clock.h"

// Plays the queued tones on an ALSA device from a thread of its own, timed by a copy of the
// game's clock: the thread reads the clock, asks the tone stream what to do at that time, and
// moves the samples. While tones follow each other the device gets silence between them, so it
// never runs dry in a match; a few seconds after the last tone the stream pauses and the thread
// sleeps. Without a usable device the game stays silent; Trouble() then says why.
class SoundSink {
 public:
  // `device` is an ALSA PCM name; without one the sink is muted and opens nothing.
  SoundSink(std::optional<std::string> device, int speed);
  ~SoundSink();
  SoundSink(const SoundSink&) = delete;
  SoundSink& operator=(const SoundSink&) = delete;

  // Opens the device on the sink's thread; tones are timed by `clock`, copied.
  void Start(const TickClock& clock);
  void Play(const Tone& tone);
  // Holds or releases the sink's clock as the game's clock was at `at`. Held tones stop sounding
  // at once, before Hold returns, and go on from where they were when released.
  void Hold(bool held, TickClock::Monotonic::time_point at);
  // Returns when every queued tone has been played out.
  void Finish();
  // Stops at once; queued tones are dropped.
  void Stop();

  std::optional<std::string> Trouble() const;

 private:
  void Run();
  bool Open();
  SubTicks ClockNow() const;
  void WriteSlice(std::unique_lock<std::mutex>& lock, std::size_t frames);
  void HoldDevice(std::unique_lock<std::mutex>& lock);
  void Fail(std::string trouble);
  bool Write(const std::int16_t* samples, long frames, bool& ranDry);

  std::optional<std::string> deviceName_;
  std::thread thread_;
  mutable std::mutex mutex_;  // guards what the two threads share
  std::condition_variable changed_;
  std::optional<TickClock> clock_;
  ToneStream stream_;
  bool held_ = false;
  bool silenced_ = false;  // the device stands still for a hold
  bool finishing_ = false;
  bool stopping_ = false;
  std::optional<std::string> trouble_;

  // The sink's thread alone uses these.
  std::array<std::int16_t, kSliceFrames> slice_{};
  void* device_ = nullptr;  // snd_pcm_t, kept out of the header
};
