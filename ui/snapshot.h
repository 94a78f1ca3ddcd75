#pragma once

#include "screen/cells.h"

// The cursor and colours in force when the screen was saved; the cells go to screenSnapshot.
struct SavedScreen {
  int row = 1;
  int column = 1;
  int background = 0;
  int foreground = 7;
};

// The one snapshot of the text page; a new SaveScreen overwrites it.
extern ScreenCells screenSnapshot;

// Copies the whole text page aside. Leaves the cell at row 25, column 79 a light grey blank
// and the colours at light grey on black; a blinking foreground is remembered without blink.
SavedScreen SaveScreen();
// Puts the saved page, cursor and colours back.
void RestoreScreen(const SavedScreen& saved);
