// Wakes up at the blink rate and does nothing else: the least CPU a program that blinks can use
// on this machine, against which the terminal benchmark's winner display is read.

#include <poll.h>

#include <chrono>
#include <ctime>

#include "screen/cells.h"

int main() {
  const auto nanoseconds = std::chrono::ceil<std::chrono::nanoseconds>(kBlinkHalfPeriod);
  const timespec halfPeriod{0, static_cast<long>(nanoseconds.count())};
  while (true) ppoll(nullptr, 0, &halfPeriod, nullptr);
}
