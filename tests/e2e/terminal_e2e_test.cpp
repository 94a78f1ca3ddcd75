// The real program in tmux: what a player sees and what the terminal is left in.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/support/sound_recording.h"

namespace {

const std::string kBinary = TORVELIK_BINARY;
// The title screen with a blinking marker at row 22, column 8, and a blinking stack in column 7.
const std::string kBlinkScreen = TORVELIK_BLINK_SCREEN;

// Terminal colour numbers (red-green-blue order, as tmux reports them).
constexpr int kRed = 1;
constexpr int kCyan = 6;
constexpr int kBrightWhite = 15;

// The click of a rejected key: 200 Hz for 2 clock ticks (64 sub-ticks).
constexpr std::uint64_t kClickSubTicks = 64;
const std::size_t kClickFrames = FramesOf(kClickSubTicks);

bool WaitForFrames(const std::function<std::size_t()>& frames, std::size_t count) {
  return PollUntil([&] { return frames() >= count; });
}

// The sound device of these tests: a file that collects the samples the game plays.
class ToneRecorder {
 public:
  ToneRecorder() {
    std::ofstream config(directory_.path() + "/asound.conf");
    config << "pcm.!default { type file; slave.pcm \"sink\"; file \"" << Samples()
           << "\"; format \"raw\" }\n"
           << "pcm.sink { type null }\n";
  }
  std::string Environment() const {
    return "ALSA_CONFIG_PATH=" + directory_.path() + "/asound.conf";
  }

  // Samples written so far that are not silence.
  std::size_t SoundingFrames() const {
    std::ifstream in(Samples(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t sounding = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      sounding += bytes[i] != 0 || bytes[i + 1] != 0;
    return sounding;
  }

 private:
  std::string Samples() const { return directory_.path() + "/tones.raw"; }
  TempDirectory directory_;
};

bool MenuShown(const PaneImage& image) {
  return image.Text(15, 31, 18) == "1. Torvelik spelen" &&
         image.Text(16, 31, 14) == "2. Instrukties" &&
         image.Text(17, 31, 18) == "9. Einde programma" &&
         image.Text(20, 30, 21) == "Kies een mogelijkheid";
}

std::string Game(const std::string& term, const std::string& arguments = "") {
  return "env TERM=" + term + " " + kBinary + (arguments.empty() ? "" : " " + arguments);
}

// From the menu into a match the computer plays on both sides.
void StartMatchOfTwoComputers(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  tmux.SendKeys({"1"});
  for (const char* player : {"Speler 1", "Speler 2"}) {
    ASSERT_TRUE(tmux.WaitForText(std::string(player) + ": ............... COMPUTER? (J/N)"))
        << tmux.Text();
    tmux.SendKeys({"j"});
  }
  ASSERT_TRUE(tmux.WaitForText("Spel voor")) << tmux.Text();
}

// The blocks stacked on the board, both players'.
int StackedBlocks(const PaneImage& image) {
  int blocks = 0;
  for (int row = 2; row <= 20; ++row)
    for (int column = 1; column <= 55; ++column)
      blocks += image.At(row, column).ch == "░" || image.At(row, column).ch == "█";
  return blocks;
}

struct SchemeCase {
  std::string term;
  std::string arguments;
  std::vector<std::string> environment;
  int menuBackground;
  int borderBackground;
};

TEST(EndToEnd, MenuAtItsCellsInItsColours) {
  const SchemeCase cases[] = {
      {"tmux-256color", "", {}, kRed, kCyan},
      {"xterm-256color", "", {}, kRed, kCyan},
      {"tmux-256color", "--mono", {}, -1, -1},
      {"xterm-256color", "", {"NO_COLOR=1"}, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term + " " + c.arguments);
    TmuxSession tmux(80, 25, Game(c.term, c.arguments), c.environment);
    ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
    const PaneImage image = tmux.Image();
    for (int row : {15, 16, 17, 20}) {
      const PaneCell& cell = image.At(row, 31);
      EXPECT_EQ(cell.foreground, c.menuBackground == -1 ? -1 : kBrightWhite) << row;
      EXPECT_EQ(cell.background, c.menuBackground) << row;
    }
    EXPECT_EQ(image.Text(1, 1, 4), "░░░░");
    EXPECT_EQ(image.Text(2, 1, 5), "░░░╔═");
    EXPECT_EQ(image.Text(23, 76, 4), "╝░░░");
    EXPECT_EQ(image.Text(5, 10, 6), "▓▓▓▓▓▓");
    EXPECT_EQ(image.At(1, 1).background, c.borderBackground);
    EXPECT_EQ(image.Text(24, 27, 26).front(), ' ');
    EXPECT_EQ(image.Text(25, 1, 80), std::string(80, ' '));
    EXPECT_EQ(tmux.Format("#{cursor_flag}"), "0");
  }
}

// Without a UTF-8 locale the frame keeps its shape in the terminal's line-drawing set.
TEST(EndToEnd, FrameInLineDrawingWithoutUtf8) {
  TmuxSession tmux(80, 25, "env LC_ALL=C TERM=tmux-256color " + kBinary);
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  const PaneImage image = tmux.Image();
  struct Case {
    int row;
    int column;
    const char* letter;
    bool lineDrawing;
  };
  // Shades as checker board, double lines as single ones.
  for (const Case c :
       {Case{1, 1, "a", true}, Case{2, 4, "l", true}, Case{2, 5, "q", true}, Case{2, 76, "k", true},
        Case{3, 4, "x", true}, Case{23, 4, "m", true}, Case{23, 76, "j", true},
        Case{5, 10, "a", true}, Case{15, 31, "1", false}, Case{24, 28, "(", false}}) {
    EXPECT_EQ(image.At(c.row, c.column).ch, c.letter) << c.row << "," << c.column;
    EXPECT_EQ(image.At(c.row, c.column).lineDrawing, c.lineDrawing) << c.row << "," << c.column;
  }
}

// Without UTF-8 on xterm, whose line-drawing set has no block, nothing is left to curses' '#':
// player 2's █ is a solid cell in its colour (a blank in reverse video), a die's pips ■ are the
// set's diamond.
TEST(EndToEnd, BlocksAndPipsWithoutUtf8OnXterm) {
  TmuxSession tmux(80, 25, "env LC_ALL=C TERM=xterm " + kBinary + " --mute --speed 5");
  StartMatchOfTwoComputers(tmux);
  // Under the board, each column's number has player 2's █ to its right.
  ASSERT_TRUE(tmux.WaitForImage([](const PaneImage& image) {
    for (const int column : {9, 17, 25, 33, 41, 49}) {
      const PaneCell& cell = image.At(21, column);
      if (cell.ch != " " || !cell.reverse || cell.foreground != kRed) return false;
    }
    return true;
  })) << tmux.Text();
  // The first die, once thrown.
  ASSERT_TRUE(tmux.WaitForImage([](const PaneImage& image) {
    for (const int row : {14, 15, 16})
      for (const int column : {65, 68, 71})
        if (image.At(row, column).ch == "`" && image.At(row, column).lineDrawing) return true;
    return false;
  })) << tmux.Text();
  EXPECT_EQ(tmux.Text().find('#'), std::string::npos) << tmux.Text();
}

// Many terminals ignore the blink attribute; the game blinks its cells itself.
TEST(EndToEnd, BlinkingCellsBlinkInTheTerminal) {
  for (const char* term : {"tmux-256color", "xterm-256color", "xterm"}) {
    SCOPED_TRACE(term);
    TmuxSession tmux(80, 25, "env TERM=" + std::string(term) + " " + kBlinkScreen);
    const auto marker = [](const std::string& shown) {
      return [shown](const PaneImage& image) {
        return image.Text(22, 8, 1) == shown && image.Text(21, 7, 1) == (shown == "*" ? "░" : " ");
      };
    };
    ASSERT_TRUE(tmux.WaitForImage(marker("*"))) << tmux.Text();
    ASSERT_TRUE(tmux.WaitForImage(marker(" "))) << tmux.Text();
    ASSERT_TRUE(tmux.WaitForImage(marker("*"))) << tmux.Text();
    // The cells around stay as they are.
    EXPECT_EQ(tmux.Image().Text(22, 1, 4), "░░░║");
  }
}

TEST(EndToEnd, RejectedKeysClickAndChangeNothing) {
  const ToneRecorder recorder;
  TmuxSession tmux(80, 25, Game("tmux-256color"), {recorder.Environment()});
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  const std::string menu = tmux.Text();

  const std::vector<std::string> keys = {"3",  "x",   "Escape",   "Up",   "Down",   "Left", "Right",
                                         "F1", "F10", "PageDown", "Home", "Delete", "M-x",  "Tab"};
  std::size_t clicks = 0;
  for (const auto& key : keys) {
    tmux.SendKeys({key});
    ++clicks;
    // One click each; the next key only once it is heard, so that Escape stands alone. A click
    // that is not the first in the stream starts and ends on frames rounded from the clock, one
    // frame more or less.
    WaitForFrames([&] { return recorder.SoundingFrames(); }, clicks * (kClickFrames - 1));
    EXPECT_NEAR(recorder.SoundingFrames(), clicks * kClickFrames, clicks) << "after " << key;
    EXPECT_EQ(tmux.Text(), menu) << "after " << key;
  }
}

TEST(EndToEnd, SpeedShortensTones) {
  for (const int speed : {2, 4}) {
    const ToneRecorder recorder;
    TmuxSession tmux(80, 25, Game("tmux-256color", "--speed " + std::to_string(speed)),
                     {recorder.Environment()});
    ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
    tmux.SendKeys({"3"});
    // The click, a speedth as long.
    const std::size_t frames = FramesOf(kClickSubTicks / speed);
    EXPECT_TRUE(WaitForFrames([&] { return recorder.SoundingFrames(); }, frames));
    EXPECT_EQ(recorder.SoundingFrames(), frames) << "speed " << speed;
  }
}

// The game's process: `pid` or its descendant that runs the game's binary; 0 if none does.
int FindGame(int pid) {
  std::ifstream command("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(command, name);
  if (name == "torvelik") return pid;
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  for (int child = 0; children >> child;)
    if (const int found = FindGame(child)) return found;
  return 0;
}

// A shell in the pane; the game is started from it, as a player would.
class ShellSession {
 public:
  struct Start {
    std::string term = "tmux-256color";
    // The command line that starts the game, given the one that runs it directly.
    std::function<std::string(const std::string& game)> launch = [](const std::string& game) {
      return game;
    };
  };

  ShellSession() : ShellSession(Start{}) {}
  explicit ShellSession(const std::string& term) : ShellSession(Start{.term = term}) {}
  explicit ShellSession(const Start& start)
      : tmux_(80, 25, "bash --norc --noprofile", {"PS1=$ ", recorder_.Environment()}) {
    // The pane's title as the shell left it, to tell whether the game gives it back.
    tmux_.SendText("printf '\\033]2;%s\\007' shell-title; stty -g > " + directory_.path() +
                   "/before; clear; " + start.launch(Game(start.term)));
    tmux_.SendKeys({"Enter"});
  }

  TmuxSession& tmux() { return tmux_; }

  // The game's process: the shell's descendant that runs the game's binary.
  int GamePid() const { return FindGame(std::stoi(tmux_.Format("#{pane_pid}"))); }

  static bool Ended(int pid) {
    return PollUntil([pid] { return kill(pid, 0) != 0 && errno == ESRCH; });
  }

  // The shell runs commands again, and saw the game end with this status.
  void ExpectStatus(int status) {
    ASSERT_TRUE(tmux_.WaitForCommand("bash"));
    tmux_.SendText("echo status=$?");
    tmux_.SendKeys({"Enter"});
    EXPECT_TRUE(tmux_.WaitForText("status=" + std::to_string(status) + "\n")) << tmux_.Text();
  }

  // The terminal as the game found it: same modes, cursor shown, main screen, typing echoed.
  void ExpectRestored() {
    ASSERT_TRUE(tmux_.WaitForCommand("bash"));
    EXPECT_EQ(tmux_.Format("#{cursor_flag}"), "1");
    EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
    tmux_.SendText("stty -g > " + directory_.path() + "/after; head -n 1");
    tmux_.SendKeys({"Enter"});
    ASSERT_TRUE(tmux_.WaitForCommand("head"));
    tmux_.SendText("echo-check");
    tmux_.SendKeys({"Enter"});
    // Shown once by the terminal's echo as it is typed, then once more by head.
    EXPECT_TRUE(tmux_.WaitFor([](const std::string& text) {
      return Count(text, "echo-check") == 2;
    })) << tmux_.Text();
    ASSERT_TRUE(tmux_.WaitForCommand("bash"));
    EXPECT_FALSE(Read("before").empty());
    EXPECT_EQ(Read("before"), Read("after"));
    EXPECT_EQ(tmux_.Format("#{pane_title}"), "shell-title");
  }

 private:
  static int Count(const std::string& text, const std::string& word) {
    int count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(directory_.path() + "/" + name);
    std::string line;
    std::getline(in, line);
    return line;
  }

  ToneRecorder recorder_;
  TempDirectory directory_;
  TmuxSession tmux_;
};

const char* const kTerms[] = {"tmux-256color", "xterm-256color"};

TEST(EndToEnd, NineEndsTheGameAndLeavesAUsableShell) {
  for (const char* term : kTerms) {
    SCOPED_TRACE(term);
    ShellSession shell(term);
    ASSERT_TRUE(shell.tmux().WaitForImage(MenuShown)) << shell.tmux().Text();
    EXPECT_EQ(shell.tmux().Format("#{cursor_flag}"), "0");
    const int pid = shell.GamePid();
    shell.tmux().SendKeys({"9"});
    ASSERT_TRUE(ShellSession::Ended(pid));
    shell.ExpectRestored();
  }
}

// Every signal whose default action ends a program ends the game with the terminal restored,
// and the shell sees the signal as the reason.
struct SignalCase {
  const char* name;
  int signal;
  bool typed;  // Ctrl-C typed rather than the signal sent
  const char* term;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.name << " on " << c.term;
}

class SignalEndsTheGame : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalEndsTheGame, WithTheTerminalRestoredAndItsStatus) {
  const SignalCase& c = GetParam();
  ShellSession shell(c.term);
  ASSERT_TRUE(shell.tmux().WaitForImage(MenuShown)) << shell.tmux().Text();
  const int pid = shell.GamePid();
  ASSERT_GT(pid, 0);
  if (c.typed) {
    shell.tmux().SendKeys({"C-c"});
  } else {
    kill(pid, c.signal);
  }
  ASSERT_TRUE(ShellSession::Ended(pid));
  shell.ExpectStatus(128 + c.signal);
  shell.ExpectRestored();
}

// The usual ways to end a program on both terminal types; the rarer signals on one.
INSTANTIATE_TEST_SUITE_P(EndToEnd, SignalEndsTheGame,
                         testing::Values(SignalCase{"CtrlC", SIGINT, true, "tmux-256color"},
                                         SignalCase{"CtrlC", SIGINT, true, "xterm-256color"},
                                         SignalCase{"SIGTERM", SIGTERM, false, "tmux-256color"},
                                         SignalCase{"SIGTERM", SIGTERM, false, "xterm-256color"},
                                         SignalCase{"SIGHUP", SIGHUP, false, "tmux-256color"},
                                         SignalCase{"SIGHUP", SIGHUP, false, "xterm-256color"},
                                         SignalCase{"SIGSEGV", SIGSEGV, false, "tmux-256color"},
                                         SignalCase{"SIGSEGV", SIGSEGV, false, "xterm-256color"},
                                         SignalCase{"SIGINT", SIGINT, false, "tmux-256color"},
                                         SignalCase{"SIGQUIT", SIGQUIT, false, "tmux-256color"},
                                         SignalCase{"SIGUSR1", SIGUSR1, false, "tmux-256color"},
                                         SignalCase{"SIGUSR2", SIGUSR2, false, "tmux-256color"},
                                         SignalCase{"SIGALRM", SIGALRM, false, "tmux-256color"},
                                         SignalCase{"SIGPIPE", SIGPIPE, false, "tmux-256color"},
                                         SignalCase{"SIGXCPU", SIGXCPU, false, "tmux-256color"},
                                         SignalCase{"SIGVTALRM", SIGVTALRM, false, "tmux-256color"},
                                         SignalCase{"SIGRTMIN", SIGRTMIN, false, "tmux-256color"},
                                         SignalCase{"SIGTRAP", SIGTRAP, false, "tmux-256color"}),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                           return std::string(info.param.name) + "_" +
                                  (std::string(info.param.term) == "tmux-256color" ? "tmux"
                                                                                   : "xterm");
                         });

// The window closed: the game ends rather than play on without a terminal.
TEST(EndToEnd, ClosingTheWindowEndsTheGame) {
  // Also when the hangup signal is ignored, as under nohup: the terminal's end is noticed.
  for (const char* hangup : {"", "trap '' HUP; "}) {
    SCOPED_TRACE(hangup);
    TmuxSession tmux(80, 25, "bash --norc --noprofile");
    tmux.SendText(std::string(hangup) + Game("tmux-256color"));
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
    const std::string shell = tmux.Format("#{pane_pid}");
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    int pid = 0;
    children >> pid;
    ASSERT_GT(pid, 0);
    tmux.KillPane();
    EXPECT_TRUE(ShellSession::Ended(pid));
  }
}

// A makefile in a directory of its own whose target `play` runs the game.
class GameMakefile {
 public:
  GameMakefile() {
    std::ofstream out(directory_.path() + "/Makefile");
    out << "play:\n\t@" << Game("tmux-256color") << "\n";
  }
  std::string Command() const { return "make -s -C " + directory_.path() + " play"; }

 private:
  TempDirectory directory_;
};

// Ctrl-Z stops the whole job, as the terminal driver would: a parent that waits for the game
// (a shell script, make) stops with it and the shell comes back; fg brings the menu back.
TEST(EndToEnd, CtrlZStopsTheWholeJobAndFgResumesTheScreen) {
  const GameMakefile makefile;
  struct Case {
    const char* parent;
    std::function<std::string(const std::string&)> launch;
  };
  const Case cases[] = {
      {"none", [](const std::string& game) { return game; }},
      {"sh -c",
       [](const std::string& game) { return "sh -c '" + game + "; echo parent-goes-on'"; }},
      {"make", [&](const std::string&) { return makefile.Command(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent);
    ShellSession shell(ShellSession::Start{.launch = c.launch});
    TmuxSession& tmux = shell.tmux();
    ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
    const std::string menu = tmux.Text();
    tmux.SendKeys({"C-z"});
    ASSERT_TRUE(tmux.WaitForText("Stopped")) << tmux.Text();
    EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
    tmux.SendText("echo shell-$((40 + 2))");
    tmux.SendKeys({"Enter"});
    EXPECT_TRUE(tmux.WaitForText("shell-42\n")) << tmux.Text();

    tmux.SendText("fg");
    tmux.SendKeys({"Enter"});
    EXPECT_TRUE(tmux.WaitFor([&](const std::string& text) { return text == menu; })) << tmux.Text();
    EXPECT_EQ(tmux.Format("#{cursor_flag}"), "0");
    const int pid = shell.GamePid();
    tmux.SendKeys({"9"});
    ASSERT_TRUE(ShellSession::Ended(pid));
    shell.ExpectStatus(0);
    shell.ExpectRestored();
  }
}

// Stopped from outside (SIGSTOP) and continued, the game goes on where it stood, as after
// Ctrl-Z, rather than catch up at once with the time it stood still. Started by a shell without
// job control: one with it would take the terminal back as soon as the game stopped, and tmux
// continues a pane's own program at once.
TEST(EndToEnd, OutsideStopHoldsTheGamesTime) {
  // At speed 5 the computers stack about two blocks a second.
  TmuxSession tmux(80, 25, Game("tmux-256color", "--mute --speed 5") + "; true");
  StartMatchOfTwoComputers(tmux);
  ASSERT_TRUE(tmux.WaitForImage([](const PaneImage& image) { return StackedBlocks(image) >= 4; }))
      << tmux.Text();
  const int pid = FindGame(std::stoi(tmux.Format("#{pane_pid}")));
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  ASSERT_TRUE(PollUntil([pid] {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string line((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    return line.find(") T ") != std::string::npos;
  }));
  // The pane shows what the game had drawn once two looks agree.
  int before = StackedBlocks(tmux.Image());
  ASSERT_TRUE(PollUntil([&] {
    const int again = StackedBlocks(tmux.Image());
    return std::exchange(before, again) == again;
  }));
  // Caught up at once, five seconds stopped would be some ten blocks; half a second of play
  // after is one.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_LE(StackedBlocks(tmux.Image()) - before, 4) << tmux.Text();
  tmux.SendKeys({"C-c"});
  EXPECT_TRUE(tmux.WaitForFormat("#{pane_dead}", "1"));
}

// A suspended game that is sent a signal to end ends at once, and leaves the terminal alone.
TEST(EndToEnd, SuspendedGameEndsByTheShellsKill) {
  ShellSession shell;
  TmuxSession& tmux = shell.tmux();
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  const int pid = shell.GamePid();
  tmux.SendKeys({"C-z"});
  ASSERT_TRUE(tmux.WaitForText("Stopped")) << tmux.Text();
  tmux.SendText("kill %1");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(ShellSession::Ended(pid)) << tmux.Text();
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux.Text().find("Kies een mogelijkheid"), std::string::npos) << tmux.Text();
  shell.ExpectRestored();
}

// Ctrl-C ends the game, and make sees it end by Ctrl-C.
TEST(EndToEnd, CtrlCUnderMakeEndsMakeAsAnInterrupt) {
  const GameMakefile makefile;
  ShellSession shell(
      ShellSession::Start{.launch = [&](const std::string&) { return makefile.Command(); }});
  ASSERT_TRUE(shell.tmux().WaitForImage(MenuShown)) << shell.tmux().Text();
  shell.tmux().SendKeys({"C-c"});
  EXPECT_TRUE(shell.tmux().WaitForText("play] Interrupt")) << shell.tmux().Text();
  EXPECT_EQ(shell.tmux().Text().find("make: *** wait"), std::string::npos) << shell.tmux().Text();
  shell.ExpectStatus(2);
  shell.ExpectRestored();
}

// The window title is the game's only where the terminal can put the old one back.
TEST(EndToEnd, WindowTitleOnlyWhereItComesBack) {
  for (const auto& [term, title] :
       {std::pair{"xterm-256color", "TORVELIK"}, std::pair{"tmux-256color", "shell-title"}}) {
    SCOPED_TRACE(term);
    ShellSession shell(term);
    ASSERT_TRUE(shell.tmux().WaitForImage(MenuShown)) << shell.tmux().Text();
    EXPECT_EQ(shell.tmux().Format("#{pane_title}"), title);
    const int pid = shell.GamePid();
    shell.tmux().SendKeys({"9"});
    ASSERT_TRUE(ShellSession::Ended(pid));
    shell.ExpectRestored();
  }
}

TEST(EndToEnd, SmallWindowAsksForMoreRoomAndGrowingRedraws) {
  TmuxSession tmux(80, 25, Game("tmux-256color"));
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  tmux.Resize(70, 20);
  ASSERT_TRUE(tmux.WaitForText("Het venster is te klein.")) << tmux.Text();
  EXPECT_EQ(tmux.Text().find("Torvelik spelen"), std::string::npos);
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  std::string shadedRow;
  for (int i = 0; i < 79; ++i) shadedRow += "░";
  EXPECT_EQ(tmux.Image().Text(1, 1, 79), shadedRow);

  // Started too small, the game waits; the menu appears once there is room.
  TmuxSession small(60, 30, Game("tmux-256color"));
  ASSERT_TRUE(small.WaitForText("Maak het minstens 80 x 25 groot (nu 60 x 30).")) << small.Text();
  EXPECT_NE(small.Text().find("Make it at least 80 x 25 (now 60 x 30)."), std::string::npos);
  small.Resize(100, 30);
  ASSERT_TRUE(small.WaitForImage(MenuShown)) << small.Text();
  // The page stays in the top left corner; the rest is black, whatever the terminal's own
  // background, unless the terminal says that background is dark.
  const PaneImage image = small.Image();
  EXPECT_EQ(image.At(26, 1).background, 0);
  EXPECT_EQ(image.At(1, 90).background, 0);

  TmuxSession dark(100, 30, Game("tmux-256color"), {"COLORFGBG=15;0"});
  ASSERT_TRUE(dark.WaitForImage(MenuShown)) << dark.Text();
  EXPECT_EQ(dark.Image().At(26, 1).background, -1);
  EXPECT_EQ(dark.Image().At(1, 90).background, -1);
}

// LINES and COLUMNS in the environment do not change what the window holds: the window's own
// size counts, both ways.
TEST(EndToEnd, TheWindowsOwnSizeCountsNotLinesAndColumns) {
  TmuxSession roomy(80, 25, Game("tmux-256color"), {"COLUMNS=40", "LINES=10"});
  EXPECT_TRUE(roomy.WaitForImage(MenuShown)) << roomy.Text();

  TmuxSession small(70, 20, Game("tmux-256color"), {"COLUMNS=80", "LINES=25"});
  EXPECT_TRUE(small.WaitForText("Maak het minstens 80 x 25 groot (nu 70 x 20).")) << small.Text();
}

// While the window is too small the game waits, and says so: keys typed meanwhile are dropped,
// not acted on once there is room again; Ctrl-Z and Ctrl-C still work.
TEST(EndToEnd, KeysTypedWhileTheWindowIsTooSmallAreDropped) {
  ShellSession shell;
  TmuxSession& tmux = shell.tmux();
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  const int pid = shell.GamePid();
  tmux.Resize(70, 20);
  ASSERT_TRUE(tmux.WaitForText("Het spel wacht zolang en negeert toetsen.")) << tmux.Text();
  EXPECT_NE(tmux.Text().find("The game waits until then and ignores keys."), std::string::npos)
      << tmux.Text();
  tmux.SendKeys({"1", "9", "C-z"});
  ASSERT_TRUE(tmux.WaitForText("Stopped")) << tmux.Text();
  tmux.SendText("fg");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Het venster is te klein.")) << tmux.Text();
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  // Had the 1 been kept, the set-up would have refused this 2.
  tmux.SendKeys({"2"});
  ASSERT_TRUE(tmux.WaitForText("INSTRUKTIES TORVELIK")) << tmux.Text();

  tmux.Resize(70, 20);
  ASSERT_TRUE(tmux.WaitForText("Het venster is te klein.")) << tmux.Text();
  tmux.SendKeys({"C-c"});
  ASSERT_TRUE(ShellSession::Ended(pid));
  shell.ExpectStatus(130);
  shell.ExpectRestored();
}

// The name field shows the cursor; the request for room hides it, and it comes back after.
TEST(EndToEnd, CursorHiddenOnTheRequestForRoomWhileTheNameFieldWaits) {
  TmuxSession tmux(80, 25, Game("tmux-256color"));
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  tmux.SendKeys({"1"});
  ASSERT_TRUE(tmux.WaitForText("COMPUTER? (J/N)")) << tmux.Text();
  tmux.SendKeys({"n"});
  ASSERT_TRUE(tmux.WaitForText("Wat is Uw naam?")) << tmux.Text();
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
  tmux.Resize(70, 20);
  ASSERT_TRUE(tmux.WaitForText("Het venster is te klein.")) << tmux.Text();
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "0");
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitForText("Wat is Uw naam?")) << tmux.Text();
  EXPECT_TRUE(tmux.WaitForFormat("#{cursor_flag}", "1")) << tmux.Text();
}

// The size of the terminal at `path` as columns and rows.
std::pair<int, int> TerminalSize(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY);
  winsize size{};
  if (fd >= 0) {
    ioctl(fd, TIOCGWINSZ, &size);
    close(fd);
  }
  return {size.ws_col, size.ws_row};
}

// The window size requests (xterm's "CSI 8 ; rows ; columns t") in a terminal's input.
std::vector<std::string> SizeRequests(const std::string& output) {
  static const std::regex kRequest("\x1b\\[8;[0-9]+;[0-9]+t");
  std::vector<std::string> requests;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), kRequest);
       it != std::sregex_iterator(); ++it)
    requests.push_back(it->str());
  return requests;
}

// A terminal with xterm's window operations is asked for 80x25 when it is smaller, and is given
// its old size back at the end unless the player made it larger still; nothing is asked to
// shrink.
TEST(EndToEnd, SmallXtermWindowIsAskedForRoomAndGivenItsSizeBack) {
  struct Case {
    const char* term;
    int width;
    int height;
    int finalWidth;  // the window's width when the game ends
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      {"xterm-256color", 80, 24, 80, {"\x1b[8;25;80t", "\x1b[8;24;80t"}},
      {"xterm-256color", 100, 20, 100, {"\x1b[8;25;100t", "\x1b[8;20;100t"}},
      {"xterm-256color", 60, 40, 80, {"\x1b[8;40;80t", "\x1b[8;40;60t"}},
      {"xterm-256color", 80, 24, 120, {"\x1b[8;25;80t"}},
      {"xterm-256color", 80, 25, 80, {}},
      {"xterm-256color", 120, 30, 120, {}},
      {"tmux-256color", 80, 24, 80, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.width) + "x" +
                 std::to_string(c.height) + " to " + std::to_string(c.finalWidth));
    // The pane's output is recorded from before the game starts: the shell waits for a line.
    const TempDirectory directory;
    const std::string recording = directory.path() + "/output";
    TmuxSession tmux(c.width, c.height,
                     "sh -c 'read go; exec env TERM=" + std::string(c.term) + " " + kBinary + "'");
    tmux.PipeOutput(recording);
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor([](const std::string& text) {
      return text.find("80 x 25") != std::string::npos ||
             text.find("Kies een mogelijkheid") != std::string::npos;
    })) << tmux.Text();
    // tmux does not resize on request: the player does.
    tmux.Resize(std::max(c.width, 80), std::max(c.height, 25));
    ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
    tmux.Resize(c.finalWidth, c.height);
    const std::string terminal = "/proc/" + tmux.Format("#{pane_pid}") + "/fd/0";
    ASSERT_TRUE(PollUntil([&] {
      return TerminalSize(terminal) == std::pair{c.finalWidth, c.height};
    }));
    tmux.SendKeys({"C-c"});
    ASSERT_TRUE(tmux.WaitForFormat("#{pane_dead}", "1"));
    std::ifstream in(recording, std::ios::binary);
    const std::string output((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    EXPECT_EQ(SizeRequests(output), c.requests);
  }
}

// The command line outside the game: the usage, the version and every refusal with its exit
// status, in the user's language (English by default, Dutch under a Dutch locale); control
// characters in echoed values are shown escaped.
TEST(EndToEnd, CommandLineInTheUsersLanguage) {
  // A Dutch locale of its own, as a Dutch user's system has one.
  const TempDirectory locales;
  ASSERT_EQ(RunProgram({"localedef", "-i", "nl_NL", "-f", "UTF-8", locales.path() + "/nl_NL.UTF-8"})
                .status,
            0);
  const auto run = [&](const std::string& language, std::vector<std::string> arguments) {
    std::vector<std::string> command = {"env",
                                        "-u",
                                        "LANGUAGE",
                                        "-u",
                                        "LC_MESSAGES",
                                        "-u",
                                        "LC_ALL",
                                        "LOCPATH=" + locales.path(),
                                        "LANG=" + language,
                                        kBinary};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command);
  };
  struct Case {
    std::string language;
    std::vector<std::string> arguments;
    int status;
    std::string shown;  // at the start of the output for status 0, in the errors otherwise
  };
  const Case cases[] = {
      {"C", {"--help"}, 0, "Usage: " + kBinary + " [OPTIONS]"},
      {"nl_NL.UTF-8", {"--help"}, 0, "Gebruik: " + kBinary + " [OPTIES]"},
      {"C", {"--version"}, 0, "torvelik "},
      {"C", {"--bogus"}, 2, "unknown option '--bogus'"},
      {"nl_NL.UTF-8", {"--bogus"}, 2, "onbekende optie '--bogus'"},
      {"C", {"--speed", "0"}, 2, "--speed takes a number from 1 to 100, not '0'"},
      {"nl_NL.UTF-8", {"--speed", "0"}, 2, "--speed wil een getal van 1 tot 100, niet '0'"},
      {"C", {"--speed", "101"}, 2, "not '101'"},
      {"C", {"--speed"}, 2, "--speed is missing its number"},
      {"C", {"--audio-device"}, 2, "--audio-device is missing the name of a sound device"},
      {"C", {}, 1, "standard input and output must be a terminal"},
      {"nl_NL.UTF-8", {}, 1, "invoer en uitvoer moeten een terminal zijn"},
      {"C", {"--speed", "\x1b]2;X\a"}, 2, "not '\\e]2;X\\a'"},
      // A long value is cut: an ellipsis in the locale's characters.
      {"C", {"--speed", std::string(100'000, '7')}, 2, "not '" + std::string(40, '7') + "...'\n"},
      {"nl_NL.UTF-8",
       {"--speed", std::string(100'000, '7')},
       2,
       "niet '" + std::string(40, '7') + "\u2026'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + " " + (c.arguments.empty() ? "" : c.arguments[0]));
    const ProgramRun result = run(c.language, c.arguments);
    EXPECT_EQ(result.status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(result.output.rfind(c.shown, 0), 0u) << result.output;
    } else {
      EXPECT_TRUE(result.output.empty()) << result.output;
      EXPECT_NE(result.errors.find(c.shown), std::string::npos) << result.errors;
    }
    // The usage follows a refused command line; without a terminal there is one line only.
    const bool usage = c.status == 2 || c.arguments == std::vector<std::string>{"--help"};
    for (const char* option : {"--speed N", "--mute", "--audio-device"}) {
      EXPECT_EQ((c.status == 0 ? result.output : result.errors).find(option) != std::string::npos,
                usage)
          << option;
    }
    if (c.status == 1) {
      EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    }
  }

  // A terminal's name reaches the message only escaped: this one would set the window title.
  const TempDirectory directory;
  std::ofstream(directory.path() + "/start")
      << "printf '\\033]2;shell-title\\007'\n"
      << "TERM=$(printf '\\033]2;X\\007') " << kBinary << "\n"
      << "sleep 60\n";
  TmuxSession tmux(80, 25, "sh " + directory.path() + "/start");
  EXPECT_TRUE(tmux.WaitForText("terminal '\\e]2;X\\a' is unknown")) << tmux.Text();
  EXPECT_EQ(tmux.Format("#{pane_title}"), "shell-title");
}

// The note on a sound device that could not be opened repeats 40 characters of its name.
TEST(EndToEnd, NoSoundNoteShortensTheDevicesName) {
  ShellSession shell(ShellSession::Start{.launch = [](const std::string& game) {
    return game + " --audio-device \"$(head -c 300 /dev/zero | tr '\\0' x)\"";
  }});
  TmuxSession& tmux = shell.tmux();
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  tmux.SendKeys({"9"});
  EXPECT_TRUE(tmux.WaitForText("no sound from '" + std::string(40, 'x') + "\u2026' ("))
      << tmux.Text();
  EXPECT_EQ(tmux.Text().find(std::string(41, 'x')), std::string::npos) << tmux.Text();
}

}  // namespace
