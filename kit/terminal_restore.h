// The one routine that gives the terminal back, and everything that calls
// it: atexit, std::terminate, SIGTERM, SIGHUP and SIGINT (which only set a
// flag that the key reader acts on), the crash signals and every other
// signal whose default action ends the process (which restore at once and
// then end it by that signal). SIGXFSZ is ignored.
#pragma once

// Gives the terminal back as the program found it: leaves curses mode and
// the alternate screen (the user's own screen returns), restores the tty
// modes, the cursor and xterm's meta key. Idempotent; the program's exits
// call it before printing their last line.
void terminal_restore();

// True while the program holds the terminal (between terminal_restore_arm
// and terminal_restore).
bool terminal_active();

// Records the tty modes and installs the handlers; called before curses
// starts, so that curses leaves SIGINT and SIGTERM to us.
void terminal_restore_install();
// An action the handlers of the signals that end the program at once (the
// crash signals and the others above) run after giving the terminal back:
// it must be async-signal-safe. Ending the commands of open printer jobs.
void terminal_restore_on_fatal_signal(void (*action)());
// Called once curses runs: marks the terminal taken and precomputes the
// reset string the crash handler writes.
void terminal_restore_arm();

// When SIGTERM, SIGHUP or SIGINT arrived: restores the terminal and ends the
// program with 128 + the signal's number. The key reader calls it between
// its short waits; long loops that read no keys may call it too.
void terminal_check_signals();
// The terminal has gone (its input hung up) without a SIGHUP reaching us:
// the next terminal_check_signals ends the program as SIGHUP would.
void terminal_note_hangup();
// The user asked to quit where the program cannot ask (Ctrl-C on the notice
// of a too small terminal): the next terminal_check_signals ends it as SIGINT
// would.
void terminal_note_interrupt();
// True once after a SIGTSTP asked the program to stop. The key reader then
// gives the terminal back, calls terminal_stop_now and takes it again.
bool terminal_stop_requested();
// Stops the program as SIGTSTP does by default (in a process group no shell
// controls, not at all), until it is continued.
void terminal_stop_now();

// Writes an escape sequence to the terminal, unbuffered (xterm's modes that
// curses does not know).
void terminal_write(const char* sequence);
// Whether xterm's meta-sends-escape switch is ours to set and put back.
bool terminal_is_xterm();
