#pragma once

#include <cstdint>
#include <string_view>

#include "screen/backend.h"
#include "screen/cells.h"
#include "screen/key.h"

// The console operations: an emulated PC text adapter, keyboard buffer, speaker and clock.
// All drawing and key reading of the program goes through these.

inline constexpr double kTicksPerSecond = 18.20648193359375;
inline constexpr double kSecondsPerTick = 0.05492549321979919;
inline constexpr int kMaxWaitingTones = 32;
inline constexpr int kSilentFrequency = 30000;

// Error number of an argument out of range ("illegal function call").
inline constexpr int kErrorIllegalCall = 5;

// Connects the console to a back end and resets it to its power-on state.
void AttachBackend(Backend& backend);
// Every operation that fails reports its error number here and then does nothing.
void SetErrorHandler(void (*handler)(int errorNumber));

void InitConsole();
void CloseConsole();

void SetColor(int foreground, int background);
void MoveCursor(int row, int column, CursorVisibility visibility = CursorVisibility::Hidden);
void PrintText(std::string_view cp437Text);
void NewLine();
void ClearScreen();

Key ReadKey();
// Reads keys until none is waiting: typed-ahead keys are no answer to what comes next.
void DiscardKeys();

std::uint8_t ReadScreenChar(int row, int column);
std::uint8_t ReadScreenAttr(int row, int column);
int CursorRow();
int CursorColumn();
void ReadScreenCells(std::uint16_t segment, ScreenCells& buffer);
void WriteScreenCells(std::uint16_t segment, const ScreenCells& buffer);
std::uint8_t ReadMemoryByte(std::uint16_t segment, std::uint16_t offset);

void PlayTone(int frequency, double ticks);
void Delay(double seconds);
double TimerSeconds();

void Randomize(double seed);
double Random();
