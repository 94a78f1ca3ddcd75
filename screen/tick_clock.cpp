/*
 * Converts between moments of the steady clock and sub-ticks, leaving out time spent held. Running
 * gives the real time that counts, Now scales it to sub-ticks, and TimeOf turns a deadline back
 * into a moment to sleep until. After the wait, WaitedUntil or WaitedForKey moves the position
 * forward. StopRecord tracks outside stops on its own, and TimeLeft prepares a wait.
 */
#include "screen/tick_clock.h"

#include <algorithm>
#include <ctime>

#include "screen/console.h"
#include "screen/pc_timer.h"

namespace {

using Nanoseconds = std::chrono::nanoseconds;

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

// A day at speed 100 in nanoseconds times the timer rate does not fit in 64 bits.
__extension__ using Wide = unsigned __int128;

}  // namespace

TickClock::TickClock(Monotonic::time_point start, SubTicks startSubTicks, int speed)
    : start_(start), startSubTicks_(startSubTicks), speed_(speed), position_(startSubTicks) {}

TickClock::Monotonic::duration TickClock::Running(Monotonic::time_point at) const {
  // heldTotal_ gains a hold only at Release, so until then time stands at heldSince_. Started at 0
  // s and held from 10 to 15 s, this gives 10 s at 12 and 11 s at 16.
  const auto until = held_ ? heldSince_ : at;
  return until - start_ - heldTotal_;
}

SubTicks TickClock::Now(Monotonic::time_point at) const {
  const auto ns = std::chrono::duration_cast<Nanoseconds>(Running(at)).count();
  // Wide is unsigned: a negative time would become a huge one.
  if (ns <= 0) return startSubTicks_;
  const Wide subTicks = static_cast<Wide>(ns) * static_cast<Wide>(speed_) * kTimerHz /
                        (static_cast<Wide>(kNanosecondsPerSecond) * kTimerCountsPerSubTick);
  return startSubTicks_ + static_cast<SubTicks>(subTicks);
}

TickClock::Monotonic::time_point TickClock::TimeOf(SubTicks when) const {
  if (when <= startSubTicks_) return start_ + heldTotal_;
  const Wide subTicks = when - startSubTicks_;
  const Wide divisor = static_cast<Wide>(speed_) * kTimerHz;
  // Rounded up, so that Now() at that moment has reached `when`.
  const Wide ns =
      (subTicks * kNanosecondsPerSecond * kTimerCountsPerSubTick + divisor - 1) / divisor;
  // A hold still running is not in heldTotal_ yet, so a deadline must be asked for again after
  // Release.
  return start_ + heldTotal_ +
         std::chrono::duration_cast<Monotonic::duration>(
             Nanoseconds(static_cast<std::int64_t>(ns)));
}

void TickClock::WaitedUntil(SubTicks when) {
  position_ = std::max(position_, when);
}

void TickClock::WaitedForKey(Monotonic::time_point at) {
  position_ = std::max(position_, Now(at));
}

void TickClock::Hold(Monotonic::time_point at) {
  // A repeated Hold keeps the first moment, so no held time is lost.
  if (held_) return;
  held_ = true;
  heldSince_ = at;
}

void TickClock::Release(Monotonic::time_point at) {
  if (!held_) return;
  held_ = false;
  heldTotal_ += at - heldSince_;
}

void StopRecord::Sleeps(std::optional<Monotonic::time_point> wake) {
  if (wake) known_ = std::max(known_, *wake);
}

std::optional<StopRecord::Monotonic::time_point> StopRecord::StoppedSince(
    Monotonic::time_point now) const {
  if (now <= known_) return std::nullopt;
  return known_;
}

timespec TimeLeft(TickClock::Monotonic::time_point now, TickClock::Monotonic::time_point wake) {
  const auto ns = std::chrono::duration_cast<Nanoseconds>(wake - now).count();
  if (ns <= 0) return {};
  // 2.5 s left becomes 2 s and 500,000,000 ns.
  return {static_cast<time_t>(ns / kNanosecondsPerSecond),
          static_cast<long>(ns % kNanosecondsPerSecond)};
}
