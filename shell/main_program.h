#pragma once

// The whole program, from the display set-up to the blank screen at the end.
void MainProgram();
