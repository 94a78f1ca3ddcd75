#pragma once

#include <cstdint>

// The number of the last error that reached ErrorTrap.
extern std::int16_t errorCode;

void InstallErrorTrap();
void ErrorTrap(int errorNumber);
