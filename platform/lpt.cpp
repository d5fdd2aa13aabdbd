#include "platform/lpt.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/event_wait.h"
#include "platform/lpt_queue.h"
#include "platform/lpt_target.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs for a target that takes all it is offered: few system calls and few
// wake-ups of a command. One that refused bytes gets the queue's bound.
constexpr size_t FAST_RUN = 32 * 1024;
// Files and devices wake no command: larger runs, fewer writes.
constexpr size_t FILE_RUN = 256 * 1024;
constexpr int WAIT_SLICE_MS = 10;
// The slice of a wait for a command's exit (its pidfd wakes it sooner).
constexpr int EXIT_SLICE_MS = 50;
// End of input to SIGTERM, for a command given up.
constexpr int GIVE_UP_GRACE_MS = 200;
// Wait for the status of a command that stopped reading.
constexpr int ENDED_EARLY_WAIT_MS = 1000;

LptLimits limits;
const StopToken* job_stop = nullptr;  // the current job's, if it has one
bool end_hurried = false;             // the program ends: the job's end waits little

// The run was asked to stop, or the program ends.
bool hurried() {
    return end_hurried || (job_stop && job_stop->requested());
}

int idle_ms(Clock::time_point since) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// How long a target may take nothing before it is given up; a hurried job
// counts from when the wait first sees the hurry.
class Patience {
  public:
    explicit Patience(bool keyboard_decides) : keyboard_decides_(keyboard_decides) {}
    void progress() { since_ = Clock::now(); }
    // Another job holds the target: that is no stall, until the job is hurried.
    void held_elsewhere() {
        if (!hurried()) progress();
    }
    bool over() {
        if (hurried() && !hurry_seen_) {
            hurry_seen_ = true;
            since_ = Clock::now();
        }
        const int allowed = hurried()           ? limits.hurry_ms
                            : keyboard_decides_ ? INT_MAX
                                                : limits.stall_ms;
        return idle_ms(since_) >= allowed;
    }

  private:
    bool keyboard_decides_;
    bool hurry_seen_ = false;
    Clock::time_point since_ = Clock::now();
};

// A wait of the job's end ran its course, or gave way to waiting input or
// to a change of its wait for another job's lock.
enum class Step { done, gave_way };

struct Port {
    LptTarget target;
    std::string text;  // the target as opened, for messages
    LptQueue queue;
    bool failed = false;         // reported (or given up) in this job; the rest is dropped
    bool given_up = false;       // the target stopped taking data; reported at the job's end
    bool busy = false;           // given up while another job held the target
    bool held = false;           // waits for a lock another job holds
    bool held_unseen = false;    // held changed since lpt_held_elsewhere said
    bool slow = false;           // the target refused the bytes last offered
    bool fifo = false;           // a pipe, of a command or named
    size_t fast_run = FAST_RUN;  // the run while it takes every one
    size_t unprinted = 0;        // bytes of a job given up that the target did not take
    // The end of the job under way, kept while its caller looks at input.
    bool ending = false;
    bool finishing = false;  // the command has its end of input, since finish_since
    Patience end_patience{false};
    Clock::time_point finish_since;

    size_t pending() const { return queue.pending(); }
    bool open() const { return target.fd >= 0 || target.child > 0; }
    bool writable() const { return target.fd >= 0; }
};

Port ports[LPT_PORTS];
LptFailureHandler failure_handler;

bool valid(int port) {
    return port >= 0 && port < LPT_PORTS;
}

std::string port_name(int port) {
    return "LPT" + std::to_string(port + 1);
}

int index_of(const Port& p) {
    return static_cast<int>(&p - ports);
}

void report(const Port& p, const std::string& head, const std::string& tail) {
    LptFailure failure{index_of(p), head, p.text, tail};
    if (failure_handler)
        failure_handler(failure);
    else
        std::fprintf(stderr, "%s\n", failure.text().c_str());
}

// Waits until ms after since (less once hurried) for the command to end,
// stopping it then. input leaves it running, for the caller to come back.
Step await_command(Port& p, Clock::time_point since, int ms, InputWake wake, std::string* outcome) {
    while (!lpt_target_ended(&p.target, outcome)) {
        const int allowed = hurried() ? std::min(ms, GIVE_UP_GRACE_MS) : ms;
        const int left = allowed - idle_ms(since);
        if (left <= 0) {
            lpt_target_terminate(&p.target);
            *outcome = "the command did not end and was stopped";
            return Step::done;
        }
        pollfd exited{p.target.exit_fd, POLLIN, 0};
        const int slice = std::min(left, exited.fd >= 0 ? EXIT_SLICE_MS : WAIT_SLICE_MS);
        if (wait_for(&exited, exited.fd >= 0 ? 1 : 0, slice, wake) == Woken::input)
            return Step::gave_way;
    }
    lpt_target_release(&p.target);
    return Step::done;
}

// End of input, then up to ms to end; the keyboard plays no part.
std::string finish_command(Port& p, int ms) {
    lpt_target_close_input(&p.target);
    std::string outcome;
    await_command(p, Clock::now(), ms, InputWake::none, &outcome);
    return outcome;
}

// Stops the port's job: its bytes are dropped and its command is ended.
void stop_job(Port& p) {
    p.queue.clear();
    if (p.open()) finish_command(p, 0);
    p.failed = true;
}

// Reports the port's failure once and stops its job.
void fail(Port& p, const std::string& head, const std::string& tail) {
    const bool reported = p.failed;
    stop_job(p);
    if (!reported) report(p, head, tail);
}

void fail_ended_early(Port& p) {
    if (p.failed) return;
    p.failed = true;
    p.queue.clear();
    const std::string outcome = finish_command(p, ENDED_EARLY_WAIT_MS);
    std::string tail = ": the command ended early";
    const size_t status = outcome.find('(');
    if (status != std::string::npos) tail += " " + outcome.substr(status);
    report(p, "", tail);
}

// Bytes in the pipe that its reader has not read yet.
size_t unread_in_fifo(const Port& p) {
    int n = 0;
    if (!p.fifo || p.target.fd < 0 || ioctl(p.target.fd, FIONREAD, &n) != 0) return 0;
    return static_cast<size_t>(n);
}

// Unread bytes lost when the command is ended (a named pipe keeps them).
size_t unread_in_pipe(const Port& p) {
    return p.target.is_pipe() ? unread_in_fifo(p) : 0;
}

// Gives the job up, counting what was not taken for the end's report.
void give_up(Port& p, size_t unsent) {
    p.unprinted += p.pending() + unread_in_pipe(p) + unsent;
    p.given_up = true;
    p.busy = !p.target.locked;
    p.queue.clear();
    if (p.open()) finish_command(p, GIVE_UP_GRACE_MS);
    p.failed = true;
}

// A pipe whose reader caught up was only behind for a moment: whole runs
// again. A slow one stays full, and slow.
void note_catching_up(Port& p) {
    if (p.slow && p.fifo && unread_in_fifo(p) == 0) p.slow = false;
}

// A change for the program's screen to show: its waits give way until it
// has asked (a tool without a keyboard shows none).
void note_held(Port& p, bool held) {
    if (held == p.held) return;
    p.held = held;
    p.held_unseen = wait_has_input();
}

bool drain(Port& p) {
    const bool held = p.pending() > 0 && !lpt_target_ready(&p.target);
    note_held(p, !p.target.locked);
    if (held) return true;  // another job holds the target
    note_catching_up(p);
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
            fail_ended_early(p);
        } else {
            fail(p, "cannot write ", std::string(": ") + std::strerror(n < 0 ? errno : EIO));
        }
        return false;
    }
    lpt_target_collect_stderr(&p.target);
    return true;
}

bool open_job(Port& p, int port) {
    p.text = lpt_target(port);
    p.slow = false;
    std::string reason;
    if (lpt_target_open(&p.target, p.text, &reason)) {
        struct stat st {};
        const bool known = fstat(p.target.fd, &st) == 0;
        const bool file =
            !p.target.is_pipe() && known && (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode));
        p.fifo = p.target.is_pipe() || (known && S_ISFIFO(st.st_mode));
        p.fast_run = file ? FILE_RUN : FAST_RUN;
        return true;
    }
    fail(p, p.text[0] == '|' ? "cannot start " : "cannot open ", ": " + reason);
    return false;
}

// Waits until the queue and a pipe are empty, the target fails or its
// patience runs out; input or a change of the lock's wait leaves it to go
// on later.
Step drain_to_end(Port& p, InputWake wake) {
    while (p.writable()) {
        const size_t before = p.pending() + unread_in_pipe(p);
        const bool was_held = p.held;
        if (!drain(p)) break;
        if (p.pending() == 0 && unread_in_pipe(p) == 0) break;
        // With nothing queued only the pipe's end is of interest: events 0
        // still reports POLLERR when the command has closed it.
        pollfd w{p.target.fd, static_cast<short>(p.pending() > 0 ? POLLOUT : 0), 0};
        // A lock is waited for in slices.
        const Woken woke = wait_for(&w, p.target.locked ? 1 : 0, WAIT_SLICE_MS, wake);
        if (p.target.is_pipe() && (w.revents & POLLERR)) {
            fail_ended_early(p);
            break;
        }
        const size_t after = p.pending() + unread_in_pipe(p);
        if (after < before) p.end_patience.progress();
        if (!p.target.locked) p.end_patience.held_elsewhere();
        if (p.end_patience.over()) {
            give_up(p, 0);
            break;
        }
        const bool news = wake != InputWake::none && p.held != was_held;
        if (woke == Woken::input || news) return Step::gave_way;
    }
    return Step::done;
}

// Drains, ends the command, reports; gave_way leaves it to go on later.
Step end_job(Port& p, InputWake wake) {
    if (!p.ending) {
        p.ending = true;
        p.finishing = false;
        p.end_patience = Patience(false);
    }
    if (p.writable() && drain_to_end(p, wake) == Step::gave_way) return Step::gave_way;
    if (p.open()) {
        if (!p.finishing) {
            lpt_target_close_input(&p.target);
            p.finishing = true;
            p.finish_since = Clock::now();
        }
        std::string outcome;
        if (await_command(p, p.finish_since, limits.stall_ms, wake, &outcome) == Step::gave_way)
            return Step::gave_way;
        if (!outcome.empty() && !p.failed) report(p, "", ": " + outcome);
    }
    note_held(p, false);
    if (p.given_up)
        report(p, "",
               std::string(p.busy ? ": busy with another job, "
                                  : ": the printer is not taking data, ") +
                   std::to_string(p.unprinted) + " bytes not printed");
    p.queue.clear();
    p.failed = p.given_up = p.busy = p.ending = p.held_unseen = false;
    p.unprinted = 0;
    return Step::done;
}

// Every port's job's end, in port order.
Step end_jobs(InputWake wake) {
    for (Port& p : ports)
        if (end_job(p, wake) == Step::gave_way) return Step::gave_way;
    job_stop = nullptr;
    return Step::done;
}

// Waits until the queue is below its bound. With input registered, TIMEOUT
// as soon as a key waits or the lock's wait has news for the screen, and no
// stall limit (the user decides); without, a stall of stall_ms gives the
// job up, counting the unsent bytes too.
int wait_below_bound(Port& p, size_t unsent) {
    Patience patience(wait_has_input());
    while (p.pending() >= limits.queue_bytes) {
        if (p.held_unseen) return LPT_STATUS_TIMEOUT;
        pollfd w{p.target.fd, POLLOUT, 0};
        // A lock is waited for in slices.
        if (wait_for(&w, p.target.locked ? 1 : 0, WAIT_SLICE_MS) == Woken::input)
            return LPT_STATUS_TIMEOUT;
        const size_t before = p.pending();
        if (!drain(p)) return LPT_STATUS_IO_ERROR;
        if (!p.target.locked) patience.held_elsewhere();
        if (p.pending() < before) {
            patience.progress();
        } else if (patience.over()) {
            give_up(p, unsent);
            return LPT_STATUS_IO_ERROR;
        }
    }
    return LPT_STATUS_READY;
}

// How many bytes are queued before the target is offered them.
size_t run_bytes(const Port& p) {
    return p.slow ? limits.queue_bytes : std::max(limits.queue_bytes, p.fast_run);
}

// unsent: bytes of the call not queued yet, counted if the job is given up.
int offer_run(Port& p, size_t unsent) {
    if (!drain(p)) return LPT_STATUS_IO_ERROR;
    return wait_below_bound(p, unsent);
}

// Queues in pieces of at most a run, offering each full run. When a wait
// gives way to input the rest is queued whole, so the poll comes at once.
int queue_bytes(Port& p, const char* bytes, size_t n) {
    note_catching_up(p);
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
        const int status = offer_run(p, n);
        if (status == LPT_STATUS_IO_ERROR) return status;  // n counted if given up
        if (status == LPT_STATUS_TIMEOUT) {
            p.queue.append(bytes, n);
            return status;
        }
    }
    if (p.failed) return LPT_STATUS_IO_ERROR;
    return LPT_STATUS_READY;
}

}  // namespace

namespace {

std::string own_targets[LPT_PORTS];

}  // namespace

void lpt_set_target(int port, const std::string& text) {
    if (valid(port)) own_targets[port] = text;
}

std::string LptFailure::text() const {
    return port_name(port) + ": " + head + target + tail;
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
        if (p.given_up) p.unprinted += n;
        return LPT_STATUS_IO_ERROR;
    }
    if (n == 0) return LPT_STATUS_READY;
    if (!p.writable() && !open_job(p, port)) return LPT_STATUS_IO_ERROR;
    return queue_bytes(p, static_cast<const char*>(bytes), n);
}

char* lpt_reserve(int port, size_t n) {
    if (!valid(port)) return nullptr;
    Port& p = ports[port];
    if (p.failed || !p.writable() || p.slow) return nullptr;
    return p.queue.reserve(n);
}

int lpt_commit(int port, size_t k) {
    if (!valid(port)) return LPT_STATUS_IO_ERROR;
    Port& p = ports[port];
    if (p.failed || !p.queue.commit(k)) {
        p.queue.commit(0);
        if (p.given_up) p.unprinted += k;
        return LPT_STATUS_IO_ERROR;
    }
    if (p.pending() < run_bytes(p)) return LPT_STATUS_READY;
    const int status = offer_run(p, 0);
    if (status != LPT_STATUS_READY) return status;
    return p.failed ? LPT_STATUS_IO_ERROR : LPT_STATUS_READY;
}

void lpt_flush() {
    for (Port& p : ports)
        if (p.writable()) drain(p);
}

void lpt_begin(const StopToken* stop) {
    lpt_end();
    job_stop = stop;
}

void lpt_end() {
    end_jobs(InputWake::none);
}

bool lpt_end_until_input() {
    return end_jobs(wait_has_input() ? InputWake::arriving : InputWake::none) == Step::done;
}

void lpt_end_hurried() {
    end_hurried = true;
    lpt_end();
    end_hurried = false;
}

const char* lpt_port_name(int port) {
    static const char* const names[LPT_PORTS] = {"LPT1", "LPT2", "LPT3"};
    return valid(port) ? names[port] : nullptr;
}

void lpt_set_failure_handler(LptFailureHandler handler) {
    failure_handler = std::move(handler);
}

void lpt_set_limits(const LptLimits& new_limits) {
    limits = new_limits;
    if (limits.queue_bytes == 0) limits.queue_bytes = 1;
}

bool lpt_held_elsewhere(int port) {
    if (!valid(port)) return false;
    ports[port].held_unseen = false;
    return ports[port].held;
}

size_t lpt_queued(int port) {
    return valid(port) ? ports[port].pending() : 0;
}
