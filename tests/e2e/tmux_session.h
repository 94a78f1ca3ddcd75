#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

// One terminal cell as tmux shows it: the character and its colours as terminal colour numbers
// (-1: the terminal's default).
struct PaneCell {
  std::string ch = " ";
  int foreground = -1;
  int background = -1;
  bool lineDrawing = false;  // from the terminal's line-drawing set: ch is its letter
  bool reverse = false;      // in reverse video
};

// The pane's contents, row by row; rows and columns are 1-based as on the PC screen.
class PaneImage {
 public:
  explicit PaneImage(const std::string& capturedWithEscapes);
  const PaneCell& At(int row, int column) const;
  // The text of `length` cells from (row, column).
  std::string Text(int row, int column, int length) const;

 private:
  std::vector<std::vector<PaneCell>> rows_;
};

// A tmux server of its own (its own socket in a directory of its own, so tests can run side by
// side and leave nothing behind) with one pane. The
// pane runs in a UTF-8 locale whatever the locale of the tests; `environment` can change that.
class TmuxSession {
 public:
  TmuxSession(int width, int height, const std::string& command,
              const std::vector<std::string>& environment = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux's send-keys: key names such as "Up", "F1", "C-c", "Enter".
  void SendKeys(const std::vector<std::string>& keys);
  // Text as it is typed, with no key names (tmux's send-keys -l).
  void SendText(const std::string& text);
  // Bytes as they are, whether or not they make characters or keys (tmux's send-keys -H).
  void SendBytes(const std::string& bytes);
  void Resize(int width, int height);
  // Appends everything the pane's program writes to the terminal to the file at `path`.
  void PipeOutput(const std::string& path);
  // Closes the pane, as closing a terminal window does.
  void KillPane();

  std::string Text() const;
  PaneImage Image() const;
  // Polls the pane until `done` holds; false after the timeout.
  bool WaitFor(const std::function<bool(const std::string& text)>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  bool WaitForText(const std::string& text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  bool WaitForImage(const std::function<bool(const PaneImage&)>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  // A tmux format expanded for the pane, such as "#{cursor_flag}".
  std::string Format(const std::string& format) const;
  // Polls until `format` expands to `value`; false after the timeout.
  bool WaitForFormat(const std::string& format, const std::string& value,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Polls until the pane's foreground program has this name.
  bool WaitForCommand(const std::string& name) const;

 private:
  std::string Tmux(const std::vector<std::string>& arguments) const;

  // Holds the socket, which tmux leaves behind when the server ends.
  TempDirectory directory_;
  std::string socket_;
};

// Asks `done` again and again until it holds; false once `timeout` has passed without.
bool PollUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs a program and waits for it; its output and exit status.
struct ProgramRun {
  int status = -1;  // exit status, or 128 + signal
  std::string output;
  std::string errors;
};
ProgramRun RunProgram(const std::vector<std::string>& arguments);
