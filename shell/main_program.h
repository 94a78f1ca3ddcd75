#pragma once

#include <cstdint>

// 0 while the main loop runs, 1 once the user chose to end.
extern std::int16_t quitProgram;
// The choice MainMenu took: 1, 2 or 9.
extern std::int16_t menuChoice;

// The whole program, from the display set-up to the blank screen at the end.
void MainProgram();

void MainMenu();
