#include "screen/terminal/signal_watch.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace signal_watch {
namespace {

constexpr std::array kWatched = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGQUIT};
constexpr std::array kCrashes = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

int pipeFds[2] = {-1, -1};
int terminal = -1;
termios savedModes{};
bool haveModes = false;
std::string restore;
int collected = -1;
int errors = -1;
std::array<struct sigaction, kWatched.size()> previousWatched{};
std::array<struct sigaction, kCrashes.size()> previousCrashes{};

void Note(int signal) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  // A full pipe already holds enough wake-ups.
  [[maybe_unused]] const auto ignored = write(pipeFds[1], &byte, 1);
  errno = saved;
}

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = write(fd, data, size);
    if (done <= 0) return;
    data += done;
    size -= static_cast<std::size_t>(done);
  }
}

void Crash(int signal) {
  if (haveModes) tcsetattr(terminal, TCSAFLUSH, &savedModes);
  WriteAll(terminal, restore.data(), restore.size());
  if (collected >= 0 && errors >= 0) {
    dup2(errors, STDERR_FILENO);
    char buffer[512];
    lseek(collected, 0, SEEK_SET);
    for (ssize_t n; (n = read(collected, buffer, sizeof buffer)) > 0;)
      WriteAll(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
  }
  RaiseDefault(signal);
}

void SetHandler(int signal, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = handler == Crash ? SA_RESETHAND | SA_NODEFER : SA_RESTART;
  sigaction(signal, &action, previous);
}

}  // namespace

void Install(int terminalFd) {
  if (pipeFds[0] < 0 && pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) pipeFds[0] = pipeFds[1] = -1;
  terminal = terminalFd;
  haveModes = tcgetattr(terminalFd, &savedModes) == 0;
  for (std::size_t i = 0; i < kWatched.size(); ++i) {
    sigaction(kWatched[i], nullptr, &previousWatched[i]);
    // A program started to outlive its terminal (nohup) or in the background keeps ignoring.
    const bool ending = kWatched[i] != SIGTSTP && kWatched[i] != SIGCONT && kWatched[i] != SIGWINCH;
    if (ending && previousWatched[i].sa_handler == SIG_IGN) continue;
    SetHandler(kWatched[i], Note, nullptr);
  }
  for (std::size_t i = 0; i < kCrashes.size(); ++i)
    SetHandler(kCrashes[i], Crash, &previousCrashes[i]);
}

void Uninstall() {
  for (std::size_t i = 0; i < kWatched.size(); ++i)
    sigaction(kWatched[i], &previousWatched[i], nullptr);
  for (std::size_t i = 0; i < kCrashes.size(); ++i)
    sigaction(kCrashes[i], &previousCrashes[i], nullptr);
  collected = errors = -1;
}

void SetCrashRestore(std::string restoreBytes) {
  restore = std::move(restoreBytes);
}

int WakeFd() {
  return pipeFds[0];
}

int TakeSignal() {
  unsigned char byte = 0;
  if (pipeFds[0] < 0 || read(pipeFds[0], &byte, 1) != 1) return 0;
  return byte;
}

void RaiseDefault(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  sigaction(signal, &action, &previous);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  // Still here: the signal stopped the process and it has been continued.
  sigaction(signal, &previous, nullptr);
}

void SetCollectedErrors(int collectedFd, int errorFd) {
  collected = collectedFd;
  errors = errorFd;
}

}  // namespace signal_watch
