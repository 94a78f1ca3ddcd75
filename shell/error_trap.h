#pragma once

#include <cstdint>

// The number of the last error that reached ErrorTrap.
extern std::int16_t errorCode;

// Error number of a corrupted string store: the one error the program cannot go on after.
inline constexpr int kErrorStringSpaceCorrupt = 242;

void InstallErrorTrap();
void ErrorTrap(int errorNumber);
