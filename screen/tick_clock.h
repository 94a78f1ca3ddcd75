#pragma once

#include <chrono>
#include <ctime>
#include <optional>

#include "screen/backend.h"

// The console's clock on the monotonic clock of the machine: sub-ticks since midnight at the
// start, then running `speed` times as fast. It can be held (a window too small to play in);
// held time does not count. Deadlines are absolute, so rounding never adds up over a long run.
// Every back end that runs on real time converts with it, whatever its clock reports.
//
// The program sees the clock through its position on the tick grid, which moves only when the
// program has waited: to the end of the wait, however late the wake-up came, so that the next
// delay still ends on the grid and no tick is lost; or, after a wait for a key, to the clock.
// The program thus counts the same ticks as on a machine that never wakes late.
class TickClock {
 public:
  using Monotonic = std::chrono::steady_clock;

  TickClock(Monotonic::time_point start, SubTicks startSubTicks, int speed);

  SubTicks Now(Monotonic::time_point at) const;
  // The first moment at which Now() has reached `when`.
  Monotonic::time_point TimeOf(SubTicks when) const;

  // Where the program stands on the tick grid; it never goes back.
  SubTicks Position() const { return position_; }
  // The program waited until the clock reached `when`.
  void WaitedUntil(SubTicks when);
  // The program waited for a key, which came at `at`.
  void WaitedForKey(Monotonic::time_point at);

  void Hold(Monotonic::time_point at);
  void Release(Monotonic::time_point at);
  bool Held() const { return held_; }

 private:
  Monotonic::duration Running(Monotonic::time_point at) const;

  Monotonic::time_point start_;
  SubTicks startSubTicks_;
  int speed_;
  SubTicks position_;
  Monotonic::duration heldTotal_{};
  Monotonic::time_point heldSince_{};
  bool held_ = false;
};

// What the program can tell of a stop from outside (SIGSTOP, a debugger) once it is continued:
// it knows when it last ran, and when it would have woken by itself from its last sleep. The
// time after the later of the two was the stop's. A stop that ends before the sleep would have
// counts as part of the sleep: the program cannot tell it from one.
class StopRecord {
 public:
  using Monotonic = TickClock::Monotonic;

  // The program runs at `at`: a sleep before has ended.
  void Ran(Monotonic::time_point at) { known_ = at; }
  // The program sleeps from the last Ran on, until `wake` at the latest (none: until something
  // happens).
  void Sleeps(std::optional<Monotonic::time_point> wake);
  // Continued at `now`: since when the program stood still, if it did.
  std::optional<Monotonic::time_point> StoppedSince(Monotonic::time_point now) const;

 private:
  Monotonic::time_point known_{};  // until when the program ran or slept on purpose
};

// From `now` until `wake`, to the nanosecond, for a wait that must not wake a millisecond late;
// nothing when `wake` has passed.
timespec TimeLeft(TickClock::Monotonic::time_point now, TickClock::Monotonic::time_point wake);
