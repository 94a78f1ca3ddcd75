// Plays whole computer-against-computer matches on the headless back end and reports how fast
// they run and how long they last.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/match.h"
#include "screen/console.h"
#include "screen/headless_backend.h"
#include "ui/display.h"

namespace {

// Keeps no tone log, so long runs stay small; counts the throws by their rattle instead.
class CountingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void SoundTone(const Tone& tone) override {
    if (tone.frequency == kRattleFrequency) ++rattleClicks_;
  }
  long Throws() const { return rattleClicks_ / kClicksPerThrow; }

 private:
  static constexpr int kRattleFrequency = 99;
  static constexpr int kClicksPerThrow = 3;
  long rattleClicks_ = 0;
};

// The key that ends the winner display, long after any match is over.
constexpr SubTicks kFarFuture = SubTicks{1} << 40;

long PlayOneMatch(SubTicks startTime) {
  CountingBackend backend(true, startTime);
  AttachBackend(backend);
  InitDisplay();
  match.playerName[1] = kComputerName;
  match.playerName[2] = kComputerName;
  backend.TypeAt(kFarFuture, Key::Char(' '));
  PlayMatch();
  return backend.Throws();
}

}  // namespace

struct RoundTime {
  double wall;  // seconds on the clock
  double cpu;   // seconds the process ran: what the wall shows on a core of its own
};

// One round: the same matches every time, each starting at another time of day, so that the
// clock seeds other dice. Adds the throws.
RoundTime PlayRound(int matches, long& throws) {
  const auto wallStart = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  for (int i = 0; i < matches; ++i)
    throws += PlayOneMatch(HeadlessBackend::kNoon + static_cast<SubTicks>(i) * 7919);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
  return {wall.count(), static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

void PrintRange(const char* what, std::vector<double> rates) {
  std::sort(rates.begin(), rates.end());
  std::printf("%s %.0f to %.0f, median %.0f\n", what, rates.front(), rates.back(),
              rates[rates.size() / 2]);
}

int main(int argc, char** argv) {
  const int matches = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (matches <= 0 || rounds <= 0) {
    std::fprintf(stderr, "usage: %s [matches per round] [rounds]\n", argv[0]);
    return 2;
  }

  // Rounds, not one long run: on a shared machine the spread says how far to trust a figure, and
  // the processor time leaves out the time other programs had the core.
  std::vector<double> wallRates;
  std::vector<double> cpuRates;
  long throws = 0;
  for (int round = 0; round < rounds; ++round) {
    const RoundTime time = PlayRound(matches, throws);
    wallRates.push_back(matches / time.wall);
    cpuRates.push_back(matches / time.cpu);
    std::printf("round %d:                %.0f matches per second, %.0f per processor second\n",
                round + 1, wallRates.back(), cpuRates.back());
  }

  std::printf("matches per round:      %d\n", matches);
  PrintRange("matches per second:    ", wallRates);
  PrintRange("per processor second:  ", cpuRates);
  std::printf("throws per match:       %.2f\n", static_cast<double>(throws) / matches / rounds);
  return 0;
}
