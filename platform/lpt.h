// The printer ports LPT1 to LPT3: what the BIOS printer service was.
//
// Each port has a target, read from $VEXALO_LPT1 .. $VEXALO_LPT3 when a job
// starts: a path (a device such as /dev/usb/lp0, or a regular file, appended
// to) or "|command" (run by /bin/sh -c and fed on its standard input). Unset
// or empty: the file LPT1.PRN (LPT2.PRN, LPT3.PRN) in the current directory.
//
// Jobs: a target is opened at the first byte of a printing operation and
// closed when the operation ends (lpt_end), so a pipe gets one job per
// operation. Bytes are queued and written in order; lpt_flush, which the
// printing loops call beside every keyboard poll, hands the target what it
// takes without waiting.
//
// Holding little ahead of the printer: like a printer's own buffer, the queue
// holds a few KiB (4 KiB) that the target has not taken, and a pipe or FIFO
// target's capacity is lowered to one page (4 KiB) where the system allows,
// so a stop is followed by a few lines at most and the end of a job is short.
// While a target takes every run it is offered, runs of up to 32 KiB build up
// before a write (or go at a flush), which keeps fast targets fast.
//
// Never blocking the keyboard: targets are written without blocking. When a
// write leaves the queue over its bound, lpt_putc/lpt_write wait for the
// target in 10 ms slices. The program installs an input hook
// (lpt_set_input_waiting, the kit's kbmhit): the wait asks it before every
// slice and returns the time-out status as soon as input is waiting. The
// bytes of that call, and of any further call that finds input waiting, are
// queued beyond the bound (a line or two until the print loop's next poll),
// so the poll sees Esc at once and the pause dialog opens; nothing is lost.
// With the hook, a target that takes nothing is waited for as long as the user
// lets it: pausing and stopping is the way out. Without a hook (a tool with
// no keyboard), the wait lasts while the target takes bytes; a target that
// takes nothing for 30 s is given up and reported, with the count of bytes
// not printed, and the rest of the operation's output to it is dropped.
//
// The end of a job (lpt_end) waits while the target still takes what is
// queued (and, for a pipe, what the command has not read yet), giving up as
// above after 30 s without progress. It does not look at the keyboard: keys
// pressed meanwhile stay for the screen that follows; the wait is short since
// only the bound is queued.
//
// Failures are never silent: a target that cannot be opened or written, a
// command that ends before it took all the output or ends with a non-zero
// status, is reported once per operation and port through the failure
// handler, naming the port, the target and the reason ("LPT1: cannot open
// /dev/usb/lp0: Permission denied"). The rest of that operation's output to
// the port is dropped. SIGPIPE is ignored from the first job on.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

constexpr int LPT_PORTS = 3;

// BIOS printer status bits; the program never acts on them.
constexpr int LPT_STATUS_TIMEOUT = 0x01;
constexpr int LPT_STATUS_IO_ERROR = 0x08;
constexpr int LPT_STATUS_SELECTED = 0x10;
constexpr int LPT_STATUS_NOT_BUSY = 0x80;
constexpr int LPT_STATUS_READY = LPT_STATUS_NOT_BUSY | LPT_STATUS_SELECTED;

// Queues one byte for port 0 to 2 (LPT1 to LPT3) and returns a status byte:
// READY, TIMEOUT when the wait for the target ended for waiting input (the
// byte is still queued), IO_ERROR when the port has failed in this operation (or the port
// number is not 0 to 2; nothing is sent then).
int lpt_putc(int port, int byte);
// Queues n bytes as n calls of lpt_putc would, in one call (the printing code
// sends whole lines and commands this way); the status after the last byte.
// Nothing is sent for n = 0 (READY, or IO_ERROR for a bad port or a failed one).
int lpt_write(int port, const void* bytes, size_t n);
// Initialises the port: no bytes are sent; READY, IO_ERROR for a bad number.
int lpt_init(int port);

// Starts a printing operation (ending one still open). Optional: the first
// byte starts one too.
void lpt_begin();
// Ends the operation: drains and closes every open target, waits for pipe
// commands, reports what failed, and clears the failures for the next one.
void lpt_end();
// Writes what each open target takes now, without waiting.
void lpt_flush();

// An operation as a scope: begins on construction and ends on destruction.
class LptOperation {
  public:
    LptOperation() { lpt_begin(); }
    ~LptOperation() { lpt_end(); }
    LptOperation(const LptOperation&) = delete;
    LptOperation& operator=(const LptOperation&) = delete;
};

using LptFailureHandler = std::function<void(const std::string& message)>;
// Where failures go; without a handler they are written to standard error.
void lpt_set_failure_handler(LptFailureHandler handler);

// Gives the port a target of the program's own (a tool's --output), used
// from the next job on instead of $VEXALO_LPTn; "" gives the port back to the
// environment.
void lpt_set_target(int port, const std::string& text);

// The target text of a port as it would be used now ("|lpr", "/dev/usb/lp0",
// "LPT1.PRN"); "" for a bad port number.
std::string lpt_target(int port);

// Whether input is waiting for the program; called while a write waits for
// its target. Null: no hook.
using LptInputWaiting = bool (*)();
void lpt_set_input_waiting(LptInputWaiting hook);

// The bytes queued for a port that its target has not taken yet.
size_t lpt_queued(int port);

// Bounds of the queue and the waits, for the tests; the defaults are those
// described above.
struct LptLimits {
    size_t queue_bytes = 4 * 1024;  // held back from a target that refuses bytes
    int stall_ms = 30000;           // a target taking nothing this long is given up
};
void lpt_set_limits(const LptLimits& limits);
