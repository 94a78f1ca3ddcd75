#pragma once

#include <string>
#include <variant>

// What the command line asks for.
struct PlayOptions {
  bool monochrome = false;
  int speed = 1;
  bool mute = false;                    // no sound device is opened at all
  std::string audioDevice = "default";  // an ALSA PCM name
};
struct ShowUsage {};
struct ShowVersion {};
struct BadCommandLine {
  std::string problem;
};
using CommandLine = std::variant<PlayOptions, ShowUsage, ShowVersion, BadCommandLine>;

// `noColor` is the NO_COLOR environment variable, or null when it is not set.
CommandLine ParseCommandLine(int argc, const char* const* argv, const char* noColor);

std::string Usage(const std::string& program);
std::string VersionText();
