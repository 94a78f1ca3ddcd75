/*
 * Builds the escape sequences but sends none, so the caller must write each returned string to the
 * terminal. SetTitle and RequestRoom record what must be undone; RestoreTitle and GiveBackSize use
 * up that record, while CrashRestoreBytes only reads it.
 */
#include "screen/terminal/xterm_window.h"

#include <algorithm>

namespace {

constexpr char kTitle[] = "TORVELIK";
// The current title pushed onto the stack, then the game's set.
constexpr char kPushTitle[] = "\x1b[22;2t";
// The title pushed before, taken off the stack.
constexpr char kPopTitle[] = "\x1b[23;2t";

std::string SizeRequestBytes(TextSize size) {
  return "\x1b[8;" + std::to_string(size.height) + ";" + std::to_string(size.width) + "t";
}

}  // namespace

std::optional<TextSize> RoomToAsk(TextSize now, TextSize page) {
  if (now.height >= page.height && now.width >= page.width) return std::nullopt;
  // A window of 20 rows by 100 columns and a page of 25 by 80 give 25 by 100.
  return TextSize{std::max(now.height, page.height), std::max(now.width, page.width)};
}

bool GivesSizeBack(TextSize now, TextSize asked) {
  return now.height <= asked.height && now.width <= asked.width;
}

std::string XtermWindow::SetTitle() {
  if (!xtermLike_) return {};
  titled_ = true;
  return std::string(kPushTitle) + "\x1b]2;" + kTitle + "\x07";
}

std::string XtermWindow::RestoreTitle() {
  if (!titled_) return {};
  titled_ = false;
  return kPopTitle;
}

std::string XtermWindow::RequestRoom(std::optional<TextSize> now, TextSize page) {
  // A second request would overwrite `before` with the enlarged size.
  if (!xtermLike_ || sizeRequest_ || !now) return {};
  const auto wanted = RoomToAsk(*now, page);
  if (!wanted) return {};
  sizeRequest_ = SizeRequest{*now, *wanted};
  return SizeRequestBytes(*wanted);
}

std::string XtermWindow::GiveBackSize(std::optional<TextSize> now) {
  if (!sizeRequest_) return {};
  const SizeRequest request = *sizeRequest_;
  // Cleared before the checks, so a refusal is final and later calls return nothing.
  sizeRequest_.reset();
  if (!now || !GivesSizeBack(*now, request.asked)) return {};
  return SizeRequestBytes(request.before);
}

std::string XtermWindow::CrashRestoreBytes() const {
  std::string bytes;
  if (titled_) bytes += kPopTitle;
  // Sent without GivesSizeBack, so even a window the player enlarged is asked to shrink.
  if (sizeRequest_) bytes += SizeRequestBytes(sizeRequest_->before);
  return bytes;
}
