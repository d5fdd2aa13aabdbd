#include "platform/lpt_target.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

std::vector<pid_t> stragglers;

constexpr size_t STDERR_KEEP = 200;

bool set_nonblocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// A pipe's capacity is held ahead of the printer too: it is lowered to one
// page, where the system lets it be (not below what the pipe holds now).
constexpr int PIPE_CAPACITY = 4096;

void limit_pipe_capacity(int fd) {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) fcntl(fd, F_SETPIPE_SZ, PIPE_CAPACITY);
}

bool open_path(LptTarget* t, const std::string& path) {
    struct stat st;
    int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (stat(path.c_str(), &st) != 0) {
        // A device that is not there is not created as a plain file in /dev.
        if (errno != ENOENT || path.rfind("/dev/", 0) == 0) return false;
        flags |= O_CREAT;
    }
    t->fd = open(path.c_str(), flags, 0666);
    if (t->fd < 0) return false;
    limit_pipe_capacity(t->fd);
    return true;
}

[[noreturn]] void exec_command(const std::string& command, int in_fd, int err_fd) {
    dup2(in_fd, STDIN_FILENO);
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) dup2(null_fd, STDOUT_FILENO);
    dup2(err_fd, STDERR_FILENO);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGXFSZ}) signal(sig, SIG_DFL);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

bool open_pipe(LptTarget* t, const std::string& command) {
    int in[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(err, O_CLOEXEC) != 0) {
        int saved = errno;
        close(in[0]);
        close(in[1]);
        errno = saved;
        return false;
    }
    pid_t pid = fork();
    if (pid == 0) exec_command(command, in[0], err[1]);
    int saved = errno;
    close(in[0]);
    close(err[1]);
    if (pid < 0) {
        close(in[1]);
        close(err[0]);
        errno = saved;
        return false;
    }
    set_nonblocking(in[1]);
    set_nonblocking(err[0]);
    limit_pipe_capacity(in[1]);
    t->fd = in[1];
    t->stderr_fd = err[0];
    t->child = pid;
    return true;
}

std::string describe_status(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
    return "ended abnormally";
}

// The first line of the command's standard error, with anything that is not
// plain printable text replaced.
std::string first_line(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return line;
}

}  // namespace

bool lpt_target_open(LptTarget* t, const std::string& text) {
    static bool sigpipe_ignored = false;
    if (!sigpipe_ignored) {
        signal(SIGPIPE, SIG_IGN);
        sigpipe_ignored = true;
    }
    *t = LptTarget{};
    t->text = text;
    if (!text.empty() && text[0] == '|') return open_pipe(t, text.substr(1));
    return open_path(t, text);
}

void lpt_target_collect_stderr(LptTarget* t) {
    if (t->stderr_fd < 0) return;
    char buf[512];
    for (;;) {
        ssize_t n = read(t->stderr_fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        size_t room = STDERR_KEEP - std::min(STDERR_KEEP, t->stderr_text.size());
        t->stderr_text.append(buf, std::min(room, static_cast<size_t>(n)));
    }
}

std::string lpt_target_close(LptTarget* t, int wait_ms) {
    if (t->fd >= 0) close(t->fd);
    t->fd = -1;
    std::string outcome;
    if (t->child > 0) {
        using clock = std::chrono::steady_clock;
        auto deadline = clock::now() + std::chrono::milliseconds(wait_ms);
        int status = 0;
        pid_t done = 0;
        for (;;) {
            lpt_target_collect_stderr(t);
            done = waitpid(t->child, &status, WNOHANG);
            if (done != 0 || clock::now() >= deadline) break;
            pollfd p{t->stderr_fd, POLLIN, 0};
            poll(&p, t->stderr_fd >= 0 ? 1 : 0, 20);
        }
        lpt_target_collect_stderr(t);
        if (done == 0) {
            stragglers.push_back(t->child);
        } else if (done > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            outcome = "the command failed (" + describe_status(status) + ")";
            std::string line = first_line(t->stderr_text);
            if (!line.empty()) outcome += ": " + line;
        }
    }
    if (t->stderr_fd >= 0) close(t->stderr_fd);
    *t = LptTarget{};
    return outcome;
}

void lpt_reap_children() {
    std::erase_if(stragglers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
