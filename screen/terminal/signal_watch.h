#pragma once

#include <csignal>
#include <functional>
#include <string>

// Signals reach the program through a pipe that the input wait watches as well, so a signal
// never interrupts a drawing half done. Crash signals cannot wait: their handler puts the
// terminal back with prepared bytes and lets the signal take its course.
//
// Watched: every signal whose default action ends the program (the terminal is restored
// before it ends), and SIGTSTP, SIGCONT and SIGWINCH. An ending signal that was ignored when
// the program started (nohup, a background job) stays ignored.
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

// Who a signal is given to: the program alone, or its whole process group, as the terminal
// driver does with Ctrl-Z, so that a parent waiting for the game (make, a shell script) stops
// with it and the shell comes back.
enum class Target { Program, ProcessGroup };

// Runs the signal's own default action now (ends, or stops until SIGCONT). Returns when the
// process was stopped and has been continued, or when the signal does nothing here (SIGTSTP
// that was ignored at start, or a stop of an orphaned process group).
void RaiseDefault(int signal, Target target = Target::Program);

// Runs `start` with the watched signals blocked, so that the threads it starts leave them to
// the main loop: a signal that a thread took would reach the pipe only some time later.
void StartThreadsWithoutSignals(const std::function<void()>& start);

// While a crash handler runs, the collected error output is written out from this descriptor.
void SetCollectedErrors(int collectedFd, int errorFd);

}  // namespace signal_watch
