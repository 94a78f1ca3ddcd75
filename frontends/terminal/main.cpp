/*
 * Runs the game in a terminal and turns the way it ends into an exit status. The message catalogue
 * is set up first, then the arguments are parsed; bad usage, help and version are answered without
 * creating a backend. Only play options reach Play, which checks the terminal, attaches the
 * backend and handles what MainProgram throws.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <variant>

#include "frontends/terminal/command_line.h"
#include "frontends/terminal/message_catalogue.h"
#include "screen/console.h"
#include "screen/terminal/signal_watch.h"
#include "screen/terminal/terminal_backend.h"
#include "shell/main_program.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Play(const PlayOptions& options) {
  if (const auto problem = TerminalBackend::CheckTerminal()) {
    std::fprintf(stderr, "torvelik: %s\n", problem->c_str());
    return kExitFailure;
  }
  TerminalBackend terminal({options.monochrome, options.speed,
                            options.mute ? std::nullopt : std::optional(options.audioDevice)});
  AttachBackend(terminal);
  try {
    MainProgram();
  } catch (const TerminalSignal& signal) {
    // Close has to come before the raise: once the signal's default action ends the process,
    // neither later lines nor destructors run.
    terminal.Close();
    // Ended as the signal ends a program, so that the shell sees why.
    signal_watch::RaiseDefault(signal.number);
    // Reached only if the raise returns; SIGTERM, number 15, would give 143.
    return 128 + signal.number;
  } catch (const std::exception& e) {
    terminal.Close();
    std::fprintf(stderr, "torvelik: %s\n", e.what());
    return kExitFailure;
  }
  terminal.Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede ParseCommandLine, which translates its problem texts while building them.
  UseMessageCatalogue(TORVELIK_LOCALEDIR);
  const std::string program = argc > 0 ? argv[0] : "torvelik";
  const CommandLine command = ParseCommandLine(argc, argv, std::getenv("NO_COLOR"));
  if (const auto* bad = std::get_if<BadCommandLine>(&command)) {
    std::fprintf(stderr, "torvelik: %s\n\n%s", bad->problem.c_str(), Usage(program).c_str());
    return kExitUsage;
  }
  if (std::holds_alternative<ShowUsage>(command)) {
    std::fputs(Usage(program).c_str(), stdout);
    return 0;
  }
  if (std::holds_alternative<ShowVersion>(command)) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  return Play(std::get<PlayOptions>(command));
}
