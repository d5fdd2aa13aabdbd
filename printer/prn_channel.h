// The printer output channel: the program's printer bytes go to parallel
// port 0 (LPT1), 1 (LPT2) or 2 (LPT3) through here, in runs (a command, a
// text line, a graphics line with its commands) that the printing code
// gathers; the caller names the port on every call. The bytes and their
// order are those the printer would get one at a time.
//
// Each printing command (a catalogue, a form feed, a line feed) is one job:
// it runs inside a PrnJob, whose end waits until the ports have taken what
// is queued and closes their targets (a file is appended to, a pipe gets one
// job). A port that cannot be opened or written, or that stops taking data,
// is reported once per job through the failure handler the program
// installs at start-up; its bytes are then dropped for the rest of that job,
// and printing goes on.
#pragma once

#include <cstddef>

#include "platform/lpt.h"

// Sends n bytes; the status byte of the port after the last one (0x90,
// selected and not busy, when all is well; 0x08, an I/O error, when the port
// failed; 0x01 when a wait for a slow port gave way to a waiting key).
// Nothing is sent when n is 0.
int prn_write(int port, const void* bytes, size_t n);
// Runs built in place in the port's queue (see lpt_reserve): room for n
// bytes, or null when the port takes none in place now and prn_write is the
// way; prn_commit sends the first k of them.
inline char* prn_reserve(int port, size_t n) {
    return lpt_reserve(port, n);
}
inline int prn_commit(int port, size_t k) {
    return lpt_commit(port, k);
}
// "LPT1", "LPT2" or "LPT3"; null for any other port number.
const char* prnport_name(int port);

// Writes out what the open ports take now; the printing loops call it where
// they look at the keyboard, so the printer keeps pace with the screen.
void prn_flush();
// Asks the job to end soon: a port that then takes nothing for a moment is
// given up (the user stopped the print, or quits).
void prn_hurry_job();

// Where the failures of the ports go; installed once at start-up.
void prn_set_failure_handler(LptFailureHandler handler);
// How a program with a keyboard keeps it live while the ports wait for a
// slow printer; installed once at start-up. A write that waits gives way
// when input_waiting says so; the end of a job calls end_wait while it waits.
void prn_set_keyboard(LptInputWaiting input_waiting, LptEndWait end_wait);
// Ends a job still open when the program ends, hurried.
void prn_end_open_job();
// Ends at once every command a port started; safe in a signal handler.
void prn_kill_commands();

// One printing command's job, from its construction to its end.
class PrnJob {
  public:
    PrnJob() { lpt_begin(); }
    ~PrnJob() { lpt_end(); }
    PrnJob(const PrnJob&) = delete;
    PrnJob& operator=(const PrnJob&) = delete;
};
