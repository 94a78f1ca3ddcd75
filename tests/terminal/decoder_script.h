#pragma once

// Scripted input for the key decoder: bytes with the times they are read, and what comes out.

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "screen/terminal/key_decoder.h"
#include "screen/terminal/messages.h"

inline InputEvent K(Key key) {
  return InputEvent{InputEvent::Kind::Key, key};
}
inline InputEvent Ext(std::uint8_t code) {
  return K(Key::Extended(code));
}
inline InputEvent Ch(std::uint8_t code) {
  return K(Key::Char(code));
}

// Bytes read at a time after the start of the script.
struct Arrival {
  std::chrono::microseconds at;
  std::string bytes;
};

// An event and the time the decoder gave it out.
struct Decoded {
  InputEvent event;
  std::chrono::microseconds at;
  bool operator==(const Decoded&) const = default;
};

// Feeds each arrival at its time and asks for events at every arrival and at every deadline
// the decoder names, as the terminal's reader does: bytes read at an instant are fed before
// the decoder is asked at that instant.
inline std::vector<Decoded> DecodeArrivals(KeyDecoder& decoder,
                                           const std::vector<Arrival>& arrivals) {
  using std::chrono::microseconds;
  const KeyDecoder::Time start{};
  std::vector<Decoded> decoded;
  std::size_t next = 0;
  while (true) {
    std::optional<microseconds> now;
    if (next < arrivals.size()) now = arrivals[next].at;
    if (const auto deadline = decoder.Deadline()) {
      const auto at = std::chrono::duration_cast<microseconds>(*deadline - start);
      if (!now || at < *now) now = at;
    }
    if (!now) return decoded;
    for (; next < arrivals.size() && arrivals[next].at <= *now; ++next)
      decoder.Feed(arrivals[next].bytes, start + arrivals[next].at);
    for (InputEvent e = decoder.Next(start + *now); e.kind != InputEvent::Kind::Nothing;
         e = decoder.Next(start + *now))
      decoded.push_back({e, *now});
  }
}

// The events alone, without the times they came out.
inline std::vector<InputEvent> KeysOnly(const std::vector<Decoded>& decoded) {
  std::vector<InputEvent> events;
  for (const auto& d : decoded) events.push_back(d.event);
  return events;
}

// The events of bytes read at one instant, once nothing more can come of them.
inline std::vector<InputEvent> DecodeAll(KeyDecoder& decoder, const std::string& bytes) {
  return KeysOnly(DecodeArrivals(decoder, {{{}, bytes}}));
}

inline std::string Describe(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Nothing:
      return "nothing";
    case InputEvent::Kind::Interrupt:
      return "interrupt";
    case InputEvent::Kind::Suspend:
      return "suspend";
    case InputEvent::Kind::Key:
      break;
  }
  return (e.key.kind == Key::Kind::Extended ? "ext" : "chr") + std::to_string(e.key.code);
}

inline std::string Describe(const std::vector<InputEvent>& events) {
  std::string text;
  for (const auto& e : events) text += Describe(e) + " ";
  return text;
}

// gtest prints these in failure messages.
inline void PrintTo(const InputEvent& e, std::ostream* out) {
  *out << Describe(e);
}
inline void PrintTo(const Decoded& d, std::ostream* out) {
  *out << Describe(d.event) << " at " << d.at.count() << "us";
}
