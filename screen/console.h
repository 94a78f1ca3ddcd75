#pragma once

#include <cstdint>
#include <string_view>

#include "screen/backend.h"
#include "screen/cells.h"
#include "screen/key.h"
#include "screen/pc_timer.h"
#include "screen/prompt.h"

// The console operations: an emulated PC text adapter, keyboard buffer, speaker and clock.
// All drawing and key reading of the program goes through these.

// The clock tick of the PC timer: 18.20648193359375 a second, each 0.05492549321979919 s long.
inline constexpr double kTicksPerSecond =
    static_cast<double>(kTimerHz) / (kTimerCountsPerSubTick * kSubTicksPerTick);
inline constexpr double kSecondsPerTick = 1 / kTicksPerSecond;
inline constexpr int kMaxWaitingTones = 32;
inline constexpr int kSilentFrequency = 30000;

// Error number of an argument out of range ("illegal function call").
inline constexpr int kErrorIllegalCall = 5;

// Connects the console to a back end and resets it to its power-on state.
void AttachBackend(Backend& backend);
// Every operation that fails reports its error number here and then does nothing.
void SetErrorHandler(void (*handler)(int errorNumber));

// Opens the back end on a blank screen, light grey on black, the cursor hidden at 1,1.
void InitConsole();
// Lets every queued tone play to its end first (so it may wait), then closes the back end.
void CloseConsole();

// Foreground 0..31 (16 and up blink), background 0..7; for the texts that follow.
void SetColor(int foreground, int background);
// Row 1..25, column 1..80. Hides the cursor unless told otherwise: only the text entry field
// shows it.
void MoveCursor(int row, int column, CursorVisibility visibility = CursorVisibility::Hidden);
// Writes at the cursor and leaves it after the text. A text that does not fit in the rest of the
// row starts on the next row instead, unless the cursor is in column 1; a line end taken on row
// 24 or 25 scrolls rows 1-24 up.
void PrintText(std::string_view cp437Text);
// Column 1 of the next row; on row 24 or 25 this scrolls rows 1-24 up one row.
void NewLine();
// Fills the screen with blanks in the colours in force and puts the cursor at 1,1.
void ClearScreen();

// The next key typed, or an empty key; never waits.
Key ReadKey();
// The next key typed; until one comes, time passes as the player thinks.
Key WaitForKey();
// Reads keys until none is waiting and throws every one away, Escape too: typed-ahead keys are
// no answer to what comes next.
void DiscardKeys();

// Tells the front ends what the program waits for from now on (see Prompt). The prompt's keys
// must outlive it: they are static tables of the routines.
void SetPrompt(const Prompt& prompt);
const Prompt& CurrentPrompt();
// Whether a front end hears the words: a routine puts none together otherwise.
bool Narrating();
// Tells one event in words (UTF-8, Dutch) to the front ends that speak.
void Narrate(std::string_view text);
// The whole standing in words, for the front ends to say when the player asks.
void TellStanding(std::string_view text);

std::uint8_t ReadScreenChar(int row, int column);
std::uint8_t ReadScreenAttr(int row, int column);
int CursorRow();
int CursorColumn();
void ReadScreenCells(std::uint16_t segment, ScreenCells& buffer);
void WriteScreenCells(std::uint16_t segment, const ScreenCells& buffer);
// A byte of the text page of the adapter that is fitted (character, then attribute, per cell);
// FFh at the other adapter's segment, which is how the display probe tells them apart.
std::uint8_t ReadMemoryByte(std::uint16_t segment, std::uint16_t offset);

// Queues a tone of `frequency` Hz (37..32767; kSilentFrequency is a rest) lasting `ticks` clock
// ticks, fractions allowed, and returns at once; waits only while kMaxWaitingTones are queued.
void PlayTone(int frequency, double ticks);
// Waits `seconds` (fractions allowed), rounded to whole clock ticks: it ends at the n-th change
// of the tick count, so the first tick may be short.
void Delay(double seconds);
// Seconds since midnight, in steps of one clock tick (about 55 ms).
double TimerSeconds();

void Randomize(double seed);
// A number in [0, 1) from the generator Randomize seeded.
double Random();
