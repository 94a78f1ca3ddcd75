/*
 * Runs programs inside a tmux server of their own and reads back what they show. Each tmux command
 * is a short-lived client started by Tmux through RunProgram, with the socket path as the only
 * link between calls. Plain captures serve text checks; captures with escapes are parsed by
 * PaneImage into cells with colours and attributes. The waiting methods hand PollUntil a condition
 * that takes a fresh capture or format on each round.
 */
#include "tests/e2e/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// Ends at end of file, which a pipe reports only once every write end is closed, or at a read
// error; either way it returns what came before.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// Length of the UTF-8 character that starts with `lead`.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  // For example, a box-drawing character starts with 0xE2; shifted right by 4 that is 0xE, so it
  // takes 3 bytes.
  if ((lead >> 4) == 0xE) return 3;
  // Relies on valid UTF-8: whatever the tests above leave over counts as the start of four bytes.
  return 4;
}

// Applies the codes from left to right onto the caller's state, so a later code wins and whatever
// is not named keeps its value. "0;31;44" first resets everything, then sets foreground 1 and
// background 4. Codes without a branch here, such as 1 for bold, change nothing.
void ApplySgr(const std::string& parameters, int& foreground, int& background, bool& reverse) {
  std::vector<int> values;
  std::stringstream in(parameters);
  for (std::string part; std::getline(in, part, ';');)
    values.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
  // An escape with no parameters at all yields no parts, yet it means a reset, just like 0.
  if (values.empty()) values.push_back(0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int v = values[i];
    if (v == 0) {
      foreground = background = -1;
      reverse = false;
    } else if (v == 7 || v == 27) {
      reverse = v == 7;
    } else if (v >= 30 && v <= 37) {
      foreground = v - 30;
    } else if (v >= 90 && v <= 97) {
      // The bright colours follow the eight plain ones: 91 becomes 9.
      foreground = v - 90 + 8;
    } else if (v == 39) {
      foreground = -1;
    } else if (v >= 40 && v <= 47) {
      background = v - 40;
    } else if (v >= 100 && v <= 107) {
      background = v - 100 + 8;
    } else if (v == 49) {
      background = -1;
    } else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
      (v == 38 ? foreground : background) = values[i + 2];
      // Steps over the 5 and the colour index, so that they are not read as codes themselves; the
      // 7 in "38;5;7" would otherwise switch on reverse video.
      i += 2;
    }
  }
}

}  // namespace

constexpr char kShiftOut = '\x0e';  // tmux marks line-drawing cells with these two
constexpr char kShiftIn = '\x0f';
constexpr char kUtf8Locale[] = "LC_ALL=C.UTF-8";

// Colours, reverse and line drawing are kept outside the loop, so they last over cells and line
// ends until an escape or shift character changes them. Such control sequences add no cell. A
// newline opens a new row at once, so a final newline leaves an empty row at the end.
PaneImage::PaneImage(const std::string& captured) {
  int foreground = -1;
  int background = -1;
  bool lineDrawing = false;
  bool reverse = false;
  rows_.emplace_back();
  for (std::size_t i = 0; i < captured.size();) {
    const char c = captured[i];
    if (c == '\n') {
      rows_.emplace_back();
      ++i;
    } else if (c == kShiftOut || c == kShiftIn) {
      lineDrawing = c == kShiftOut;
      ++i;
    } else if (c == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
      // The parameters are digits and semicolons, so the first of these letters ends the sequence.
      // Only 'm' carries colours; the others are skipped.
      const auto end = captured.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
      if (end == std::string::npos) break;
      if (captured[end] == 'm')
        ApplySgr(captured.substr(i + 2, end - i - 2), foreground, background, reverse);
      i = end + 1;
    } else {
      const std::size_t length = Utf8Length(static_cast<unsigned char>(c));
      rows_.back().push_back(
          {captured.substr(i, length), foreground, background, lineDrawing, reverse});
      i += length;
    }
  }
}

const PaneCell& PaneImage::At(int row, int column) const {
  // Static because a reference to it is returned and must outlive the call. It answers for
  // positions outside the image, so callers may read past a short row and get a default blank.
  static const PaneCell kBlank{};
  if (row < 1 || row > static_cast<int>(rows_.size())) return kBlank;
  const auto& cells = rows_[row - 1];
  if (column < 1 || column > static_cast<int>(cells.size())) return kBlank;
  return cells[column - 1];
}

std::string PaneImage::Text(int row, int column, int length) const {
  std::string text;
  // Cells beyond the row add a space each. `length` counts cells, not bytes: the string grows
  // longer than that when a cell holds a multi-byte character.
  for (int i = 0; i < length; ++i) text += At(row, column + i).ch;
  return text;
}

// The socket path is built from directory_, which therefore has to stay declared before socket_.
// new-session comes first because it starts the server that set-option then talks to.
TmuxSession::TmuxSession(int width, int height, const std::string& command,
                         const std::vector<std::string>& environment)
    : socket_(directory_.path() + "/tmux-socket") {
  std::vector<std::string> arguments = {"new-session",         "-d", "-x",
                                        std::to_string(width), "-y", std::to_string(height)};
  for (const auto& variable : environment) {
    arguments.push_back("-e");
    arguments.push_back(variable);
  }
  arguments.push_back(command);
  Tmux(arguments);
  // The pane stays open after its program ends, so that its last screen can be read.
  Tmux({"set-option", "-g", "remain-on-exit", "on"});
}

// Runs before the members are destroyed, so the socket is still in its directory when the server
// is told to stop.
TmuxSession::~TmuxSession() {
  Tmux({"kill-server"});
}

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) const {
  // The socket keeps these commands away from any other tmux server of the user, and /dev/null as
  // configuration keeps the user's own settings out.
  std::vector<std::string> all = {"env", kUtf8Locale, "tmux", "-S", socket_, "-f", "/dev/null"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return RunProgram(all).output;
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", "0"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

void TmuxSession::SendText(const std::string& text) {
  Tmux({"send-keys", "-t", "0", "-l", text});
}

void TmuxSession::SendBytes(const std::string& bytes) {
  std::vector<std::string> arguments = {"send-keys", "-t", "0", "-H"};
  // The byte has to be unsigned: a negative char would be widened to an int and print as "ffffff…"
  // instead of two digits. Escape, for example, becomes "1b".
  for (const unsigned char byte : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    arguments.emplace_back(hex);
  }
  Tmux(arguments);
}

void TmuxSession::Resize(int width, int height) {
  Tmux({"resize-window", "-t", "0", "-x", std::to_string(width), "-y", std::to_string(height)});
}

void TmuxSession::PipeOutput(const std::string& path) {
  // The shell that tmux starts reads the command, so the path stands in single quotes and must not
  // contain one.
  Tmux({"pipe-pane", "-O", "-t", "0", "cat >> '" + path + "'"});
}

void TmuxSession::KillPane() {
  Tmux({"kill-pane", "-t", "0"});
}

std::string TmuxSession::Text() const {
  return Tmux({"capture-pane", "-p", "-t", "0"});
}

PaneImage TmuxSession::Image() const {
  // -e keeps colours and attributes as escapes; -N keeps trailing spaces, so that coloured blanks
  // at the end of a row get cells too.
  return PaneImage(Tmux({"capture-pane", "-p", "-e", "-N", "-t", "0"}));
}

bool TmuxSession::WaitFor(const std::function<bool(const std::string&)>& done,
                          std::chrono::milliseconds timeout) const {
  return PollUntil([&] { return done(Text()); }, timeout);
}

bool TmuxSession::WaitForText(const std::string& text, std::chrono::milliseconds timeout) const {
  return WaitFor([&](const std::string& shown) { return shown.find(text) != std::string::npos; },
                 timeout);
}

bool TmuxSession::WaitForImage(const std::function<bool(const PaneImage&)>& done,
                               std::chrono::milliseconds timeout) const {
  return PollUntil([&] { return done(Image()); }, timeout);
}

// tmux ends the line it prints with a newline, which has to go before WaitForFormat can compare
// the value exactly.
std::string TmuxSession::Format(const std::string& format) const {
  std::string value = Tmux({"display-message", "-p", "-t", "0", format});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

bool TmuxSession::WaitForFormat(const std::string& format, const std::string& value,
                                std::chrono::milliseconds timeout) const {
  return PollUntil([&] { return Format(format) == value; }, timeout);
}

bool TmuxSession::WaitForCommand(const std::string& name) const {
  return WaitForFormat("#{pane_current_command}", name);
}

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto giveUp = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Asked before the clock is read, so even a zero timeout gives `done` one chance, and it is
    // asked once more after a sleep that runs past the deadline.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

ProgramRun RunProgram(const std::vector<std::string>& arguments) {
  int output[2];
  int errors[2];
  // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 lose that
  // flag and stay open as its output and error streams.
  if (pipe2(output, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp searches PATH and returns an error number. On failure the status stays -1 and
  // both texts stay empty.
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's own write ends must be closed before reading, or ReadAll would never see the end
  // of file.
  close(output[1]);
  close(errors[1]);
  ProgramRun run;
  if (failed == 0) {
    // The error stream is read after the output; both are small enough for the pipes.
    run.output = ReadAll(output[0]);
    run.errors = ReadAll(errors[0]);
    int status = 0;
    // Waiting comes after reading, because a child blocked on a full output pipe would never exit.
    waitpid(pid, &status, 0);
    // A program killed by signal 9 gives 128 + 9 = 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  close(output[0]);
  close(errors[0]);
  return run;
}
