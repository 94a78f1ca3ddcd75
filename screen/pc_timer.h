#pragma once

#include <cstdint>

#include "screen/backend.h"

// The PC's timer chip counts at 1193180 Hz; a clock tick is 65536 of its counts, a sub-tick
// 2048, so that sub-ticks come 582.607421875 times a second.
inline constexpr std::int64_t kTimerHz = 1193180;
inline constexpr std::int64_t kTimerCountsPerSubTick = 2048;
inline constexpr double kSubTicksPerSecond = static_cast<double>(kTimerHz) / kTimerCountsPerSubTick;

// The local time of day in sub-ticks, as the PC's clock counts it from midnight.
SubTicks SubTicksSinceMidnight();
