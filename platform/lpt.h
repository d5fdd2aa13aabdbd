// The printer ports LPT1 to LPT3: what the BIOS printer service was.
//
// Each port has a target, read from $VEXALO_LPT1 .. $VEXALO_LPT3 when a job
// starts: a path (a device such as /dev/usb/lp0, or a regular file, appended
// to) or "|command" (run by /bin/sh -c in a process group of its own and fed
// on its standard input). Unset or empty: the file LPT1.PRN (LPT2.PRN,
// LPT3.PRN) in the current directory.
//
// Jobs: a job begins (lpt_begin) before a printing operation and ends
// (lpt_end) when the operation returns to the menu; a target is opened at
// the job's first byte to it and closed at its end, so a pipe gets one job
// per operation. Bytes are queued and written in order; lpt_flush, which the
// printing loops call beside every keyboard poll, hands the targets what
// they take without waiting.
//
// Holding little ahead of the printer: like a printer's own buffer, the queue
// holds a few KiB (4 KiB) that the target has not taken, and a pipe or FIFO
// target's capacity is lowered to one page (4 KiB) where the system allows,
// so a stop is followed by a few lines at most and the end of a job is short.
// While a target takes every run it is offered, runs of up to 32 KiB (256 KiB
// for a file or a device) build up before a write (or go at a flush), which
// keeps fast targets fast.
//
// Never blocking the keyboard: targets are written without blocking. When a
// write leaves the queue over its bound, lpt_write waits for the target in
// 10 ms slices. The program installs an input hook (the kit's kbmhit): the
// wait asks it before every slice and returns the time-out status as soon as
// input is waiting. The bytes of that call, and of any further call that
// finds input waiting, are queued beyond the bound (a line or two until the
// print loop's next poll), so the poll sees Esc at once and the pause dialog
// opens; nothing is lost. With the hook, a target that takes nothing is
// waited for as long as the user lets it: pausing and stopping is the way
// out. Without a hook (a tool with no keyboard), a target that takes nothing
// for 30 s is given up.
//
// The end of a job waits while the targets take what is queued (and, for a
// pipe, until the command has read it all and ended). Meanwhile it calls
// the program's end-wait hook every slice, so the keyboard stays live there
// too. A target that takes nothing for 30 s, a command that does not end
// 30 s after its input did, is given up.
//
// Hurrying: lpt_hurry asks the current job to end soon (the user stopped the
// print or quits, or a tool got a signal). From then on, a target that takes
// nothing for half a second is given up, and a command gets only a short
// grace after its end of input. A job given up drops what its targets have
// not taken and reports how many bytes were not printed; its command gets
// SIGTERM, then SIGKILL, to its process group, and is reaped. Every command
// is reaped at the end of its job: nothing outlives the program.
//
// Failures are never silent: a target that cannot be opened or written, a
// command that ends before it took all the output or ends with a non-zero
// status, a job given up, is reported once per job and port through the
// failure handler that the program installs at start-up. The rest of that
// job's output to the port is dropped. SIGPIPE is ignored from the first job
// on.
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

// Queues n bytes for port 0 to 2 (LPT1 to LPT3) and returns a status byte:
// READY, TIMEOUT when the wait for the target ended for waiting input (the
// bytes are still queued), IO_ERROR when the port has failed in this job (or
// the port number is not 0 to 2; nothing is sent then). Nothing is sent for
// n = 0.
int lpt_write(int port, const void* bytes, size_t n);

// Output built in place, for a caller that gathers runs of bytes: room for
// n bytes at the end of the port's queue, which lpt_commit then takes as
// lpt_write would take the first k of them, without copying them again.
// Null when the port takes no bytes in place now (its job has not opened
// it, it failed, or its target is slow): lpt_write is the way then. Nothing
// else may be written to the port between the two calls.
char* lpt_reserve(int port, size_t n);
int lpt_commit(int port, size_t k);

// Starts a job (ending one still open).
void lpt_begin();
// Ends the job: drains and closes every open target, waits for pipe
// commands, reports what failed, and clears the failures for the next job.
void lpt_end();
// Writes what each open target takes now, without waiting.
void lpt_flush();
// Asks the current job to end soon (see above); safe in a signal handler.
void lpt_hurry();

// A failure of a port in a job: "LPT1: " + head + target + tail reads
// "LPT1: cannot open /dev/usb/lp0: Permission denied". The target is apart
// so that a short message can shorten it and keep the cause.
struct LptFailure {
    int port = 0;
    std::string head;    // before the target ("cannot open ", or "")
    std::string target;  // the port's target as configured
    std::string tail;    // after it (": Permission denied")
    std::string text() const;
};
using LptFailureHandler = std::function<void(const LptFailure& failure)>;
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
// Called every slice while the end of a job waits, so that the program
// keeps its keyboard (it may call lpt_hurry). Null: no hook.
using LptEndWait = void (*)();
void lpt_set_end_wait(LptEndWait hook);

// The bytes queued for a port that its target has not taken yet.
size_t lpt_queued(int port);

// Bounds of the queue and the waits, for the tests; the defaults are those
// described above.
struct LptLimits {
    size_t queue_bytes = 4 * 1024;  // held back from a target that refuses bytes
    int stall_ms = 30000;           // a target taking nothing this long is given up
    int hurry_ms = 500;             // the same once the job is asked to end soon
};
void lpt_set_limits(const LptLimits& limits);
