#include "tests/terminal/pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <thread>

PtyTerminal::PtyTerminal(const char* term, int rows, int columns) {
  locale_ = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C.UTF-8");
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
  in_ = fdopen(dup(slave_), "r");
  out_ = fdopen(dup(slave_), "w");
  screen_ = newterm(term, out_, in_);
  if (screen_ == nullptr) return;
  set_term(screen_);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  refresh();
  TakeOutput();
}

PtyTerminal::~PtyTerminal() {
  if (screen_ != nullptr) {
    endwin();
    delscreen(screen_);
  }
  if (in_ != nullptr) std::fclose(in_);
  if (out_ != nullptr) std::fclose(out_);
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  std::setlocale(LC_ALL, locale_.c_str());
}

void PtyTerminal::Type(const std::string& bytes) {
  if (write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()))
    WaitUntilReadable(bytes.size());
}

void PtyTerminal::Send(const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void PtyTerminal::Hangup() {
  close(master_);
  master_ = -1;
}

// The pseudo-terminal passes bytes on asynchronously; wait for them, but not forever.
void PtyTerminal::WaitUntilReadable(std::size_t count) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int waiting = 0;
  while (ioctl(slave_, FIONREAD, &waiting) == 0 && static_cast<std::size_t>(waiting) < count &&
         std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// curses has written everything before its call returns; the pseudo-terminal hands it over
// soon after, so reading stops once nothing more has come for a while.
std::string PtyTerminal::TakeOutput() {
  std::string output;
  char buffer[4096];
  pollfd fd{master_, POLLIN, 0};
  while (poll(&fd, 1, 50) > 0) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  return output;
}

void PtyTerminal::Resize(int rows, int columns) {
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  ioctl(master_, TIOCSWINSZ, &size);
  resizeterm(rows, columns);
}
