/*
 * Opens a printer target, either a path or a shell command fed through a pipe, and sees it through
 * to its end. Both kinds give the caller a non-blocking descriptor in fd; a command adds its pid,
 * a pipe for its standard error and a descriptor that signals its exit. A path may come back open
 * but not yet locked, and lpt_target_ready then retries the lock. A command ends by closing its
 * input, asking lpt_target_ended until it says true, then releasing; lpt_target_terminate uses
 * signals instead.
 */
#include "platform/lpt_target.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <initializer_list>

#include "platform/lpt.h"

namespace {

constexpr size_t STDERR_KEEP = 200;

// A fixed table, so a signal handler can walk it.
constexpr int MAX_COMMANDS = 8;
// Zero marks a free slot. A command's pid is also its group id, since setpgid makes it the leader.
volatile sig_atomic_t command_groups[MAX_COMMANDS];

void note_command(pid_t pid) {
    for (volatile sig_atomic_t& slot : command_groups)
        if (slot == 0) {
            slot = pid;
            return;
        }
}

// A slot must not outlive its command: a reaped pid can be reused, and lpt_kill_commands would
// then hit strangers.
void forget_command(pid_t pid) {
    for (volatile sig_atomic_t& slot : command_groups)
        if (slot == pid) slot = 0;
}

bool set_nonblocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool wait_when_busy = true;

// Only another job's lock holds a target back: one that cannot be locked is
// written unlocked. Memory devices (/dev/null) are shared and never locked.
bool try_lock(LptTarget* t) {
    struct stat st;
    if (fstat(t->fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) == 1) {
        t->locked = true;
        return true;
    }
    // No unlock call exists here: closing fd is what gives the lock up.
    int result;
    do result = flock(t->fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    t->locked = result == 0 || errno != EWOULDBLOCK;
    return t->locked;
}

bool open_path(LptTarget* t, const std::string& path, std::string* reason) {
    struct stat st;
    // O_APPEND adds to what a file already holds, O_NONBLOCK keeps a FIFO without a reader from
    // hanging the open, and O_NOCTTY keeps a terminal from becoming the controlling one.
    int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const bool exists = stat(path.c_str(), &st) == 0;
    // A device that is not there is not created as a plain file in /dev.
    if (!exists && (errno != ENOENT || path.rfind("/dev/", 0) == 0)) {
        *reason = strerror(errno);
        return false;
    }
    if (!exists) flags |= O_CREAT;
    t->fd = open(path.c_str(), flags, 0666);
    if (t->fd < 0) {
        // A non-blocking open of a FIFO fails so when it has no reader.
        const bool unread_fifo = errno == ENXIO && exists && S_ISFIFO(st.st_mode);
        *reason = unread_fifo ? "nothing reads this named pipe" : strerror(errno);
        return false;
    }
    // When waiting is allowed, a held target still counts as opened, with locked left false.
    if (!try_lock(t) && !wait_when_busy) {
        close(t->fd);
        t->fd = -1;
        *reason = "busy: another job is printing to it";
        return false;
    }
    return true;
}

[[noreturn]] void exec_command(const std::string& command, int in_fd, int err_fd) {
    // Its own group, so it can be ended with all it starts.
    setpgid(0, 0);
    // The copies dup2 makes lack close-on-exec, so they survive execl while the original pipe ends
    // close.
    dup2(in_fd, STDIN_FILENO);
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) dup2(null_fd, STDOUT_FILENO);
    if (null_fd > STDERR_FILENO) close(null_fd);
    dup2(err_fd, STDERR_FILENO);
    // Ignored signals and the blocked mask pass through exec, and lpt_target_open ignores SIGPIPE,
    // so both are reset for the command.
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP, SIGXFSZ})
        signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // _exit skips the exit handlers and stdio buffers copied from the parent.
    _exit(127);
}

bool open_pipe(LptTarget* t, const std::string& command, std::string* reason) {
    int in[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0) {
        *reason = strerror(errno);
        return false;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        *reason = strerror(errno);
        close(in[0]);
        close(in[1]);
        return false;
    }
    pid_t pid = fork();
    if (pid == 0) exec_command(command, in[0], err[1]);
    const int saved = errno;
    // The parent must drop the child's ends: holding err[1] would keep standard error from
    // reaching end of file, and holding in[0] would hide from writes that the command is gone.
    close(in[0]);
    close(err[1]);
    if (pid < 0) {
        close(in[1]);
        close(err[0]);
        *reason = strerror(saved);
        return false;
    }
    setpgid(pid, pid);  // as the child does, whichever runs first
    note_command(pid);
    // Only the parent's ends change; the command's own standard input still blocks as programs
    // expect.
    set_nonblocking(in[1]);
    set_nonblocking(err[0]);
    t->fd = in[1];
    t->stderr_fd = err[0];
    t->child = pid;
    // Close-on-exec by nature; without it (an old kernel) the end is polled.
    t->exit_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    return true;
}

// "SIGKILL" for 9, the name a user looks up.
std::string signal_name(int sig) {
    const char* abbrev = sigabbrev_np(sig);
    return abbrev ? std::string("SIG") + abbrev : "signal " + std::to_string(sig);
}

std::string describe_status(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by " + signal_name(WTERMSIG(status));
    return "ended abnormally";
}

// The first line of the command's standard error, made printable.
std::string first_line(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return line;
}

// Reaps the command when it has ended, waiting up to ms for it.
bool reaped_within(pid_t pid, int ms, int* status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const pid_t done = waitpid(pid, status, WNOHANG);
        // ECHILD means there is no such child left to wait for; status is then not filled in.
        if (done == pid || (done < 0 && errno == ECHILD)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        poll(nullptr, 0, 10);
    }
}

}  // namespace

// The old contents of t are overwritten without closing anything, so an open target has to be
// released first.
bool lpt_target_open(LptTarget* t, const std::string& text, std::string* reason) {
    static bool sigpipe_ignored = false;
    if (!sigpipe_ignored) {
        // Writing to a command or FIFO whose reader has gone then fails with EPIPE instead of
        // killing the program.
        signal(SIGPIPE, SIG_IGN);
        sigpipe_ignored = true;
    }
    *t = LptTarget{};
    t->text = text;
    if (!text.empty() && text[0] == '|') return open_pipe(t, text.substr(1), reason);
    return open_path(t, text, reason);
}

// For a command, locked keeps its default of true, so this answers at once.
bool lpt_target_ready(LptTarget* t) {
    return t->locked || try_lock(t);
}

void lpt_set_wait_when_busy(bool wait) {
    wait_when_busy = wait;
}

void lpt_target_collect_stderr(LptTarget* t) {
    if (t->stderr_fd < 0) return;
    char buf[512];
    for (;;) {
        ssize_t n = read(t->stderr_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        // With 150 bytes kept and 100 read, room is 50 and the rest is dropped. Reading goes on
        // even at room 0, so a talkative command does not block on a full pipe.
        size_t room = STDERR_KEEP - std::min(STDERR_KEEP, t->stderr_text.size());
        t->stderr_text.append(buf, std::min(room, static_cast<size_t>(n)));
    }
}

void lpt_target_close_input(LptTarget* t) {
    if (t->fd >= 0) close(t->fd);
    t->fd = -1;
}

bool lpt_target_ended(LptTarget* t, std::string* outcome) {
    outcome->clear();
    if (t->child <= 0) return true;
    lpt_target_collect_stderr(t);
    int status = 0;
    const pid_t done = waitpid(t->child, &status, WNOHANG);
    if (done == 0) return false;
    forget_command(t->child);
    t->child = -1;
    if (done > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        // Picks up what the command wrote between the first collection and its exit.
        lpt_target_collect_stderr(t);
        *outcome = "the command failed (" + describe_status(status) + ")";
        const std::string line = first_line(t->stderr_text);
        if (!line.empty()) *outcome += ": " + line;
    }
    return true;
}

void lpt_target_terminate(LptTarget* t) {
    lpt_target_close_input(t);
    if (t->child > 0) {
        int status = 0;
        // The negative pid addresses the whole group, so children of the shell get the signal too.
        kill(-t->child, SIGTERM);
        if (!reaped_within(t->child, 500, &status)) {
            kill(-t->child, SIGKILL);
            reaped_within(t->child, 2000, &status);
        }
        // What the command started may still be in its group.
        kill(-t->child, SIGKILL);
        forget_command(t->child);
    }
    lpt_target_release(t);
}

// Does not reap, so child must have been dealt with before. A second call does nothing, as the
// reset leaves each descriptor at -1.
void lpt_target_release(LptTarget* t) {
    lpt_target_close_input(t);
    if (t->stderr_fd >= 0) close(t->stderr_fd);
    if (t->exit_fd >= 0) close(t->exit_fd);
    *t = LptTarget{};
}

void lpt_kill_commands() {
    // Free slots must be skipped, because kill with pid 0 would signal the program's own group.
    for (volatile sig_atomic_t& slot : command_groups)
        if (slot > 0) kill(-static_cast<pid_t>(slot), SIGKILL);
}
