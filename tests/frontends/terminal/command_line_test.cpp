/*
 * Checks how arguments and the NO_COLOR value turn into one of four results: options for playing,
 * the usage, the version, or a refusal with a message. The tests go through Parse, which supplies
 * the program name and passes NO_COLOR as a plain parameter, so the real environment plays no
 * part. Most are tables whose rows are parsed independently of each other.
 */
#include "frontends/terminal/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the arguments by value, so adding the program name as argument 0 leaves the caller's table
// unchanged. A null `noColor` stands for an unset variable, which differs from an empty one.
CommandLine Parse(std::vector<const char*> arguments, const char* noColor = nullptr) {
  arguments.insert(arguments.begin(), "torvelik");
  return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), noColor);
}

TEST(CommandLine, NoArgumentsPlayTheGameAsItIs) {
  const auto options = std::get<PlayOptions>(Parse({}));
  EXPECT_FALSE(options.monochrome);
  EXPECT_EQ(options.speed, 1);
}

TEST(CommandLine, Options) {
  struct Case {
    std::vector<const char*> arguments;
    const char* noColor;
    bool monochrome;
    int speed;
  };
  // Both spellings, "--speed 100" and "--speed=7", are accepted, and 1 and 100 are the ends of the
  // valid range.
  const Case cases[] = {
      {{"--mono"}, nullptr, true, 1},
      {{}, "1", true, 1},
      {{}, "", false, 1},  // NO_COLOR set but empty does not count
      {{"--speed", "100"}, nullptr, false, 100},
      {{"--speed=7", "--mono"}, nullptr, true, 7},
      {{"--speed", "1"}, nullptr, false, 1},
  };
  for (const auto& c : cases) {
    const auto parsed = Parse(c.arguments, c.noColor);
    // std::get throws on the wrong alternative, so this has to stop the test first.
    ASSERT_TRUE(std::holds_alternative<PlayOptions>(parsed)) << c.arguments.size();
    EXPECT_EQ(std::get<PlayOptions>(parsed).monochrome, c.monochrome);
    EXPECT_EQ(std::get<PlayOptions>(parsed).speed, c.speed);
  }
}

TEST(CommandLine, SoundOptions) {
  struct Case {
    std::vector<const char*> arguments;
    bool mute;
    std::string device;
  };
  // The device name is passed on as written, with its quotes, commas and colons. When the option
  // is repeated the last one wins: hw:1 and then hw:2 gives hw:2.
  const Case cases[] = {
      {{}, false, "default"},
      {{"--mute"}, true, "default"},
      {{"--audio-device", "hw:1"}, false, "hw:1"},
      {{"--audio-device=plughw:0,0"}, false, "plughw:0,0"},
      {{"--audio-device", "file:'out.raw',raw", "--speed", "3"}, false, "file:'out.raw',raw"},
      {{"--audio-device", "--mute"}, false, "--mute"},  // a value, not an option
      {{"--audio-device", "hw:1", "--mute"}, true, "hw:1"},
      {{"--audio-device", "hw:1", "--audio-device", "hw:2"}, false, "hw:2"},
  };
  for (const auto& c : cases) {
    const auto parsed = Parse(c.arguments);
    ASSERT_TRUE(std::holds_alternative<PlayOptions>(parsed)) << c.arguments.size();
    EXPECT_EQ(std::get<PlayOptions>(parsed).mute, c.mute) << c.arguments.size();
    EXPECT_EQ(std::get<PlayOptions>(parsed).audioDevice, c.device);
  }
}

// Anything but the game: the usage, the version, or a refusal that says what is wrong.
TEST(CommandLine, UsageVersionAndRefusals) {
  struct Case {
    std::vector<const char*> arguments;
    const char* asks;
  };
  // 0 and 101 lie just outside the range of speeds, and the twenty nines do not fit in a 64-bit
  // integer. "2x" shows that the whole value must be a number, "--audio-devices" that a name which
  // merely begins like an option is not taken for it, and "--mute=yes" that a switch takes no
  // value.
  const Case cases[] = {
      {{"--help"}, "usage"},
      {{"--mono", "-h"}, "usage"},
      {{"--version"}, "version"},
      {{"--colour"}, "refusal"},
      {{"-x"}, "refusal"},
      {{"game"}, "refusal"},
      {{"--speed"}, "refusal"},
      {{"--speed", "0"}, "refusal"},
      {{"--speed", "101"}, "refusal"},
      {{"--speed", "-3"}, "refusal"},
      {{"--speed", "2x"}, "refusal"},
      {{"--speed", ""}, "refusal"},
      {{"--speed=abc"}, "refusal"},
      {{"--speed", "99999999999999999999"}, "refusal"},
      {{"--audio-device"}, "refusal"},
      {{"--audio-device", ""}, "refusal"},
      {{"--audio-device="}, "refusal"},
      {{"--audio-devices=hw:1"}, "refusal"},
      {{"--mute=yes"}, "refusal"},
  };
  for (const auto& c : cases) {
    const auto parsed = Parse(c.arguments);
    // Reduces the result to one word for the comparison. No row expects "play", so a line that is
    // wrongly accepted fails here.
    const char* asks = std::holds_alternative<ShowUsage>(parsed)        ? "usage"
                       : std::holds_alternative<ShowVersion>(parsed)    ? "version"
                       : std::holds_alternative<BadCommandLine>(parsed) ? "refusal"
                                                                        : "play";
    EXPECT_STREQ(asks, c.asks) << c.arguments.back();
    if (const auto* bad = std::get_if<BadCommandLine>(&parsed)) {
      EXPECT_FALSE(bad->problem.empty()) << c.arguments.back();
    }
  }
  for (const char* option : {"--speed N", "--mute", "--audio-device NAME"})
    EXPECT_NE(Usage("torvelik").find(option), std::string::npos) << option;
}

// However long a refused value, the message repeats 40 characters of it.
TEST(CommandLine, RefusedValuesAreShortenedInTheMessage) {
  // The argument lists hold only pointers into this string, so it has to outlive both parses.
  const std::string nines(100'000, '9');
  // The long text comes once as a value for --speed and once as an argument of its own, so both
  // kinds of refusal are covered.
  for (const std::vector<const char*>& arguments :
       {std::vector<const char*>{"--speed", nines.c_str()}, {nines.c_str()}}) {
    const auto parsed = Parse(arguments);
    ASSERT_TRUE(std::holds_alternative<BadCommandLine>(parsed)) << arguments.size();
    const std::string& problem = std::get<BadCommandLine>(parsed).problem;
    EXPECT_LT(problem.size(), 100u) << arguments.size();
    // Finding 40 nines in a row but not 41 pins the shortened part to exactly 40 characters.
    EXPECT_NE(problem.find(std::string(40, '9')), std::string::npos) << problem;
    EXPECT_EQ(problem.find(std::string(41, '9')), std::string::npos) << problem;
  }
}

}  // namespace
