#include "screen/terminal/signal_watch.h"

#include <fcntl.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>
#include <vector>

namespace signal_watch {
namespace {

// Signals whose default action ends the program and that may wait for the main loop. The
// real-time signals join them at run time.
constexpr std::array kEnding = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1,
                                SIGUSR2, SIGALRM,   SIGPIPE, SIGXCPU, SIGXFSZ,
                                SIGIO,   SIGVTALRM, SIGPROF, SIGPWR,  SIGSTKFLT};
// Followed by the program rather than by their default action.
constexpr std::array kControl = {SIGTSTP, SIGCONT, SIGWINCH};
// Raised by the instruction that failed, so the program cannot go on until the main loop.
constexpr std::array kCrashes = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

int pipeFds[2] = {-1, -1};
int terminal = -1;
termios savedModes{};
bool haveModes = false;
std::string restore;
int collected = -1;
int errors = -1;
// The action each signal had before Install, by signal number; only those in `installed`.
std::array<struct sigaction, NSIG> previous{};
std::vector<int> installed;
bool suspendIgnored = false;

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

void SetHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = handler == Crash ? SA_RESETHAND | SA_NODEFER : SA_RESTART;
  if (sigaction(signal, &action, &previous[signal]) == 0) installed.push_back(signal);
}

bool IgnoredAtStart(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void Install(int terminalFd) {
  if (pipeFds[0] < 0 && pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) pipeFds[0] = pipeFds[1] = -1;
  terminal = terminalFd;
  haveModes = tcgetattr(terminalFd, &savedModes) == 0;
  installed.clear();
  std::vector<int> ending(kEnding.begin(), kEnding.end());
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) ending.push_back(signal);
  for (const int signal : ending)
    if (!IgnoredAtStart(signal)) SetHandler(signal, Note);
  // A shell without job control ignores Ctrl-Z for its children; stopping would hang the game.
  suspendIgnored = IgnoredAtStart(SIGTSTP);
  for (const int signal : kControl) SetHandler(signal, Note);
  for (const int signal : kCrashes) SetHandler(signal, Crash);
}

void Uninstall() {
  for (const int signal : installed) sigaction(signal, &previous[signal], nullptr);
  installed.clear();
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

void RaiseDefault(int signal, Target target) {
  if (signal == SIGTSTP && suspendIgnored) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  struct sigaction before {};
  sigaction(signal, &action, &before);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  // kill delivers a signal meant for the caller before it returns.
  if (target == Target::ProcessGroup) {
    kill(0, signal);
  } else {
    raise(signal);
  }
  // Still here: the signal stopped the process and it has been continued.
  sigaction(signal, &before, nullptr);
}

void StartThreadsWithoutSignals(const std::function<void()>& start) {
  sigset_t watched{};
  sigemptyset(&watched);
  for (const int signal : installed)
    if (std::find(kCrashes.begin(), kCrashes.end(), signal) == kCrashes.end())
      sigaddset(&watched, signal);
  sigset_t before{};
  pthread_sigmask(SIG_BLOCK, &watched, &before);
  start();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void SetCollectedErrors(int collectedFd, int errorFd) {
  collected = collectedFd;
  errors = errorFd;
}

}  // namespace signal_watch
