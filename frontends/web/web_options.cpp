/*
 * Reads the game's settings from the search part of a web address, going through its '&'-separated
 * parts from left to right. Input it cannot use does not stop the parsing: AddProblem collects a
 * remark for each such part in one line, and the remaining parts are still read.
 */
#include "frontends/web/web_options.h"

#include <initializer_list>

#include "frontends/options/speed_option.h"
#include "screen/echoed.h"

namespace {

// A value as the line of problems repeats it: an address can be any length.
std::string Echoed(std::string_view value) {
  const std::string_view part = EchoedPart(value);
  // The ellipsis shows that something was cut; a value that EchoedPart returns whole gets none.
  return std::string(part) + (part.size() < value.size() ? "…" : "");
}

// Appends one problem, given in pieces, to the line of problems.
void AddProblem(WebOptions& options, std::initializer_list<std::string_view> pieces) {
  if (!options.problem.empty()) options.problem += "; ";
  for (const std::string_view piece : pieces) options.problem.append(piece);
}

// A switch takes no value, or one that says yes.
bool SwitchValue(WebOptions& options, std::string_view name, std::string_view value,
                 bool hasValue) {
  // "mute", "mute=" and "mute=1" all switch on. A value that is neither yes nor no is reported and
  // counts as off.
  if (!hasValue || value.empty() || value == "1" || value == "true") return true;
  if (value == "0" || value == "false") return false;
  AddProblem(options, {"?", name, " wil geen waarde, niet '", Echoed(value), "'; genegeerd"});
  return false;
}

}  // namespace

WebOptions ParseWebOptions(std::string_view query) {
  WebOptions options;
  if (query.starts_with('?')) query.remove_prefix(1);
  while (!query.empty()) {
    const auto end = query.find('&');
    const std::string_view part = query.substr(0, end);
    // Without a further '&' the rest becomes empty and the loop ends. "speed=5&&mute" gives
    // "speed=5", an empty part that is skipped, and "mute".
    query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    if (part.empty()) continue;

    const auto equals = part.find('=');
    const bool hasValue = equals != std::string_view::npos;
    // With no '=', equals is npos and substr takes the whole part as the name.
    const std::string_view name = part.substr(0, equals);
    const std::string_view value = hasValue ? part.substr(equals + 1) : std::string_view{};
    if (name == "mono") {
      options.monochrome = SwitchValue(options, name, value, hasValue);
    } else if (name == "mute") {
      options.mute = SwitchValue(options, name, value, hasValue);
    } else if (name == "speed") {
      if (const auto speed = ParseSpeed(value)) {
        options.speed = *speed;
      } else {
        AddProblem(options, {"?speed wil een getal van 1 tot 100, niet '", Echoed(value),
                             "'; er wordt op gewone snelheid gespeeld"});
      }
    } else {
      AddProblem(options, {"onbekende instelling '", Echoed(name), "' genegeerd"});
    }
  }
  return options;
}
