#pragma once

#include <ncurses.h>

#include <cstdio>
#include <string>

// curses on a pseudo-terminal whose other end the test holds: it types the bytes a terminal
// would send and reads what curses sends back. Runs in a UTF-8 locale.
class PtyTerminal {
 public:
  explicit PtyTerminal(const char* term, int rows = 25, int columns = 80);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  bool Ready() const { return screen_ != nullptr; }

  // The bytes arrive as one burst, as a terminal sends a key's sequence.
  void Type(const std::string& bytes);
  // The bytes are written as the program reads them, however long that takes.
  void Send(const std::string& bytes);
  // The terminal goes away, as a closed window.
  void Hangup();
  // Everything curses has sent since the last call; gives up after 5 s without a byte.
  std::string TakeOutput();
  // The window changes size, as a terminal window being dragged.
  void Resize(int rows, int columns);

  // The program's end of the terminal, to read typed bytes from.
  int ProgramFd() const { return slave_; }

 private:
  void WaitUntilReadable(std::size_t count);

  std::string locale_;
  int master_ = -1;
  int slave_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  SCREEN* screen_ = nullptr;
  int markers_ = 0;
};
