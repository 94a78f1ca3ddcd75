#pragma once

#include <chrono>

#include "screen/backend.h"

// The console's clock on the monotonic clock of the machine: sub-ticks since midnight at the
// start, then running `speed` times as fast. It can be held (a window too small to play in);
// held time does not count. Deadlines are absolute, so rounding never adds up over a long run.
class TickClock {
 public:
  using Monotonic = std::chrono::steady_clock;

  TickClock(Monotonic::time_point start, SubTicks startSubTicks, int speed);

  SubTicks Now(Monotonic::time_point at) const;
  // The first moment at which Now() has reached `when`.
  Monotonic::time_point TimeOf(SubTicks when) const;

  void Hold(Monotonic::time_point at);
  void Release(Monotonic::time_point at);
  bool Held() const { return held_; }

 private:
  Monotonic::duration Running(Monotonic::time_point at) const;

  Monotonic::time_point start_;
  SubTicks startSubTicks_;
  int speed_;
  Monotonic::duration heldTotal_{};
  Monotonic::time_point heldSince_{};
  bool held_ = false;
};

// Sub-ticks since midnight, local time, for the clock's start.
SubTicks SubTicksSinceMidnight();
