#include "frontends/terminal/command_line.h"

#include <charconv>
#include <string_view>

namespace {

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
    } else if (argument == "--speed" || argument.starts_with("--speed=")) {
      std::string_view value;
      if (argument == "--speed") {
        if (i + 1 == argc) return BadCommandLine{"--speed mist zijn getal"};
        value = argv[++i];
      } else {
        value = argument.substr(std::string_view("--speed=").size());
      }
      const CommandLine parsed = ParseSpeed(value, options);
      if (!std::holds_alternative<PlayOptions>(parsed)) return parsed;
      options = std::get<PlayOptions>(parsed);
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
         "  --mono       zwart-wit kleurenschema (ook als NO_COLOR gezet is)\n"
         "  --speed N    alles N keer zo snel, N van 1 tot 100 (standaard 1)\n"
         "  --version    toon de versie en stop\n"
         "  --help       toon deze hulp en stop\n";
}

std::string VersionText() {
  return std::string("torvelik ") + TORVELIK_VERSION + "\n";
}
