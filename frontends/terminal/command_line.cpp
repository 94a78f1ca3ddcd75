/*
 * Turns the argument vector into one of four outcomes and words the texts for usage, version and
 * problems. ParseCommandLine walks the arguments once from left to right, and OptionValue
 * recognises the options that carry a value, moving the caller's index on when that value is an
 * argument of its own. The first help, version or faulty argument ends the walk, so nothing after
 * it is looked at. When an option is repeated, the last value stays.
 */
#include "frontends/terminal/command_line.h"

#include <optional>
#include <string_view>

#include "frontends/options/speed_option.h"
#include "screen/terminal/messages.h"

namespace {

// The value of an option that takes one, given as "--name VALUE" or "--name=VALUE"; none when
// `argument` is another option. `i` moves past a value given separately.
std::optional<std::optional<std::string_view>> OptionValue(std::string_view name, int argc,
                                                           const char* const* argv, int& i) {
  const std::string_view argument = argv[i];
  if (argument == name) {
    // The outer optional says whether the option matched, the inner one whether it has a value. A
    // final "--speed" gives a filled outer and an empty inner one, which the caller reports as a
    // missing number.
    if (i + 1 == argc) return std::optional<std::string_view>();
    // The next argument is the value whatever it looks like: "--speed --mute" yields "--mute",
    // which ParseSpeed then rejects.
    return std::string_view(argv[++i]);
  }
  // Requiring '=' right after the name keeps "--speedy" from matching "--speed". "--speed="
  // matches with an empty value, not a missing one.
  if (argument.starts_with(name) && argument.substr(name.size()).starts_with('='))
    return argument.substr(name.size() + 1);
  return std::nullopt;
}

BadCommandLine BadSpeed(std::string_view value) {
  return {Formatted(_("--speed takes a number from 1 to 100, not '%s'"), Echoed(value).c_str())};
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv, const char* noColor) {
  PlayOptions options;
  // NO_COLOR counts when it is set to anything but the empty text.
  options.monochrome = noColor != nullptr && noColor[0] != '\0';
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return ShowUsage{};
    if (argument == "--version") return ShowVersion{};
    if (argument == "--mono") {
      options.monochrome = true;
    } else if (argument == "--mute") {
      options.mute = true;
    } else if (const auto speed = OptionValue("--speed", argc, argv, i)) {
      if (!*speed) return BadCommandLine{_("--speed is missing its number")};
      const auto parsed = ParseSpeed(**speed);
      if (!parsed) return BadSpeed(**speed);
      options.speed = *parsed;
    } else if (const auto device = OptionValue("--audio-device", argc, argv, i)) {
      if (!*device || (*device)->empty())
        return BadCommandLine{_("--audio-device is missing the name of a sound device")};
      options.audioDevice = **device;
    } else {
      return BadCommandLine{Formatted(_("unknown option '%s'"), Echoed(argument).c_str())};
    }
  }
  return options;
}

std::string Usage(const std::string& program) {
  // One message per option, so that a new option is one new line to translate.
  return Formatted(_("Usage: %s [OPTIONS]\n"), Printable(program).c_str()) +
         _("Torvelik, the dice game for two players, in the terminal.\n") + "\n" +
         _("  --mono               monochrome colour scheme (also when NO_COLOR is set)\n") +
         _("  --speed N            everything N times as fast, N from 1 to 100 (default 1)\n") +
         _("  --mute               no sound; no sound device is opened\n") +
         _("  --audio-device NAME  the ALSA device for the sound, such as hw:1 or\n"
           "                       plughw:0,0 (default \"default\")\n") +
         _("  --version            show the version and stop\n") +
         _("  --help               show this help and stop\n");
}

std::string VersionText() {
  return std::string("torvelik ") + TORVELIK_VERSION + "\n";
}
