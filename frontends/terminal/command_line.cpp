#include "frontends/terminal/command_line.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

// The value of an option that takes one, given as "--name VALUE" or "--name=VALUE"; none when
// `argument` is another option. `i` moves past a value given separately.
std::optional<std::optional<std::string_view>> OptionValue(std::string_view name, int argc,
                                                           const char* const* argv, int& i) {
  const std::string_view argument = argv[i];
  if (argument == name) {
    if (i + 1 == argc) return std::optional<std::string_view>();
    return std::string_view(argv[++i]);
  }
  if (argument.starts_with(name) && argument.substr(name.size()).starts_with('='))
    return argument.substr(name.size() + 1);
  return std::nullopt;
}

BadCommandLine BadSpeed(std::string_view value) {
  return {"--speed wil een getal van 1 tot 100, niet '" + std::string(value) + "'"};
}

CommandLine ParseSpeed(std::string_view value, PlayOptions options) {
  int speed = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), speed);
  if (error != std::errc{} || end != value.data() + value.size() || speed < 1 || speed > kMaxSpeed)
    return BadSpeed(value);
  options.speed = speed;
  return options;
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
      if (!*speed) return BadCommandLine{"--speed mist zijn getal"};
      const CommandLine parsed = ParseSpeed(**speed, options);
      if (!std::holds_alternative<PlayOptions>(parsed)) return parsed;
      options = std::get<PlayOptions>(parsed);
    } else if (const auto device = OptionValue("--audio-device", argc, argv, i)) {
      if (!*device || (*device)->empty())
        return BadCommandLine{"--audio-device mist de naam van een geluidsapparaat"};
      options.audioDevice = **device;
    } else {
      return BadCommandLine{"onbekende optie '" + std::string(argument) + "'"};
    }
  }
  return options;
}

std::string Usage(const std::string& program) {
  return "Gebruik: " + program +
         " [OPTIES]\n"
         "Torvelik, het dobbelspel voor twee spelers, in de terminal.\n"
         "\n"
         "  --mono               zwart-wit kleurenschema (ook als NO_COLOR gezet is)\n"
         "  --speed N            alles N keer zo snel, N van 1 tot 100 (standaard 1)\n"
         "  --mute               zonder geluid; er wordt geen geluidsapparaat geopend\n"
         "  --audio-device NAAM  het ALSA-apparaat voor het geluid, zoals hw:1 of\n"
         "                       plughw:0,0 (standaard \"default\")\n"
         "  --version            toon de versie en stop\n"
         "  --help               toon deze hulp en stop\n";
}

std::string VersionText() {
  return std::string("torvelik ") + TORVELIK_VERSION + "\n";
}
