// Plays whole computer-against-computer matches on the headless back end and reports how fast
// they run and how long they last.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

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
  playerName[1] = kComputerName;
  playerName[2] = kComputerName;
  backend.TypeAt(kFarFuture, Key::Char(' '));
  PlayMatch();
  return backend.Throws();
}

}  // namespace

int main(int argc, char** argv) {
  const int matches = argc > 1 ? std::atoi(argv[1]) : 2000;
  if (matches <= 0) {
    std::fprintf(stderr, "usage: %s [matches]\n", argv[0]);
    return 2;
  }

  long throws = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < matches; ++i) {
    // Each match starts at another time of day, so the clock seeds other dice.
    throws += PlayOneMatch(HeadlessBackend::kNoon + static_cast<SubTicks>(i) * 7919);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  std::printf("matches:            %d\n", matches);
  std::printf("seconds:            %.3f\n", elapsed.count());
  std::printf("matches per second: %.1f\n", matches / elapsed.count());
  std::printf("throws per match:   %.2f\n", static_cast<double>(throws) / matches);
  return 0;
}
