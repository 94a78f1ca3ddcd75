// Wakes up at the blink rate and does nothing else: the least CPU a program that blinks can use
// on this machine, against which the terminal benchmark's winner display is read.

#include <poll.h>

#include <ctime>

int main() {
  // Half a blink period: 16 frames of 70 Hz.
  const timespec halfPeriod{0, 228'571'000};
  while (true) ppoll(nullptr, 0, &halfPeriod, nullptr);
}
