/*
 * Runs a child process with fork and execv, collects its standard output and standard error
 * through two pipes, and turns the way it ended into an exit code. The parent reads both pipes to
 * their ends before it waits for the child; the other way round, a child with much output would
 * block on a full pipe and never end.
 */
#include "tests/install/program_run.h"

#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Reads both pipes to their ends together, so that neither fills up while
// the other is waited on.
void drain(int out_fd, int err_fd, ProgramRun* run) {
    struct pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* into[2] = {&run->out, &run->err};
    int open_count = 2;
    char buf[8192];
    while (open_count > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                into[i]->append(buf, static_cast<size_t>(n));
            } else {
                // Zero bytes mean the end of the pipe and a negative count an error; both finish
                // this pipe.
                close(fds[i].fd);
                // poll skips negative descriptors, so the slot can stay in the array while the
                // other pipe is read.
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

}  // namespace

ProgramRun run_program(const std::string& path, const std::vector<std::string>& args,
                       const std::string& dir, const std::vector<EnvChange>& env) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        for (const EnvChange& change : env) {
            if (change.second)
                setenv(change.first.c_str(), change.second->c_str(), 1);
            else
                unsetenv(change.first.c_str());
        }
        // This runs in the child, so the caller's folder is unchanged; a relative program path is
        // looked up from dir.
        if (chdir(dir.c_str()) != 0) _exit(126);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        close(out[1]);
        close(err[1]);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    // The parent must drop its own write ends, or the pipes would never report their end and drain
    // would wait forever.
    close(out[1]);
    close(err[1]);
    ProgramRun run;
    drain(out[0], err[0], &run);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ProgramRun run_shell(const std::string& command, const std::string& dir) {
    return run_program("/bin/sh", {"-c", command}, dir);
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
