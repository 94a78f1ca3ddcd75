#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/cells.h"
#include "screen/key.h"
#include "screen/prompt.h"

// Time on the console's clock, in 1/32 of a clock tick.
using SubTicks = std::uint64_t;
inline constexpr SubTicks kSubTicksPerTick = 32;
// The tick count turns over at midnight.
inline constexpr SubTicks kTicksPerDay = 0x1800B0;

// What a text told in words is: an event, said as it happens, or the standing of the match,
// kept until the player asks for it.
enum class Narration : std::uint8_t { Event, Standing };

// One tone as the queue scheduled it.
struct Tone {
  int frequency = 0;  // Hz; kSilentFrequency (console.h) is a silent rest
  SubTicks start = 0;
  SubTicks length = 0;
  constexpr bool operator==(const Tone&) const = default;
};

// What the emulated text adapter needs from the platform it runs on.
class Backend {
 public:
  virtual ~Backend() = default;

  // Takes over the screen, keyboard and speaker (InitConsole); throws when it cannot.
  virtual void Open() = 0;
  // Gives them back as they were before Open; does nothing when not open, so a front end may
  // call it on every way out (CloseConsole calls it after FinishTones).
  virtual void Close() = 0;
  // Answers the display probe: a colour adapter or a monochrome one.
  virtual bool HasColor() const = 0;

  // The program now waits for what `prompt` says (until the next call); its keys and texts are
  // only valid during the call. Back ends without touch keys or speech may ignore it.
  virtual void ShowPrompt(const Prompt& prompt) { (void)prompt; }
  // Whether anything hears the words of Narrate; while nothing does, the program does not put
  // them together, which would cost a match several times its work.
  virtual bool Narrating() const { return false; }
  // The program told in words (UTF-8, Dutch), for a player who cannot see the screen. Back ends
  // without speech may ignore it.
  virtual void Narrate(std::string_view text, Narration kind) {
    (void)text;
    (void)kind;
  }

  // Clock since midnight; it never goes back. It moves only in WaitUntil and Idle: to the end
  // of the wait, however late the machine woke up, so that every delay ends on the tick grid.
  virtual SubTicks Now() = 0;
  // Returns once Now() has reached `when`.
  virtual void WaitUntil(SubTicks when) = 0;
  // The program waits for a key and none is there: let time pass until a key may have come.
  virtual void Idle() = 0;
  // The next key the user typed, if any; never waits.
  virtual std::optional<Key> NextKey() = 0;

  // Shows the cells and cursor; called whenever the program starts to wait.
  virtual void Present(const ScreenCells& cells, const CursorState& cursor) = 0;

  // A tone was queued; it sounds from tone.start for tone.length.
  virtual void SoundTone(const Tone& tone) = 0;
  // Called when the queue has played out at close: let the sound device finish.
  virtual void FinishTones() = 0;

  // Tests and benchmarks force the random numbers, the benchmarks on the terminal back end too;
  // empty means use the generator.
  virtual std::optional<double> ForcedRandom() { return std::nullopt; }
};
