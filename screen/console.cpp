#include "screen/console.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "screen/random_generator.h"
#include "screen/rounding.h"

namespace {

struct Adapter {
  Backend* backend = nullptr;
  void (*errorHandler)(int) = nullptr;

  ScreenCells cells{};
  CursorState cursor{};
  std::uint8_t attr = Attribute(7, 0);  // of the colours SetColor chose last
  bool dirty = true;

  // Start times of the tones queued behind the one playing, oldest first, in a ring.
  std::array<SubTicks, kMaxWaitingTones> waitingStarts{};
  unsigned firstWaiting = 0;
  unsigned waitingCount = 0;
  SubTicks tonesEnd = 0;  // when the last queued tone ends

  Prompt prompt;

  RandomGenerator generator;
};

Adapter adapter;

Backend& CurrentBackend() {
  assert(adapter.backend != nullptr && "AttachBackend must come first");
  return *adapter.backend;
}

// Reports a failed operation; the caller then skips its step.
void Fail() {
  if (adapter.errorHandler != nullptr) adapter.errorHandler(kErrorIllegalCall);
}

void Present() {
  if (!adapter.dirty) return;
  CurrentBackend().Present(adapter.cells, adapter.cursor);
  adapter.dirty = false;
}

void WaitUntil(SubTicks when) {
  Present();
  CurrentBackend().WaitUntil(when);
}

void ScrollUp() {
  auto& c = adapter.cells;
  std::copy(c.begin() + kColumns, c.begin() + CellIndex(24, 1) + kColumns, c.begin());
  std::fill_n(c.begin() + CellIndex(24, 1), kColumns, Cell{' ', adapter.attr});
}

// A line end: the next row, scrolling rows 1-24 when it is taken on row 24 or 25.
void LineEnd() {
  adapter.cursor.column = 1;
  if (adapter.cursor.row >= 24) {
    ScrollUp();
    adapter.cursor.row = 24;
  } else {
    ++adapter.cursor.row;
  }
  adapter.dirty = true;
}

// Columns from the cursor to the end of its row.
std::size_t RoomInRow() {
  return static_cast<std::size_t>(kColumns - adapter.cursor.column + 1);
}

// Fills cells from the cursor on, within its row; the cursor stays.
void WriteAtCursor(std::string_view text) {
  Cell* cell = &adapter.cells[CellIndex(adapter.cursor.row, adapter.cursor.column)];
  const std::uint8_t attr = adapter.attr;
  for (char ch : text) *cell++ = Cell{static_cast<std::uint8_t>(ch), attr};
}

// A text that does not fit in the rest of its row starts on the next one, and writing column 80
// takes the cursor down.
void PrintAcrossRows(std::string_view text) {
  if (adapter.cursor.column > 1 && text.size() > RoomInRow()) LineEnd();
  while (text.size() >= RoomInRow()) {
    const std::size_t part = RoomInRow();
    WriteAtCursor(text.substr(0, part));
    text.remove_prefix(part);
    LineEnd();
  }
  WriteAtCursor(text);
  adapter.cursor.column += static_cast<int>(text.size());
}

SubTicks FirstWaitingStart() {
  return adapter.waitingStarts[adapter.firstWaiting];
}

// Tones that have started by now no longer wait.
void DropStartedTones(SubTicks now) {
  while (adapter.waitingCount > 0 && FirstWaitingStart() <= now) {
    adapter.firstWaiting = (adapter.firstWaiting + 1) % kMaxWaitingTones;
    --adapter.waitingCount;
  }
}

void AddWaitingTone(SubTicks start) {
  adapter.waitingStarts[(adapter.firstWaiting + adapter.waitingCount) % kMaxWaitingTones] = start;
  ++adapter.waitingCount;
}

bool ValidPosition(int row, int column) {
  return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
}

bool ValidSegment(std::uint16_t segment) {
  return segment == kColorSegment || segment == kMonoSegment;
}

}  // namespace

void AttachBackend(Backend& backend) {
  adapter = Adapter{};
  adapter.backend = &backend;
}

void SetErrorHandler(void (*handler)(int)) {
  adapter.errorHandler = handler;
}

void InitConsole() {
  CurrentBackend().Open();
  adapter.cells.fill(Cell{});
  adapter.cursor = CursorState{};
  adapter.attr = Attribute(7, 0);
  adapter.dirty = true;
  Present();
}

void CloseConsole() {
  WaitUntil(adapter.tonesEnd);
  adapter.waitingCount = 0;
  CurrentBackend().FinishTones();
  Present();
  CurrentBackend().Close();
}

void SetColor(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 7) return Fail();
  adapter.attr = Attribute(foreground, background);
}

void MoveCursor(int row, int column, CursorVisibility visibility) {
  if (!ValidPosition(row, column)) return Fail();
  adapter.cursor.row = row;
  adapter.cursor.column = column;
  if (visibility != CursorVisibility::Unchanged)
    adapter.cursor.visible = visibility == CursorVisibility::Visible;
  adapter.dirty = true;
}

void PrintText(std::string_view text) {
  if (text.empty()) return;
  adapter.dirty = true;
  // Most texts fit in their row. Written here at once, they cost a whole match 30 % fewer
  // instructions than through PrintAcrossRows, which gives the same cells.
  if (text.size() < RoomInRow()) {
    WriteAtCursor(text);
    adapter.cursor.column += static_cast<int>(text.size());
  } else {
    PrintAcrossRows(text);
  }
}

void NewLine() {
  LineEnd();
}

void ClearScreen() {
  adapter.cells.fill(Cell{' ', adapter.attr});
  adapter.cursor.row = 1;
  adapter.cursor.column = 1;
  adapter.dirty = true;
}

Key ReadKey() {
  Present();
  if (auto key = CurrentBackend().NextKey()) return *key;
  return Key{};
}

Key WaitForKey() {
  for (;;) {
    if (const Key key = ReadKey(); !key.IsEmpty()) return key;
    CurrentBackend().Idle();
  }
}

void SetPrompt(const Prompt& prompt) {
  if (prompt == adapter.prompt) return;
  adapter.prompt = prompt;
  CurrentBackend().ShowPrompt(prompt);
}

const Prompt& CurrentPrompt() {
  return adapter.prompt;
}

bool Narrating() {
  return CurrentBackend().Narrating();
}

void Narrate(std::string_view text) {
  CurrentBackend().Narrate(text, Narration::Event);
}

void TellStanding(std::string_view text) {
  CurrentBackend().Narrate(text, Narration::Standing);
}

void DiscardKeys() {
  while (!ReadKey().IsEmpty()) {
  }
}

std::uint8_t ReadScreenChar(int row, int column) {
  if (!ValidPosition(row, column)) return Fail(), 0;
  return adapter.cells[CellIndex(row, column)].ch;
}

std::uint8_t ReadScreenAttr(int row, int column) {
  if (!ValidPosition(row, column)) return Fail(), 0;
  return adapter.cells[CellIndex(row, column)].attr;
}

int CursorRow() {
  return adapter.cursor.row;
}
int CursorColumn() {
  return adapter.cursor.column;
}

void ReadScreenCells(std::uint16_t segment, ScreenCells& buffer) {
  if (!ValidSegment(segment)) return Fail();
  buffer = adapter.cells;
}

void WriteScreenCells(std::uint16_t segment, const ScreenCells& buffer) {
  if (!ValidSegment(segment)) return Fail();
  adapter.cells = buffer;
  adapter.dirty = true;
}

std::uint8_t ReadMemoryByte(std::uint16_t segment, std::uint16_t offset) {
  // Only the adapter that is fitted has its text page at its segment; elsewhere the bus reads FFh.
  const std::uint16_t fitted = CurrentBackend().HasColor() ? kColorSegment : kMonoSegment;
  if (segment != fitted || offset >= 2 * kCellCount) return 0xFF;
  const Cell& cell = adapter.cells[offset / 2];
  return offset % 2 == 0 ? cell.ch : cell.attr;
}

void PlayTone(int frequency, double ticks) {
  if (frequency < 37 || frequency > 32767 || !(ticks >= 0 && ticks <= 65535)) return Fail();
  const auto length = static_cast<SubTicks>(std::max(1.0, RoundHalfEven(ticks * kSubTicksPerTick)));

  SubTicks now = CurrentBackend().Now();
  DropStartedTones(now);
  while (adapter.waitingCount >= kMaxWaitingTones) {
    // Room comes when the first waiting tone starts to play.
    WaitUntil(FirstWaitingStart());
    now = CurrentBackend().Now();
    DropStartedTones(now);
  }

  const Tone tone{frequency, std::max(now, adapter.tonesEnd), length};
  if (tone.start > now) AddWaitingTone(tone.start);
  adapter.tonesEnd = tone.start + tone.length;
  CurrentBackend().SoundTone(tone);
}

void Delay(double seconds) {
  if (!(seconds >= 0 && seconds <= 86400)) return Fail();
  const auto ticks = static_cast<SubTicks>(RoundHalfEven(seconds * kTicksPerSecond));
  // The wait ends at the n-th change of the tick count.
  const SubTicks currentTick = CurrentBackend().Now() / kSubTicksPerTick;
  WaitUntil((currentTick + ticks) * kSubTicksPerTick);
}

double TimerSeconds() {
  const SubTicks ticksSinceMidnight = CurrentBackend().Now() / kSubTicksPerTick % kTicksPerDay;
  return static_cast<double>(ticksSinceMidnight) * kSecondsPerTick;
}

void Randomize(double seed) {
  // The seed's bits as they are (std::bit_cast, which Emscripten's libc++ lacks).
  std::uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  adapter.generator.Seed(bits);
}

double Random() {
  if (auto forced = CurrentBackend().ForcedRandom()) return *forced;
  return adapter.generator.NextUnit();
}
