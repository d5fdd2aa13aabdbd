// The printer ports LPT1 to LPT3: targets (file, device or |command), their
// queues and jobs. Design: doc/printer-ports.md.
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

// Queues n bytes for port 0..2. READY; TIMEOUT when the wait gave way to
// waiting input or lpt_held_elsewhere's news (the bytes are queued all the
// same); IO_ERROR when the port
// failed in this job or does not exist.
int lpt_write(int port, const void* bytes, size_t n);

// Room for n bytes at the queue's tail, saving a copy; lpt_commit(k) then
// acts as lpt_write of the first k. Null when the port is not open, failed
// or slow: use lpt_write. Nothing else is written between the two.
char* lpt_reserve(int port, size_t n);
int lpt_commit(int port, size_t k);

// Starts a job, ending one still open. Once stop is requested the job is
// hurried: a stalled target is given up after hurry_ms.
void lpt_begin(const StopToken* stop = nullptr);
// Ends the job: drains and closes the targets, waits for commands, reports
// failures and clears them for the next job. The keyboard plays no part.
void lpt_end();
// lpt_end as a hurried job, for the program's exit.
void lpt_end_hurried();
// lpt_end that gives way to the program's input (event_wait.h) and to a
// change of lpt_held_elsewhere: false with the job still ending, for the
// caller to look (it may request the stop token) and call again; true once
// ended. Keys left waiting end a
// wait only at its slice's end, so the caller's loop does not spin.
bool lpt_end_until_input();
// Writes what each open target takes now, without waiting.
void lpt_flush();

// SIGKILL to every command's process group; safe in a signal handler.
void lpt_kill_commands();

// "LPT1", "LPT2" or "LPT3"; null for any other port number.
const char* lpt_port_name(int port);

// A job for the lifetime of a scope.
class LptJob {
  public:
    explicit LptJob(const StopToken* stop = nullptr) { lpt_begin(stop); }
    ~LptJob() { lpt_end(); }
    LptJob(const LptJob&) = delete;
    LptJob& operator=(const LptJob&) = delete;
};

// "LPT1: " + head + target + tail, e.g. "LPT1: cannot open /dev/usb/lp0:
// Permission denied"; the target is apart so a short box can elide it.
struct LptFailure {
    int port = 0;
    std::string head;    // before the target ("cannot open ", or "")
    std::string target;  // the port's target as configured
    std::string tail;    // after it (": Permission denied")
    std::string text() const;
};
using LptFailureHandler = std::function<void(const LptFailure& failure)>;
// Null: failures go to standard error.
void lpt_set_failure_handler(LptFailureHandler handler);

// Files, devices and named pipes are locked for the whole job so jobs never
// interleave. A target another job holds is waited for (a tool without a
// keyboard waits until it is free or the job is hurried); with wait false
// the job fails at once as "busy".
void lpt_set_wait_when_busy(bool wait);

// Whether the port's job waits for a target another job holds, for a screen
// to say why nothing prints. With input registered a change of it makes
// the port's waits give way (a write's TIMEOUT, lpt_end_until_input's
// false) until this is asked.
bool lpt_held_elsewhere(int port);

// Overrides $VEXALO_LPTn from the next job on (a tool's --output); "" undoes.
void lpt_set_target(int port, const std::string& text);

// The port's target as the next job would use it; "" for a bad port.
std::string lpt_target(int port);

// Bytes queued that the target has not taken.
size_t lpt_queued(int port);

// Bounds of the queue and the waits; tests shorten them.
struct LptLimits {
    size_t queue_bytes = 4 * 1024;  // held back from a target that refuses bytes
    int stall_ms = 30000;           // a target taking nothing this long is given up
    int hurry_ms = 500;             // the same once the job is asked to end soon
};
void lpt_set_limits(const LptLimits& limits);
