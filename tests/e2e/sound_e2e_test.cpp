// The real program's sound, as it leaves the program through ALSA into a recording.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"
#include "tests/support/sound_recording.h"

namespace {

const std::string kBinary = TORVELIK_BINARY;

// Sub-ticks (1/32 clock tick) of the tones' lengths.
constexpr std::uint64_t kTwoTicks = 64;
constexpr std::uint64_t kOneTick = 32;
constexpr std::uint64_t kBannerBeep = 13;  // 0.4 ticks
constexpr std::uint64_t kRattleClick = 3;  // 0.1 ticks

bool MenuShown(const PaneImage& image) {
  return image.Text(15, 31, 18) == "1. Torvelik spelen" &&
         image.Text(20, 30, 21) == "Kies een mogelijkheid";
}

// The game's option that plays into `recording`.
std::string AudioOption(const Recording& recording) {
  return "--audio-device \"" + recording.Device() + "\"";
}

// Waits until the recording holds at least `count` tones.
bool WaitForTones(const Recording& recording, std::size_t count) {
  return PollUntil([&] { return SoundingRuns(recording.Runs()).size() >= count; });
}

// How the game ended: its exit status and the lines it left on the terminal after restoring it.
struct Ending {
  int status = -1;
  std::vector<std::string> lines;
};

// The game started from a shell, in a pane wide enough that a message after the game stays on
// one line; the shell then prints the exit status.
class GameInShell {
 public:
  explicit GameInShell(const std::string& options)
      : tmux_(200, 25, "bash --norc --noprofile", {"PS1=$ "}) {
    // Typed as "ein""de", so that only the shell's output reads "einde".
    tmux_.SendText("clear; TERM=tmux-256color " + kBinary + " " + options +
                   "; echo \"ein\"\"de $?\"");
    tmux_.SendKeys({"Enter"});
  }

  TmuxSession& tmux() { return tmux_; }

  std::optional<Ending> WaitForEnd() {
    if (!tmux_.WaitFor([](const std::string& text) { return Find(text).has_value(); }))
      return std::nullopt;
    return Find(tmux_.Text());
  }

 private:
  static std::optional<Ending> Find(const std::string& text) {
    Ending ending;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      line.erase(line.find_last_not_of(' ') + 1);
      if (line.rfind("einde ", 0) == 0) {
        ending.status = std::stoi(line.substr(6));
        return ending;
      }
      if (!line.empty()) ending.lines.push_back(line);
    }
    return std::nullopt;
  }

  TmuxSession tmux_;
};

void ExpectTone(const SoundRun& run, double frequency, std::uint64_t subTicks) {
  EXPECT_NEAR(static_cast<double>(run.frames), static_cast<double>(FramesOf(subTicks)), 1);
  EXPECT_NEAR(run.Frequency(), frequency, frequency / 50);
}

TEST(SoundEndToEnd, RejectedKeyAtTheMenuIsOneClickOfTwoTicks) {
  const Recording recording;
  GameInShell game(AudioOption(recording));
  ASSERT_TRUE(game.tmux().WaitForImage(MenuShown)) << game.tmux().Text();
  game.tmux().SendKeys({"x"});
  ASSERT_TRUE(WaitForTones(recording, 1));
  game.tmux().SendKeys({"9"});
  const auto ending = game.WaitForEnd();
  ASSERT_TRUE(ending) << game.tmux().Text();
  EXPECT_EQ(ending->status, 0);
  EXPECT_TRUE(ending->lines.empty()) << ending->lines.front();

  const auto tones = SoundingRuns(recording.Runs());
  ASSERT_EQ(tones.size(), 1u);
  // The first tone of a stream starts on its frame exactly.
  EXPECT_EQ(tones[0].frames, FramesOf(kTwoTicks));
  EXPECT_NEAR(tones[0].Frequency(), 200, 1);
  // 200 Hz changes sign 400 times a second.
  EXPECT_NEAR(tones[0].signChanges, 400.0 * tones[0].frames / kSoundSampleRate, 1);
}

// A person's turn up to the prompt, both players persons.
void StartMatchOfTwoPersons(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  tmux.SendKeys({"1"});
  for (const char* player : {"Speler 1", "Speler 2"}) {
    ASSERT_TRUE(tmux.WaitForText(std::string(player) + ": ............... COMPUTER? (J/N)"))
        << tmux.Text();
    tmux.SendKeys({"n"});
    ASSERT_TRUE(tmux.WaitForText(std::string(player) + ": Wat is Uw naam?")) << tmux.Text();
    tmux.SendKeys({"Enter"});
  }
  ASSERT_TRUE(tmux.WaitForText("Maak Uw keuze (1-6)")) << tmux.Text();
}

void AbandonAndEnd(GameInShell& game) {
  TmuxSession& tmux = game.tmux();
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Spel afbreken? (J/N)")) << tmux.Text();
  tmux.SendKeys({"j"});
  ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
  tmux.SendKeys({"9"});
  const auto ending = game.WaitForEnd();
  ASSERT_TRUE(ending) << tmux.Text();
  EXPECT_EQ(ending->status, 0);
}

// A person's first throw: the banner beep, the rattle, then the blinking block of the first
// die with its low and high tones. The dice are random; these tones come with every throw.
TEST(SoundEndToEnd, FirstThrowSoundsBannerRattleAndBlinkTonesInOrder) {
  const Recording recording;
  GameInShell game(AudioOption(recording));
  TmuxSession& tmux = game.tmux();
  StartMatchOfTwoPersons(tmux);
  tmux.SendKeys({"3"});
  ASSERT_TRUE(WaitForTones(recording, 10));
  AbandonAndEnd(game);

  const auto runs = recording.Runs();
  const auto tones = SoundingRuns(runs);
  ASSERT_GE(tones.size(), 10u);
  ExpectTone(tones[0], 400, kBannerBeep);
  // A click of 99 Hz is shorter than half its period: at most one sign change, nothing to
  // measure a frequency by, but its length, and the rests of one tick between the clicks.
  std::size_t first = 0;  // the first click among all runs: the second sound
  for (int sounds = 0; sounds < 2; ++first) sounds += runs[first].sounding;
  --first;
  for (int click = 0; click < 3; ++click) {
    const SoundRun& sound = runs[first + 2 * click];
    EXPECT_TRUE(sound.sounding);
    EXPECT_NEAR(static_cast<double>(sound.frames), static_cast<double>(FramesOf(kRattleClick)), 1);
    EXPECT_LE(sound.signChanges, 1);
    if (click < 2) {
      EXPECT_NEAR(static_cast<double>(runs[first + 2 * click + 1].frames),
                  static_cast<double>(FramesOf(kOneTick)), 1);
    }
  }
  for (int blink = 0; blink < 6; ++blink) {
    SCOPED_TRACE(blink);
    ExpectTone(tones[4 + blink], blink % 2 == 0 ? 500 : 800, kOneTick);
  }
}

// A window too small to play in, and Ctrl-Z, hold the game's clock and the sound with it: once
// the game goes on, the tones go on as if nothing had happened, with no stretch of silence for
// the time it stood still, and each tone as long as before.
TEST(SoundEndToEnd, SmallWindowAndSuspendHoldTheSound) {
  for (const bool suspend : {false, true}) {
    SCOPED_TRACE(suspend ? "Ctrl-Z" : "small window");
    const Recording recording;
    GameInShell game(AudioOption(recording));
    TmuxSession& tmux = game.tmux();
    StartMatchOfTwoPersons(tmux);
    tmux.SendKeys({"3"});
    // Into the blinking of the first block.
    ASSERT_TRUE(WaitForTones(recording, 5));
    if (suspend) {
      tmux.SendKeys({"C-z"});
      ASSERT_TRUE(tmux.WaitForText("Stopped")) << tmux.Text();
    } else {
      tmux.Resize(70, 20);
      ASSERT_TRUE(tmux.WaitForText("Het venster is te klein.")) << tmux.Text();
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    if (suspend) {
      // The shell went on with its echo when the game stopped; its status comes after fg now.
      tmux.SendText("clear; fg; echo \"ein\"\"de $?\"");
      tmux.SendKeys({"Enter"});
    } else {
      tmux.Resize(200, 25);
    }
    ASSERT_TRUE(WaitForTones(recording, 10));
    AbandonAndEnd(game);

    const auto runs = recording.Runs();
    std::size_t sounds = 0;
    for (const SoundRun& run : runs) {
      sounds += run.sounding;
      // From the first blink tone on the tones come a fifth of a second apart.
      if (!run.sounding && sounds >= 4 && sounds < 10) {
        EXPECT_LT(run.frames, FramesOf(4 * kOneTick)) << "after tone " << sounds;
      }
    }
    const auto tones = SoundingRuns(runs);
    ASSERT_GE(tones.size(), 10u);
    for (int blink = 0; blink < 6; ++blink) {
      SCOPED_TRACE(blink);
      ExpectTone(tones[4 + blink], blink % 2 == 0 ? 500 : 800, kOneTick);
    }
  }
}

// Without sound the game looks and runs the same; a device that cannot be opened is named in
// one line after the game.
TEST(SoundEndToEnd, MuteAndMissingDevicePlayAlike) {
  const Recording recording;
  struct Case {
    std::string options;
    bool note;
  };
  const Case cases[] = {
      {AudioOption(recording), false},
      {"--mute", false},
      {"--audio-device torvelik-geen-apparaat", true},
  };
  std::vector<std::vector<std::string>> screens;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    GameInShell game(c.options);
    TmuxSession& tmux = game.tmux();
    std::vector<std::string> shown;
    ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
    tmux.SendKeys({"x"});
    tmux.SendKeys({"1"});
    ASSERT_TRUE(tmux.WaitForText("COMPUTER? (J/N)")) << tmux.Text();
    shown.push_back(tmux.Text());
    tmux.SendKeys({"n"});
    ASSERT_TRUE(tmux.WaitForText("Wat is Uw naam?")) << tmux.Text();
    shown.push_back(tmux.Text());
    tmux.SendKeys({"Escape"});
    ASSERT_TRUE(tmux.WaitFor(
        [](const std::string& text) { return text.find("Wat is Uw naam?") == std::string::npos; }));
    ASSERT_TRUE(tmux.WaitForImage(MenuShown)) << tmux.Text();
    shown.push_back(tmux.Text());
    tmux.SendKeys({"9"});
    const auto ending = game.WaitForEnd();
    ASSERT_TRUE(ending) << tmux.Text();
    EXPECT_EQ(ending->status, 0);
    if (c.note) {
      ASSERT_EQ(ending->lines.size(), 1u) << tmux.Text();
      EXPECT_NE(ending->lines[0].find("torvelik-geen-apparaat"), std::string::npos);
      // Shown on the terminal's own screen, so written once the game had left its screen.
      EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
    } else {
      EXPECT_TRUE(ending->lines.empty()) << tmux.Text();
    }
    screens.push_back(shown);
  }
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[1], screens[0]);
  EXPECT_EQ(screens[2], screens[0]);
  EXPECT_EQ(SoundingRuns(recording.Runs()).size(), 1u);
}

}  // namespace
