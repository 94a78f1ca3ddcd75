// Plays one computer-against-computer match on the terminal at the given speed, then the same
// match on the headless machine from the same instant, and reports how long it lasted in game
// ticks on each, and in wall-clock time against the time its ticks stand for.
// Usage: torvelik_terminal_match SPEED REPORT-FILE

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/seeded_dice.h"
#include "game/game_state.h"
#include "game/match.h"
#include "screen/console.h"
#include "screen/headless_backend.h"
#include "screen/terminal/terminal_backend.h"
#include "ui/display.h"

namespace {

using Wall = std::chrono::steady_clock;

// The match is over once the winner line is on the screen.
bool ShowsWinner(const ScreenCells& cells) {
  static const std::string kWinner = "WINNAAR";
  for (std::size_t i = 0; i < kWinner.size(); ++i) {
    if (cells[CellIndex(24, 4 + static_cast<int>(i))].ch != static_cast<std::uint8_t>(kWinner[i]))
      return false;
  }
  return true;
}

struct MatchOver {};

// The game time at which a machine first showed the winner. Both machines draw the same dice,
// so that they play one match.
template <typename Machine>
class MatchTimer : public SeededDice<Machine> {
 public:
  using SeededDice<Machine>::SeededDice;

  SubTicks Ended() const { return ended_; }
  Wall::time_point EndedOnTheWall() const { return wallEnded_; }

  void Present(const ScreenCells& cells, const CursorState& cursor) override {
    SeededDice<Machine>::Present(cells, cursor);
    if (!ShowsWinner(cells)) return;
    ended_ = this->Now();
    wallEnded_ = Wall::now();
    throw MatchOver{};
  }

 private:
  SubTicks ended_ = 0;
  Wall::time_point wallEnded_{};
};

struct Run {
  SubTicks start = 0;
  SubTicks end = 0;
  Wall::time_point wallStart{};
  Wall::time_point wallEnd{};
};

template <typename Machine>
void PlayUntilTheWinner(MatchTimer<Machine>& machine, Run& run) {
  AttachBackend(machine);
  InitDisplay();
  match.playerName[1] = kComputerName;
  match.playerName[2] = kComputerName;
  run.start = machine.Now();
  run.wallStart = Wall::now();
  try {
    PlayMatch();
  } catch (const MatchOver&) {
  }
  run.end = machine.Ended();
  run.wallEnd = machine.EndedOnTheWall();
}

double Ticks(SubTicks subTicks) {
  return static_cast<double>(subTicks) / kSubTicksPerTick;
}

}  // namespace

int main(int argc, char** argv) {
  const int speed = argc == 3 ? std::atoi(argv[1]) : 0;
  if (speed < 1 || speed > 100) {
    std::fprintf(stderr, "usage: %s SPEED REPORT-FILE (SPEED 1 to 100)\n", argv[0]);
    return 2;
  }
  if (const auto problem = TerminalBackend::CheckTerminal()) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return 1;
  }

  Run terminal;
  {
    MatchTimer<TerminalBackend> machine(TerminalBackend::Settings{false, speed});
    try {
      PlayUntilTheWinner(machine, terminal);
    } catch (const TerminalSignal&) {
      machine.Close();
      return 1;
    }
    machine.Close();
  }
  Run headless;
  {
    MatchTimer<HeadlessBackend> machine(true, terminal.start);
    PlayUntilTheWinner(machine, headless);
  }

  const double gameTicks = Ticks(headless.end - headless.start);
  const double terminalTicks = Ticks(terminal.end - terminal.start);
  const double wall = std::chrono::duration<double>(terminal.wallEnd - terminal.wallStart).count();
  const double due = gameTicks / (kTicksPerSecond * speed);

  std::FILE* report = std::fopen(argv[2], "w");
  if (report == nullptr) return 1;
  std::fprintf(report, "speed %d\n", speed);
  std::fprintf(report, "headless ticks %.0f\n", gameTicks);
  std::fprintf(report, "terminal ticks %.0f\n", terminalTicks);
  std::fprintf(report, "ticks lost %.0f\n", terminalTicks - gameTicks);
  std::fprintf(report, "due seconds %.3f\n", due);
  std::fprintf(report, "wall seconds %.3f\n", wall);
  std::fprintf(report, "slow percent %.2f\n", 100 * (wall / due - 1));
  std::fclose(report);
  return 0;
}
