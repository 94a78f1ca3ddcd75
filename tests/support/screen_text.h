#pragma once

#include <string>

// The emulated screen read back as UTF-8 text, for assertions a person can read.
std::string RowText(int row, int firstColumn = 1, int lastColumn = 80);

// The whole screen: its characters, then its colours as letters with a legend.
std::string ScreenDump();

// Colour name of a PC palette number, as the dumps print it.
const char* ColorName(int color);
