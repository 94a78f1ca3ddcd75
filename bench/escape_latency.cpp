// Measures Escape -> quit dialog on screen: the game runs on a pseudo-terminal of its own; a
// person (player 1) waits at the column prompt, the bench types Escape and times the bytes of
// the dialog's question arriving, answers N, and does it again.
// Usage: torvelik_escape_bench GAME [RUNS] [NAME=VALUE...]   (environment for the game, such as
// ESCDELAY=25)

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class Game {
 public:
  Game(const char* binary, const std::vector<std::string>& environment) {
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      for (const auto& setting : environment) putenv(const_cast<char*>(setting.c_str()));
      execl(binary, binary, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Game() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool Started() const { return pid_ > 0; }

  void Type(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) std::perror("write");
  }

  // Reads the game's output until `text` appears in what came after the last call; the time it
  // was seen, or nothing after `timeout`.
  std::optional<Clock::time_point> WaitFor(const std::string& text,
                                           std::chrono::milliseconds timeout = 10s) {
    const auto giveUp = Clock::now() + timeout;
    while (true) {
      if (const auto at = output_.find(text); at != std::string::npos) {
        output_.erase(0, at + text.size());
        return seen_;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
      if (left <= 0ms || !ReadSome(static_cast<int>(left.count()))) return std::nullopt;
    }
  }

  // Reads until the game has been quiet for `quiet`.
  void Settle(std::chrono::milliseconds quiet) {
    while (ReadSome(static_cast<int>(quiet.count()))) {
    }
    output_.clear();
  }

 private:
  bool ReadSome(int timeoutMs) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return false;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen_ = Clock::now();
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
  Clock::time_point seen_{};
};

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s GAME [RUNS] [NAME=VALUE...]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 30;
  std::vector<std::string> environment(argv + std::min(argc, 3), argv + argc);
  Game game(argv[1], environment);
  if (!game.Started()) return 1;

  // Menu, player 1 a person with the default name, player 2 the computer; player 1 begins.
  const struct {
    const char* wait;
    const char* type;
  } steps[] = {{"Kies een mogelijkheid", "1"},
               {"COMPUTER? (J/N)", "n"},
               {"Wat is Uw naam?", "\r"},
               {"COMPUTER? (J/N)", "j"},
               {"Maak Uw keuze", nullptr}};
  for (const auto& step : steps) {
    if (!game.WaitFor(step.wait)) {
      std::fprintf(stderr, "the game did not show '%s'\n", step.wait);
      return 1;
    }
    game.Settle(300ms);
    if (step.type != nullptr) game.Type(step.type);
  }

  std::vector<double> latencies;
  for (int run = 0; run < runs; ++run) {
    const auto typed = Clock::now();
    game.Type("\x1b");
    const auto shown = game.WaitFor("Spel afbreken? (J/N)", 2s);
    if (!shown) {
      std::fprintf(stderr, "no quit dialog after Escape (run %d)\n", run + 1);
      return 1;
    }
    latencies.push_back(Milliseconds(*shown - typed));
    game.Settle(100ms);
    game.Type("n");
    game.Settle(150ms);
  }

  std::sort(latencies.begin(), latencies.end());
  double sum = 0;
  for (const double l : latencies) sum += l;
  std::printf("Escape -> quit dialog, %zu runs: median %.2f ms, min %.2f, max %.2f, mean %.2f\n",
              latencies.size(), latencies[latencies.size() / 2], latencies.front(),
              latencies.back(), sum / static_cast<double>(latencies.size()));
  return 0;
}
