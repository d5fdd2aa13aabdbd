// The printer ports LPT1 to LPT3: each port's target (a file, a device or a
// |command), its queue, and the jobs printed on it. How much is held ahead
// of a printer, how the keyboard stays live while a port waits, and when a
// target is given up: doc/printer-ports.md.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/stop_token.h"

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

// Starts a job (ending one still open). While stop is requested, the job is
// to end soon: a target that then takes nothing for half a second is given
// up, and a command gets only a short grace at the end.
void lpt_begin(const StopToken* stop = nullptr);
// Ends the job: drains and closes every open target, waits for pipe
// commands, reports what failed, and clears the failures for the next job.
void lpt_end();
// The same with the patience of a job asked to stop: the program ends.
void lpt_end_hurried();
// The same, giving the program's input (event_wait.h) its turn: false when
// input is waiting while the job still ends. The caller looks at it (it may
// request the job's stop token, which hurries the end) and calls again; true
// once the job has ended. Keys already waiting end a wait only at its end,
// so a caller that leaves them waiting does not spin.
bool lpt_end_until_input();
// Writes what each open target takes now, without waiting.
void lpt_flush();

// Kills the process group of every command a port started, at once; safe
// in a signal handler. The program calls it on its way out.
void lpt_kill_commands();

// "LPT1", "LPT2" or "LPT3"; null for any other port number.
const char* lpt_port_name(int port);

// One printing operation's job on the ports, from construction to its end.
class LptJob {
  public:
    explicit LptJob(const StopToken* stop = nullptr) { lpt_begin(stop); }
    ~LptJob() { lpt_end(); }
    LptJob(const LptJob&) = delete;
    LptJob& operator=(const LptJob&) = delete;
};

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

// A file, device or named pipe target is locked for the whole job, so that
// jobs never interleave on it. One that another job holds is waited for as a
// printer that takes nothing is, except that a tool without a keyboard waits
// until it is free (or the job is hurried); with wait false, the job fails at
// once instead, reported as "busy".
void lpt_set_wait_when_busy(bool wait);

// Told when a port's job starts waiting for a target another job holds
// (waiting true) and when that wait ends (false), so that a screen can say
// why nothing prints. Null: no notice.
using LptBusyNotice = void (*)(int port, bool waiting);
void lpt_set_busy_notice(LptBusyNotice notice);

// Gives the port a target of the program's own (a tool's --output), used
// from the next job on instead of $VEXALO_LPTn; "" gives the port back to the
// environment.
void lpt_set_target(int port, const std::string& text);

// The target text of a port as it would be used now ("|lpr", "/dev/usb/lp0",
// "LPT1.PRN"); "" for a bad port number.
std::string lpt_target(int port);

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
