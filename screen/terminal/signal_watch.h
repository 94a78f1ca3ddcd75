#pragma once

#include <csignal>
#include <string>

// Signals reach the program through a pipe that the input wait watches as well, so a signal
// never interrupts a drawing half done. Crash signals cannot wait: their handler puts the
// terminal back with prepared bytes and lets the signal take its course.
namespace signal_watch {

// Installs the handlers and keeps the terminal modes of `terminalFd` as they are now.
void Install(int terminalFd);
// The bytes that put the terminal back on a crash, after its modes have been set back.
void SetCrashRestore(std::string restoreBytes);
// Puts the previous handlers back.
void Uninstall();

// The end of the pipe to watch for reading.
int WakeFd();
// The next signal that arrived, or 0.
int TakeSignal();

// Runs the signal's own default action now (ends, or stops the process until SIGCONT).
void RaiseDefault(int signal);

// While a crash handler runs, the collected error output is written out from this descriptor.
void SetCollectedErrors(int collectedFd, int errorFd);

}  // namespace signal_watch
