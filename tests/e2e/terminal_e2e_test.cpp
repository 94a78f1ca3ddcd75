// The real program in tmux: what a player sees and what the terminal is left in.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

const std::string kBinary = TORVELIK_BINARY;
// The title screen with a blinking marker at row 22, column 8, and a blinking stack in column 7.
const std::string kBlinkScreen = TORVELIK_BLINK_SCREEN;

// Terminal colour numbers (red-green-blue order, as tmux reports them).
constexpr int kRed = 1;
constexpr int kCyan = 6;
constexpr int kBrightWhite = 15;

// The click of a rejected key: 200 Hz for 2 clock ticks, in frames at 48 kHz.
constexpr std::size_t kClickFrames = 5273;

bool WaitForFrames(const std::function<std::size_t()>& frames, std::size_t count) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (frames() < count) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The sound device of these tests: a file that collects the samples the game plays.
class ToneRecorder {
 public:
  ToneRecorder() : directory_(MakeTempDirectory()) {
    std::ofstream config(directory_ + "/asound.conf");
    config << "pcm.!default { type file; slave.pcm \"sink\"; file \"" << Samples()
           << "\"; format \"raw\" }\n"
           << "pcm.sink { type null }\n";
  }
  ~ToneRecorder() { std::filesystem::remove_all(directory_); }
  ToneRecorder(const ToneRecorder&) = delete;
  ToneRecorder& operator=(const ToneRecorder&) = delete;

  std::string Environment() const { return "ALSA_CONFIG_PATH=" + directory_ + "/asound.conf"; }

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
  std::string Samples() const { return directory_ + "/tones.raw"; }
  std::string directory_;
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
    EXPECT_EQ(tmux.Format("#{pane_title}"), "TORVELIK");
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
    // Two clock ticks of 1/18.2065 s, a speedth as long, at 48 kHz.
    const auto frames =
        static_cast<std::size_t>(std::lround(2 / 18.20648193359375 / speed * 48000));
    EXPECT_TRUE(WaitForFrames([&] { return recorder.SoundingFrames(); }, frames));
    EXPECT_EQ(recorder.SoundingFrames(), frames) << "speed " << speed;
  }
}

// A shell in the pane; the game is started from it, as a player would.
class ShellSession {
 public:
  explicit ShellSession(const std::string& term = "tmux-256color")
      : directory_(MakeTempDirectory()),
        tmux_(80, 25, "bash --norc --noprofile", {"PS1=$ ", recorder_.Environment()}) {
    tmux_.SendText("stty -g > " + directory_ + "/before; clear; " + Game(term));
    tmux_.SendKeys({"Enter"});
  }

  ~ShellSession() { std::filesystem::remove_all(directory_); }
  ShellSession(const ShellSession&) = delete;
  ShellSession& operator=(const ShellSession&) = delete;

  TmuxSession& tmux() { return tmux_; }

  // The game's process: the shell's child.
  int GamePid() const {
    const std::string shell = tmux_.Format("#{pane_pid}");
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    int pid = 0;
    children >> pid;
    return pid;
  }

  static bool Ended(int pid) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp) {
      if (kill(pid, 0) != 0 && errno == ESRCH) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // The terminal as the game found it: same modes, cursor shown, main screen, typing echoed.
  void ExpectRestored() {
    ASSERT_TRUE(tmux_.WaitForCommand("bash"));
    EXPECT_EQ(tmux_.Format("#{cursor_flag}"), "1");
    EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
    tmux_.SendText("stty -g > " + directory_ + "/after; head -n 1");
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
  }

 private:
  static int Count(const std::string& text, const std::string& word) {
    int count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(directory_ + "/" + name);
    std::string line;
    std::getline(in, line);
    return line;
  }

  ToneRecorder recorder_;
  std::string directory_;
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

TEST(EndToEnd, InterruptsAndSignalsLeaveTheTerminalRestored) {
  struct Case {
    const char* name;
    int signal;  // 0: Ctrl-C typed
  };
  for (const Case c : {Case{"Ctrl-C", 0}, Case{"SIGTERM", SIGTERM}, Case{"SIGHUP", SIGHUP},
                       Case{"SIGINT", SIGINT}, Case{"SIGSEGV", SIGSEGV}}) {
    for (const char* term : kTerms) {
      SCOPED_TRACE(std::string(c.name) + " " + term);
      ShellSession shell(term);
      ASSERT_TRUE(shell.tmux().WaitForImage(MenuShown)) << shell.tmux().Text();
      const int pid = shell.GamePid();
      ASSERT_GT(pid, 0);
      if (c.signal == 0) {
        shell.tmux().SendKeys({"C-c"});
      } else {
        kill(pid, c.signal);
      }
      ASSERT_TRUE(ShellSession::Ended(pid));
      shell.ExpectRestored();
    }
  }
}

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

TEST(EndToEnd, CtrlZSuspendsWithTheTerminalRestoredAndResumesRedrawn) {
  ShellSession shell;
  TmuxSession& tmux = shell.tmux();
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  tmux.SendKeys({"C-z"});
  ASSERT_TRUE(tmux.WaitForText("Stopped")) << tmux.Text();
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
  tmux.SendText("clear; fg");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "0");
  const int pid = shell.GamePid();
  tmux.SendKeys({"9"});
  ASSERT_TRUE(ShellSession::Ended(pid));
  shell.ExpectRestored();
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
  ASSERT_TRUE(small.WaitForText("Maak het minstens 80 x 25 groot.")) << small.Text();
  small.Resize(100, 30);
  ASSERT_TRUE(small.WaitForImage(MenuShown)) << small.Text();
  // The page stays in the top left corner; the rest is black: the terminal's own background.
  const PaneImage image = small.Image();
  EXPECT_EQ(image.At(26, 1).background, -1);
  EXPECT_EQ(image.At(1, 90).background, -1);

  // A terminal that says its own background is light gets black itself.
  TmuxSession light(100, 30, Game("tmux-256color"), {"COLORFGBG=0;15"});
  ASSERT_TRUE(light.WaitForImage(MenuShown)) << light.Text();
  EXPECT_EQ(light.Image().At(26, 1).background, 0);
  EXPECT_EQ(light.Image().At(1, 90).background, 0);
}

TEST(EndToEnd, CommandLine) {
  const ProgramRun help = RunProgram({kBinary, "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--speed N"), std::string::npos);

  const ProgramRun version = RunProgram({kBinary, "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("torvelik ", 0), 0u);

  for (const std::vector<std::string>& bad : {std::vector<std::string>{kBinary, "--bogus"},
                                              {kBinary, "--speed", "0"},
                                              {kBinary, "--speed", "101"},
                                              {kBinary, "--speed"}}) {
    const ProgramRun run = RunProgram(bad);
    EXPECT_EQ(run.status, 2) << bad[1];
    EXPECT_TRUE(run.output.empty()) << bad[1];
    EXPECT_NE(run.errors.find("--speed N"), std::string::npos) << bad[1];
  }

  // Here standard input is not a terminal: one line, nothing else.
  const ProgramRun noTerminal = RunProgram({kBinary});
  EXPECT_EQ(noTerminal.status, 1);
  EXPECT_TRUE(noTerminal.output.empty());
  EXPECT_EQ(std::count(noTerminal.errors.begin(), noTerminal.errors.end(), '\n'), 1)
      << noTerminal.errors;
}

}  // namespace
