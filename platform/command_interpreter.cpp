/*
 * Runs an interpreter as a child process and turns the outcome of starting it into one result
 * number. The program is checked before the terminal is suspended, so the usual failures leave the
 * screen alone. What only the exec can discover comes back from the child as an errno, and the
 * terminal is resumed once the child has been waited for, whether or not the exec worked.
 */
#include "platform/command_interpreter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

int result_of_errno(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return COMSPEC_NOT_FOUND;
        case ENOEXEC:
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY:
            return COMSPEC_BAD_FORMAT;
        default:
            return COMSPEC_NO_MEMORY;
    }
}

// What can be told without starting anything.
int check_program(const char* path) {
    struct stat st;
    if (stat(path, &st) != 0) return result_of_errno(errno);
    // Directories usually carry the execute bit as well, hence the test for a regular file.
    // Passing is not final: the exec can still fail, for instance with ENOEXEC.
    if (!S_ISREG(st.st_mode) || access(path, X_OK) != 0) return COMSPEC_BAD_FORMAT;
    return COMSPEC_STARTED;
}

// Ignores SIGINT and SIGQUIT for its lifetime, then puts them back.
class IgnoreInterrupts {
  public:
    IgnoreInterrupts() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &old_int_);
        sigaction(SIGQUIT, &ignore, &old_quit_);
    }
    ~IgnoreInterrupts() {
        sigaction(SIGINT, &old_int_, nullptr);
        sigaction(SIGQUIT, &old_quit_, nullptr);
    }

  private:
    struct sigaction old_int_ {};
    struct sigaction old_quit_ {};
};

// Runs in the child only. Ignored signals and the blocked mask survive an exec, so without these
// resets the interpreter would inherit the parent's ignored SIGINT and SIGQUIT.
[[noreturn]] void exec_interpreter(const char* path, int report_fd) {
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ})
        signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char* const argv[] = {const_cast<char*>(path), nullptr};
    execv(path, argv);
    int err = errno;
    ssize_t ignored = write(report_fd, &err, sizeof err);
    (void)ignored;
    // Unlike exit, this does not flush the stdio buffers copied by the fork, so pending output of
    // the parent is not written twice.
    _exit(127);
}

// Forks and execs; the exec's errno comes back through a pipe that closes
// by itself when the exec succeeds.
int start_and_wait(const char* path) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return result_of_errno(errno);
    // Set before the fork, so that no Ctrl-C can end this process while the child runs; undone on
    // every return.
    IgnoreInterrupts guard;
    pid_t pid = fork();
    if (pid == 0) exec_interpreter(path, report[1]);
    int fork_errno = errno;
    // The parent's copy of the write end has to go, or the read below would wait forever after a
    // successful exec.
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        return result_of_errno(fork_errno == EAGAIN ? ENOMEM : fork_errno);
    }
    int exec_errno = 0;
    ssize_t got;
    do got = read(report[0], &exec_errno, sizeof exec_errno);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    int status;
    // The child is reaped even when its exec failed, so no zombie remains.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A successful exec closes the pipe unwritten and the read gives 0; a whole int means the exec
    // failed.
    if (got == static_cast<ssize_t>(sizeof exec_errno)) return result_of_errno(exec_errno);
    return COMSPEC_STARTED;
}

}  // namespace

std::string command_interpreter_path() {
    for (const char* name : {"COMSPEC", "SHELL"}) {
        const char* path = std::getenv(name);
        if (path != nullptr && *path != '\0') return path;
    }
    return "/bin/sh";
}

int comspec_run(TerminalHandover* terminal, const char* banner) {
    const std::string interpreter = command_interpreter_path();
    const char* path = interpreter.c_str();
    if (int problem = check_program(path)) return problem;
    if (terminal) terminal->suspend();
    if (banner) {
        std::fputs(banner, stdout);
        // Flushed before the fork, so the banner appears ahead of the interpreter's own output.
        std::fflush(stdout);
    }
    int result = start_and_wait(path);
    if (terminal) terminal->resume();
    return result;
}
