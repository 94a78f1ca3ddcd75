/*
 * Scales local wall-clock time to sub-ticks, so the count can jump backwards.
 */
#include "screen/pc_timer.h"

#include <ctime>

SubTicks SubTicksSinceMidnight() {
  timespec wall{};
  clock_gettime(CLOCK_REALTIME, &wall);
  std::tm local{};
  localtime_r(&wall.tv_sec, &local);
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                         static_cast<double>(wall.tv_nsec) / 1e9;
  // Noon, 43200 seconds, gives about 25168640.
  return static_cast<SubTicks>(seconds * kSubTicksPerSecond);
}
