#include "screen/terminal/tone_stream.h"

#include <algorithm>
#include <cmath>

#include "screen/console.h"
#include "screen/pc_timer.h"

namespace {

// While only silence is known ahead, the thread wakes this often to write more of it.
constexpr auto kWakePeriod = std::chrono::milliseconds(20);
// The device holds at least this much ahead of what it plays: 35 ms, so a thread woken late by
// up to 15 ms does not let it run dry.
constexpr std::int64_t kLeadFrames = kSoundSampleRate * 35 / 1000;
// Samples are written this far behind the clock, so that a tone queued while the thread was
// writing still finds its start unwritten.
constexpr std::int64_t kMarginFrames = kSoundSampleRate * 10 / 1000;
// Queued tones are written up to this far ahead, so that a long tune (the winner's siren) costs
// a wake-up every few hundred milliseconds; the device's buffer holds that and the lead.
constexpr std::int64_t kAheadFrames = kSoundSampleRate * 400 / 1000;
// After this much silence behind the last tone the stream ends.
constexpr std::int64_t kQuietFramesBeforePause = 3 * kSoundSampleRate;

}  // namespace

std::int64_t ToneFrames::FrameAt(SubTicks sinceFirst) const {
  const double seconds = static_cast<double>(sinceFirst) / kSubTicksPerSecond / speed_;
  return std::llround(seconds * sampleRate_);
}

void ToneStream::Queue(const Tone& tone) {
  if (streaming_) {
    // The program's clock stands at the end of its last wait, which may lie a little behind
    // the thread's: a tone after a rest then starts late rather than lose its start, and the
    // stream with it, by no more than the lead in all.
    const bool sounding = !queue_.empty() && EndOf(queue_.back()) > written_;
    const std::int64_t late = written_ - Position(tone.start);
    if (!sounding && late > 0) {
      const std::int64_t shift = std::min(late, kLeadFrames - shifted_);
      anchorFrame_ += shift;
      shifted_ += shift;
    }
  }
  queue_.push_back(tone);
}

StreamStep ToneStream::Next(SubTicks now, bool finishing,
                            std::span<std::int16_t, kSliceFrames> slice) {
  if (!streaming_) {
    if (queue_.empty()) return {StreamStep::Kind::Idle};
    Begin();
    return {StreamStep::Kind::Start};
  }
  const std::int64_t due = Due(now);
  std::int64_t until = due;
  if (!queue_.empty()) {
    const std::int64_t queueEnd = EndOf(queue_.back());
    until = std::max(due, finishing ? queueEnd : std::min(queueEnd, due + kAheadFrames));
  }
  if (written_ < until) return {StreamStep::Kind::Write, Render(until, slice)};
  DropTonesEndedBy(due - kLeadFrames);
  const bool allWritten = queue_.empty() || written_ >= EndOf(queue_.back());
  const bool quiet = queue_.empty() && written_ - lastToneEnd_ >= kQuietFramesBeforePause;
  if ((finishing && allWritten) || quiet) {
    queue_.clear();
    streaming_ = false;
    return {StreamStep::Kind::Drain};
  }
  // Next when the device is down to its lead.
  const std::chrono::microseconds ahead((written_ - due) * 1'000'000 / kSoundSampleRate);
  return {StreamStep::Kind::Sleep, 0, std::max<std::chrono::microseconds>(kWakePeriod, ahead)};
}

void ToneStream::Restart(SubTicks now) {
  written_ = Due(now) - kLeadFrames;
}

// The stream starts with the first tone in the queue, behind the lead and the margin in silence.
void ToneStream::Begin() {
  streaming_ = true;
  anchorTime_ = queue_.front().start;
  anchorFrame_ = kLeadFrames + kMarginFrames;
  written_ = 0;
  lastToneEnd_ = 0;
  shifted_ = 0;
}

std::int64_t ToneStream::Position(SubTicks time) const {
  return time >= anchorTime_ ? anchorFrame_ + frames_.FrameAt(time - anchorTime_)
                             : anchorFrame_ - frames_.FrameAt(anchorTime_ - time);
}

std::int64_t ToneStream::Due(SubTicks now) const {
  return Position(now) - kMarginFrames;
}

void ToneStream::DropTonesEndedBy(std::int64_t frame) {
  while (!queue_.empty() && EndOf(queue_.front()) <= frame) {
    lastToneEnd_ = EndOf(queue_.front());
    queue_.pop_front();
  }
}

// Fills the slice with the stream from `written_` on, at most up to `until`. Returns the number
// of frames.
std::size_t ToneStream::Render(std::int64_t until, std::span<std::int16_t, kSliceFrames> slice) {
  std::size_t count = 0;
  while (count < slice.size() && written_ + static_cast<std::int64_t>(count) < until) {
    const std::int64_t at = written_ + static_cast<std::int64_t>(count);
    const auto tone =
        std::find_if(queue_.begin(), queue_.end(), [&](const Tone& t) { return EndOf(t) > at; });
    int frequency = kSilentFrequency;
    std::int64_t end = until;
    if (tone != queue_.end()) {
      const std::int64_t start = Position(tone->start);
      if (start > at) {
        end = std::min(end, start);
      } else {
        frequency = tone->frequency;
        end = std::min(end, EndOf(*tone));
      }
    }
    const auto length = static_cast<std::size_t>(
        std::min<std::int64_t>(end - at, static_cast<std::int64_t>(slice.size() - count)));
    wave_.Render(frequency, slice.subspan(count, length));
    count += length;
  }
  return count;
}
