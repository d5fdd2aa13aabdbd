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

// Bytes are handed to the target in runs of at least this many, or at a flush:
// large enough that a fast target costs few system calls (and a pipe's
// command few wake-ups), half the queue's default bound.
constexpr size_t WRITE_CHUNK = 32 * 1024;
constexpr int WAIT_SLICE_MS = 10;

struct Port {
    LptTarget target;
    std::string text;  // the target as opened, for messages
    LptQueue queue;
    bool failed = false;  // reported in this operation; the rest is dropped
    size_t dropped = 0;

    size_t pending() const { return queue.pending(); }
    bool open() const { return target.fd >= 0; }
};

Port ports[LPT_PORTS];
LptLimits limits;
LptFailureHandler failure_handler;
int wait_budget_ms = LptLimits{}.put_wait_ms;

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
            p.queue.consume(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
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

bool open_job(Port& p, int port) {
    p.text = lpt_target(port);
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
// target fails, or it takes nothing for end_stall_ms.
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
        auto idle =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_progress);
        if (idle.count() >= limits.end_stall_ms) {
            fail(p, p.text + ": the printer is not taking data, " + std::to_string(after) +
                        " bytes not printed");
            return;
        }
    }
}

void end_job(Port& p) {
    if (p.open()) {
        drain_to_end(p);
        if (p.open()) {
            std::string outcome = lpt_target_close(&p.target, limits.end_stall_ms);
            if (!outcome.empty()) fail(p, p.text + ": " + outcome);
        }
    }
    p.queue.clear();
    p.failed = false;
    p.dropped = 0;
}

// Waits for a target whose queue is over its bound, in slices, within what is
// left of the wait allowed between two flushes.
int wait_below_bound(Port& p) {
    while (p.pending() >= limits.queue_bytes && wait_budget_ms > 0) {
        auto start = Clock::now();
        wait_writable(p, std::min(WAIT_SLICE_MS, wait_budget_ms));
        auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        wait_budget_ms -= std::max(1, static_cast<int>(spent.count()));
        if (!drain(p)) return LPT_STATUS_IO_ERROR;
    }
    return p.pending() >= limits.queue_bytes ? LPT_STATUS_TIMEOUT : LPT_STATUS_READY;
}

}  // namespace

std::string lpt_target(int port) {
    if (!valid(port)) return "";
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
    p.queue.append(static_cast<const char*>(bytes), n);
    if (p.pending() < WRITE_CHUNK && p.pending() < limits.queue_bytes) return LPT_STATUS_READY;
    if (!drain(p)) return LPT_STATUS_IO_ERROR;
    return wait_below_bound(p);
}

int lpt_putc(int port, int byte) {
    const char c = static_cast<char>(byte & 0xFF);
    return lpt_write(port, &c, 1);
}

int lpt_init(int port) {
    return valid(port) ? LPT_STATUS_READY : LPT_STATUS_IO_ERROR;
}

void lpt_flush() {
    wait_budget_ms = limits.put_wait_ms;
    for (Port& p : ports)
        if (p.open()) drain(p);
}

void lpt_begin() {
    lpt_end();
    wait_budget_ms = limits.put_wait_ms;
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
    wait_budget_ms = limits.put_wait_ms;
}
