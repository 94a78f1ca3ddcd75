#pragma once

// Keeps the error stream off the game screen: while active, whatever anything writes to
// standard error goes to a hidden file; Release() puts the stream back and shows it.
class ErrorCapture {
 public:
  ErrorCapture() = default;
  ~ErrorCapture() { Release(); }
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  void Begin();
  void Release();

  // The hidden file and the real error stream, for a crash handler to do Release()'s work.
  int CollectedFd() const { return collected_; }
  int OriginalFd() const { return original_; }

 private:
  int collected_ = -1;
  int original_ = -1;
};
