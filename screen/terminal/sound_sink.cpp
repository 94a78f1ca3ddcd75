#include "screen/terminal/sound_sink.h"

#include <alsa/asoundlib.h>
#include <pthread.h>

#include "screen/terminal/messages.h"

namespace {

using Monotonic = TickClock::Monotonic;

// The device's buffer: what the tone stream writes ahead, and its lead.
constexpr unsigned kBufferMicroseconds = 500'000;

// The library reports its troubles itself on the error stream; the sink reports them once.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* Pcm(void* device) {
  return static_cast<snd_pcm_t*>(device);
}

// Opened without waiting, so that a device in use by another program cannot hang the game.
// The device starts as soon as it has a slice, not once its buffer is full.
int OpenDevice(const std::string& name, snd_pcm_t*& pcm) {
  int result = snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (result < 0) return result;
  result = snd_pcm_nonblock(pcm, 0);
  if (result >= 0)
    result = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                kSoundSampleRate, 1, kBufferMicroseconds);
  snd_pcm_sw_params_t* software = nullptr;
  if (result >= 0) result = snd_pcm_sw_params_malloc(&software);
  if (result >= 0) {
    result = snd_pcm_sw_params_current(pcm, software);
    if (result >= 0) result = snd_pcm_sw_params_set_start_threshold(pcm, software, kSliceFrames);
    if (result >= 0) result = snd_pcm_sw_params(pcm, software);
    snd_pcm_sw_params_free(software);
  }
  return result;
}

}  // namespace

SoundSink::SoundSink(std::optional<std::string> device, int speed)
    : deviceName_(std::move(device)), stream_(speed) {}

SoundSink::~SoundSink() {
  Stop();
}

void SoundSink::Start(const TickClock& clock) {
  if (!deviceName_ || thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    clock_.emplace(clock);
  }
  thread_ = std::thread([this] { Run(); });
  // Named, so that a look at the process's threads finds the sound.
  pthread_setname_np(thread_.native_handle(), "torvelik-sound");
}

void SoundSink::Play(const Tone& tone) {
  const std::lock_guard lock(mutex_);
  if (!thread_.joinable() || trouble_ || stopping_) return;
  // A running stream takes the tone at its next wake-up, in time.
  const bool paused = !stream_.Streaming();
  stream_.Queue(tone);
  if (paused) changed_.notify_all();
}

void SoundSink::Hold(bool held, Monotonic::time_point at) {
  std::unique_lock lock(mutex_);
  if (!clock_) return;
  if (held) {
    clock_->Hold(at);
  } else {
    clock_->Release(at);
  }
  held_ = held;
  changed_.notify_all();
  // The program may be stopped right after this (Ctrl-Z): the device must be silent by then.
  if (held)
    changed_.wait(lock,
                  [this] { return silenced_ || !stream_.Streaming() || trouble_ || stopping_; });
}

void SoundSink::Finish() {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) return;
  finishing_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !finishing_ || trouble_ || stopping_; });
}

void SoundSink::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    stream_.Clear();
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

std::optional<std::string> SoundSink::Trouble() const {
  const std::lock_guard lock(mutex_);
  return trouble_;
}

bool SoundSink::Open() {
  snd_lib_error_set_handler(QuietAlsa);
  snd_pcm_t* pcm = nullptr;
  const int result = OpenDevice(*deviceName_, pcm);
  if (result < 0) {
    if (pcm != nullptr) snd_pcm_close(pcm);
    const std::lock_guard lock(mutex_);
    Fail(snd_strerror(result));
    return false;
  }
  device_ = pcm;
  return true;
}

void SoundSink::Fail(std::string trouble) {
  trouble_ = std::move(trouble);
  stream_.Clear();
  changed_.notify_all();
}

void SoundSink::Run() {
  if (!Open()) return;
  std::unique_lock lock(mutex_);
  while (!stopping_ && !trouble_) {
    if (held_ && stream_.Streaming()) {
      HoldDevice(lock);
      continue;
    }
    const StreamStep step = stream_.Next(ClockNow(), finishing_, slice_);
    switch (step.kind) {
      case StreamStep::Kind::Idle:
        if (finishing_) {
          finishing_ = false;
          changed_.notify_all();
        }
        // Paused: nothing to play, so the thread sleeps until a tone comes.
        changed_.wait(lock, [this] { return stopping_ || finishing_ || stream_.HasTones(); });
        break;
      case StreamStep::Kind::Start:
        snd_pcm_prepare(Pcm(device_));
        break;
      case StreamStep::Kind::Write:
        WriteSlice(lock, step.frames);
        break;
      case StreamStep::Kind::Drain:
        lock.unlock();
        snd_pcm_drain(Pcm(device_));
        lock.lock();
        if (finishing_) {
          finishing_ = false;
          changed_.notify_all();
        }
        break;
      case StreamStep::Kind::Sleep:
        changed_.wait_for(lock, step.sleep, [this] { return stopping_ || held_ || finishing_; });
        break;
    }
  }
  lock.unlock();
  snd_pcm_drop(Pcm(device_));
  snd_pcm_close(Pcm(device_));
  device_ = nullptr;
}

SubTicks SoundSink::ClockNow() const {
  return clock_->Now(Monotonic::now());
}

// The samples go to the device without the lock, so that the program can queue tones meanwhile.
void SoundSink::WriteSlice(std::unique_lock<std::mutex>& lock, std::size_t frames) {
  lock.unlock();
  bool ranDry = false;
  const bool ok = Write(slice_.data(), static_cast<long>(frames), ranDry);
  lock.lock();
  if (!ok) {
    Fail(_("the sound device went away"));
  } else if (ranDry) {
    stream_.Restart(ClockNow());
  } else {
    stream_.Wrote(frames);
  }
}

// Paused, the device goes on where it stopped; a device that cannot pause loses what it held.
void SoundSink::HoldDevice(std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  const bool paused = snd_pcm_pause(Pcm(device_), 1) == 0;
  if (!paused) snd_pcm_drop(Pcm(device_));
  lock.lock();
  silenced_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !held_ || stopping_; });
  silenced_ = false;
  if (stopping_) return;
  if (paused) {
    snd_pcm_pause(Pcm(device_), 0);
  } else {
    snd_pcm_prepare(Pcm(device_));
    stream_.Restart(ClockNow());
  }
}

// After an under-run the device is made ready again and the rest is left unwritten: the caller
// starts the stream again where the clock is.
bool SoundSink::Write(const std::int16_t* samples, long frames, bool& ranDry) {
  while (frames > 0) {
    const snd_pcm_sframes_t done =
        snd_pcm_writei(Pcm(device_), samples, static_cast<snd_pcm_uframes_t>(frames));
    if (done == -EPIPE) {
      ranDry = true;
      return snd_pcm_recover(Pcm(device_), static_cast<int>(done), 1) >= 0;
    }
    if (done < 0 && snd_pcm_recover(Pcm(device_), static_cast<int>(done), 1) < 0) return false;
    if (done < 0) continue;
    samples += done;
    frames -= done;
  }
  return true;
}
