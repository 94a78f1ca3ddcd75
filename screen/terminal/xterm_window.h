#pragma once

#include <optional>
#include <string>

// A terminal window's size in character cells.
struct TextSize {
  int height;  // in rows
  int width;   // in columns
  constexpr bool operator==(const TextSize&) const = default;
};

// The size to ask a window of size `now` for, so that `page` fits: never smaller than the window
// is in either direction; none when the page fits already.
std::optional<TextSize> RoomToAsk(TextSize now, TextSize page);

// Whether a window that was asked for `asked` and is `now` at the end gets its old size back:
// not when the player has since made it larger than asked, in either direction.
bool GivesSizeBack(TextSize now, TextSize asked);

// xterm's window operations, on terminals that take them: the game's name as the window title,
// kept on the terminal's stack of titles so that the old one comes back, and a window too small
// for the page asked once for room and given its old size back at the end. Each call returns the
// bytes to send to the terminal, empty when there is nothing to send.
class XtermWindow {
 public:
  // `xtermLike`: the terminal takes the window operations (terminfo's XT flag). Elsewhere the
  // title is left alone, as it could not be put back, and no size is asked for.
  explicit XtermWindow(bool xtermLike) : xtermLike_(xtermLike) {}

  std::string SetTitle();
  // The title from before, once per SetTitle.
  std::string RestoreTitle();

  // Asked once, for a window of size `now` (none: unknown).
  std::string RequestRoom(std::optional<TextSize> now, TextSize page);
  // The size from before RequestRoom, as GivesSizeBack decides for a window of size `now`.
  std::string GiveBackSize(std::optional<TextSize> now);

  // What RestoreTitle and GiveBackSize would send, for a crash, when the size cannot be asked.
  std::string CrashRestoreBytes() const;

 private:
  bool xtermLike_;
  bool titled_ = false;
  // The window's size before the game asked for room, and the size it asked for.
  struct SizeRequest {
    TextSize before;
    TextSize asked;
  };
  std::optional<SizeRequest> sizeRequest_;
};
