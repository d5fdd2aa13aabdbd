#include "platform/lpt.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/lpt_queue.h"
#include "platform/lpt_target.h"

namespace {

using Clock = std::chrono::steady_clock;

// While a target takes every run it is offered, bytes are handed to it in
// runs of this many, or at a flush: a fast target costs few system calls (and
// a pipe's command few wake-ups). Once it has refused bytes in a job, runs are
// the queue's bound, so no more than that is ever held back from it.
constexpr size_t FAST_RUN = 32 * 1024;
constexpr int WAIT_SLICE_MS = 10;

struct Port {
    LptTarget target;
    std::string text;  // the target as opened, for messages
    LptQueue queue;
    bool failed = false;  // reported in this operation; the rest is dropped
    bool slow = false;    // the target refused bytes in this job
    size_t dropped = 0;

    size_t pending() const { return queue.pending(); }
    bool open() const { return target.fd >= 0; }
};

Port ports[LPT_PORTS];
LptLimits limits;
LptFailureHandler failure_handler;
LptInputWaiting input_waiting = nullptr;

bool valid(int port) {
    return port >= 0 && port < LPT_PORTS;
}

std::string port_name(int port) {
    return "LPT" + std::to_string(port + 1);
}

// Made only when a failure is reported: the queueing path stays free of it.
std::string port_name(const Port& p) {
    return port_name(static_cast<int>(&p - ports));
}

void report(const std::string& message) {
    if (failure_handler)
        failure_handler(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

// Reports the port's failure once and stops its job; its bytes are dropped.
void fail(Port& p, const std::string& reason) {
    p.dropped += p.pending();
    p.queue.clear();
    if (p.open()) lpt_target_close(&p.target, 0);
    if (p.failed) return;
    p.failed = true;
    report(port_name(p) + ": " + reason);
}

std::string ended_early(Port& p) {
    lpt_target_collect_stderr(&p.target);
    std::string outcome = lpt_target_close(&p.target, 1000);
    std::string reason = p.text + ": the command ended before it took all the output";
    if (!outcome.empty()) reason += " (" + outcome.substr(outcome.find('(') + 1);
    return reason;
}

// Writes what the target takes now. False when the target failed.
bool drain(Port& p) {
    while (p.pending() > 0) {
        ssize_t n = write(p.target.fd, p.queue.front(), p.pending());
        if (n > 0) {
            if (static_cast<size_t>(n) < p.pending()) p.slow = true;
            p.queue.consume(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            p.slow = true;
            break;
        }
        if (n < 0 && errno == EPIPE && p.target.is_pipe()) {
            fail(p, ended_early(p));
        } else {
            fail(p, "cannot write " + p.text + ": " + std::strerror(n < 0 ? errno : EIO));
        }
        return false;
    }
    lpt_target_collect_stderr(&p.target);
    return true;
}

// Waits up to ms for the target to take bytes.
void wait_writable(const Port& p, int ms) {
    pollfd w{p.target.fd, POLLOUT, 0};
    poll(&w, 1, ms);
}

int idle_ms(Clock::time_point since) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

void fail_stalled(Port& p, size_t unprinted) {
    fail(p, p.text + ": the printer is not taking data, " + std::to_string(unprinted) +
                " bytes not printed");
}

bool open_job(Port& p, int port) {
    p.text = lpt_target(port);
    p.slow = false;
    if (lpt_target_open(&p.target, p.text)) return true;
    fail(p, "cannot " + std::string(p.text[0] == '|' ? "start " : "open ") + p.text + ": " +
                std::strerror(errno));
    return false;
}

// Bytes still in a pipe that its command has not read.
int unread_in_pipe(const Port& p) {
    int n = 0;
    if (ioctl(p.target.fd, FIONREAD, &n) != 0) return 0;
    return n;
}

// lpt_end's wait: until the queue (and, for a pipe, the pipe) is empty, the
// target fails, or it takes nothing for stall_ms. Keys are not looked at:
// the queue and a pipe hold only a few KiB, so the wait is short unless the
// target has stopped taking bytes.
void drain_to_end(Port& p) {
    auto last_progress = Clock::now();
    for (;;) {
        size_t before = p.pending() + (p.target.is_pipe() ? unread_in_pipe(p) : 0);
        if (!drain(p)) return;
        bool pipe_empty = !p.target.is_pipe() || unread_in_pipe(p) == 0;
        if (p.pending() == 0 && pipe_empty) return;
        // With nothing queued only the pipe's end is of interest: events 0
        // still reports POLLERR when the command has closed it.
        pollfd w{p.target.fd, static_cast<short>(p.pending() > 0 ? POLLOUT : 0), 0};
        poll(&w, 1, WAIT_SLICE_MS);
        if (p.target.is_pipe() && (w.revents & POLLERR)) {
            fail(p, ended_early(p));
            return;
        }
        size_t after = p.pending() + (p.target.is_pipe() ? unread_in_pipe(p) : 0);
        if (after < before) last_progress = Clock::now();
        if (idle_ms(last_progress) >= limits.stall_ms) {
            fail_stalled(p, after);
            return;
        }
    }
}

void end_job(Port& p) {
    if (p.open()) {
        drain_to_end(p);
        if (p.open()) {
            std::string outcome = lpt_target_close(&p.target, limits.stall_ms);
            if (!outcome.empty()) fail(p, p.text + ": " + outcome);
        }
    }
    p.queue.clear();
    p.failed = false;
    p.dropped = 0;
}

// Waits in slices until the queue is below its bound. With an input hook it
// returns TIMEOUT as soon as input is waiting, and a target that takes nothing
// is waited for as long as the user lets it be; without one, a target that
// takes nothing for stall_ms is given up and reported, counting the unsent
// bytes of the call that waits.
int wait_below_bound(Port& p, size_t unsent) {
    auto last_progress = Clock::now();
    while (p.pending() >= limits.queue_bytes) {
        if (input_waiting && input_waiting()) return LPT_STATUS_TIMEOUT;
        wait_writable(p, WAIT_SLICE_MS);
        const size_t before = p.pending();
        if (!drain(p)) return LPT_STATUS_IO_ERROR;
        if (p.pending() < before) {
            last_progress = Clock::now();
        } else if (!input_waiting && idle_ms(last_progress) >= limits.stall_ms) {
            fail_stalled(p, p.pending() + unsent);
            return LPT_STATUS_IO_ERROR;
        }
    }
    return LPT_STATUS_READY;
}

// How many bytes are queued before the target is offered them.
size_t run_bytes(const Port& p) {
    return p.slow ? limits.queue_bytes : std::max(limits.queue_bytes, FAST_RUN);
}

// Queues bytes for an open port in pieces, never past its run: each full run
// is offered to the target, and what the target leaves over the bound is
// waited for. When the wait ends for waiting input, the rest of the call is
// queued whole, so that the caller reaches its keyboard poll at once.
int queue_bytes(Port& p, const char* bytes, size_t n) {
    // Most calls (a line, a caption) stay below the run: queued, nothing else.
    if (n < run_bytes(p) - std::min(run_bytes(p), p.pending())) {
        p.queue.append(bytes, n);
        return LPT_STATUS_READY;
    }
    while (n > 0) {
        const size_t run = run_bytes(p);
        const size_t piece = std::min(n, run - std::min(run, p.pending()));
        p.queue.append(bytes, piece);
        bytes += piece;
        n -= piece;
        if (p.pending() < run) continue;
        if (!drain(p)) break;
        const int status = wait_below_bound(p, n);
        if (status == LPT_STATUS_IO_ERROR) break;
        if (status == LPT_STATUS_TIMEOUT) {
            p.queue.append(bytes, n);
            return status;
        }
    }
    if (p.failed) {
        p.dropped += n;
        return LPT_STATUS_IO_ERROR;
    }
    return LPT_STATUS_READY;
}

}  // namespace

namespace {

std::string own_targets[LPT_PORTS];

}  // namespace

void lpt_set_target(int port, const std::string& text) {
    if (valid(port)) own_targets[port] = text;
}

std::string lpt_target(int port) {
    if (!valid(port)) return "";
    if (!own_targets[port].empty()) return own_targets[port];
    std::string var = "VEXALO_" + port_name(port);
    const char* value = std::getenv(var.c_str());
    if (value && *value) return value;
    return port_name(port) + ".PRN";
}

int lpt_write(int port, const void* bytes, size_t n) {
    if (!valid(port)) return LPT_STATUS_IO_ERROR;
    Port& p = ports[port];
    if (p.failed) {
        p.dropped += n;
        return LPT_STATUS_IO_ERROR;
    }
    if (n == 0) return LPT_STATUS_READY;
    if (!p.open() && !open_job(p, port)) return LPT_STATUS_IO_ERROR;
    return queue_bytes(p, static_cast<const char*>(bytes), n);
}

int lpt_putc(int port, int byte) {
    const char c = static_cast<char>(byte & 0xFF);
    return lpt_write(port, &c, 1);
}

int lpt_init(int port) {
    return valid(port) ? LPT_STATUS_READY : LPT_STATUS_IO_ERROR;
}

void lpt_flush() {
    for (Port& p : ports)
        if (p.open()) drain(p);
}

void lpt_begin() {
    lpt_end();
}

void lpt_end() {
    for (Port& p : ports) end_job(p);
    lpt_reap_children();
}

void lpt_set_failure_handler(LptFailureHandler handler) {
    failure_handler = std::move(handler);
}

void lpt_set_limits(const LptLimits& new_limits) {
    limits = new_limits;
    if (limits.queue_bytes == 0) limits.queue_bytes = 1;
}

void lpt_set_input_waiting(LptInputWaiting hook) {
    input_waiting = hook;
}

size_t lpt_queued(int port) {
    return valid(port) ? ports[port].pending() : 0;
}
