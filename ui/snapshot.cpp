/*
 * Sets the text page, cursor and colours aside and puts them back. The cells go to the shared
 * screenSnapshot, not into SavedScreen, so an older SavedScreen restores its own cursor and
 * colours over the newest page.
 */
#include "ui/snapshot.h"

#include "screen/console.h"
#include "ui/display.h"

ScreenCells screenSnapshot{};

namespace {

std::uint16_t SnapshotSegment() {
  return videoSegment == kColorSegment ? kColorSegment : kMonoSegment;
}

// The console keeps no readable record of its colours: write a blank and look at it.
std::uint8_t ProbeAttribute() {
  MoveCursor(25, 79, CursorVisibility::Unchanged);
  PrintText(" ");
  return ReadScreenAttr(25, 79);
}

}  // namespace

SavedScreen SaveScreen() {
  SavedScreen saved;
  // Read the cursor before ProbeAttribute, which moves it.
  saved.row = CursorRow();
  saved.column = CursorColumn();
  const std::uint8_t attribute = ProbeAttribute();
  saved.foreground = attribute % 16;
  // Attribute 158 gives foreground 14 and background 1: 158 / 16 is 9, and % 8 drops the blink
  // bit.
  saved.background = (attribute / 16) % 8;

  SetColor(7, 0);
  ProbeAttribute();
  ReadScreenCells(SnapshotSegment(), screenSnapshot);
  return saved;
}

void RestoreScreen(const SavedScreen& saved) {
  WriteScreenCells(SnapshotSegment(), screenSnapshot);
  MoveCursor(saved.row, saved.column, CursorVisibility::Unchanged);
  SetColor(saved.foreground, saved.background);
}
