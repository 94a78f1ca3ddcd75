/*
 * Runs curses and the test on the two ends of one pseudo-terminal in a single process. The
 * constructor starts curses on the slave end and discards its start-up output, so a test's first
 * TakeOutput holds just what came after. Typed bytes go in at the master end and are read from
 * slave_; curses' output goes the opposite way.
 */
#include "tests/terminal/pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <string>
#include <thread>

PtyTerminal::PtyTerminal(const char* term, int rows, int columns) {
  // Copied into a string at once, since the next setlocale call may overwrite the text behind the
  // returned pointer.
  locale_ = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C.UTF-8");
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
  // Each stream gets its own duplicate because fclose closes the descriptor too; slave_ stays open
  // for the markers and ProgramFd.
  in_ = fdopen(dup(slave_), "r");
  out_ = fdopen(dup(slave_), "w");
  screen_ = newterm(term, out_, in_);
  if (screen_ == nullptr) return;
  set_term(screen_);
  // This also ends line-by-line input, so typed bytes count as readable without a newline behind
  // them.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  refresh();
  TakeOutput();
}

PtyTerminal::~PtyTerminal() {
  // endwin still writes to out_, so curses shuts down before the streams close.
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
  // Keeps the destructor from closing the same number again.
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

// curses has written everything before its call returns, but the pseudo-terminal hands it over
// a little later. A marker written behind it comes out behind all of it, so reading up to the
// marker takes exactly what curses sent, with no wait for quiet.
std::string PtyTerminal::TakeOutput() {
  // The number sets markers apart: one left unread by a call that gave up cannot end a later call.
  const std::string marker = "<end of output " + std::to_string(++markers_) + ">";
  if (write(slave_, marker.data(), marker.size()) != static_cast<ssize_t>(marker.size())) return {};
  std::string output;
  char buffer[4096];
  pollfd fd{master_, POLLIN, 0};
  constexpr int kPatienceMs = 5000;
  while (output.size() < marker.size() ||
         output.compare(output.size() - marker.size(), marker.size(), marker) != 0) {
    if (poll(&fd, 1, kPatienceMs) <= 0) return output;
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return output;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  output.resize(output.size() - marker.size());
  return output;
}

void PtyTerminal::Resize(int rows, int columns) {
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  ioctl(master_, TIOCSWINSZ, &size);
  resizeterm(rows, columns);
}
