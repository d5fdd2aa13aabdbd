/*
 * Forks a child that runs a program from VEXALO_BIN_DIR in a given directory, while the parent
 * collects its standard error and then its exit code. One variant reads through a pipe and can
 * limit the address space, send a signal after a delay and report peak memory; the other reads
 * from a pseudo-terminal. Both read until the child's side is closed and only then reap it, so a
 * child with much to write is not left blocked while the parent sits in wait4.
 */
#include "tests/tools/tool_run.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace {

// The pointers borrow the strings' own storage, so binary and args must outlive the vector; execv
// needs the closing null.
std::vector<char*> argv_of(const std::string& binary, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// A child that exits with 3 gives 3; one ended by a signal gives -1. ru_maxrss counts KiB on
// Linux.
int wait_exit_code(pid_t pid, long* peak_rss_kib = nullptr) {
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (peak_rss_kib) *peak_rss_kib = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ToolResult run_tool(const std::string& tool, const std::vector<std::string>& args,
                    const std::string& dir, const std::string& stdout_path, int interrupt_after_ms,
                    int interrupt_signal) {
    return run_tool_limited(tool, args, dir, 0, stdout_path, interrupt_after_ms, interrupt_signal);
}

ToolResult run_tool_limited(const std::string& tool, const std::vector<std::string>& args,
                            const std::string& dir, size_t address_space,
                            const std::string& stdout_path, int interrupt_after_ms,
                            int interrupt_signal) {
    const std::string binary = std::string(VEXALO_BIN_DIR) + "/" + tool;
    std::vector<char*> argv = argv_of(binary, args);
    int err[2];
    if (pipe(err) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string out = stdout_path.empty() ? "/dev/null" : stdout_path;
        // Opened before chdir, so a relative stdout_path is resolved in the caller's directory,
        // not in dir.
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Failures before the tool runs show as exit codes: 126 for the output file or directory,
        // 125 for the limit, 127 when execv returns.
        if (fd < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(fd, STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        const struct rlimit limit = {address_space, address_space};
        if (address_space && setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    // The parent's copy of the write end has to go, or the read loop below would never reach end
    // of file.
    close(err[1]);
    if (interrupt_after_ms > 0) {
        usleep(static_cast<useconds_t>(interrupt_after_ms) * 1000);
        kill(pid, interrupt_signal);
    }
    ToolResult result;
    char buf[4096];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) result.err.append(buf, n);
    close(err[0]);
    result.exit_code = wait_exit_code(pid, &result.peak_rss_kib);
    return result;
}

ToolResult run_tool_on_terminal(const std::string& tool, const std::vector<std::string>& args,
                                const std::string& dir, const std::string& stdout_path) {
    const std::string binary = std::string(VEXALO_BIN_DIR) + "/" + tool;
    std::vector<char*> argv = argv_of(binary, args);
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        close(master);
        int out = slave;
        if (!stdout_path.empty())
            out = open(stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || chdir(dir.c_str()) != 0) _exit(126);
        dup2(out, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    // As long as the parent held the slave open, the reads below would not end with the child.
    close(slave);
    ToolResult result;
    char buf[4096];
    // The terminal reads EIO once the child and its copies of the slave are gone.
    for (ssize_t n; (n = read(master, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        result.err.append(buf, static_cast<size_t>(n));
    }
    close(master);
    result.exit_code = wait_exit_code(pid);
    return result;
}

std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    // The iterator gives no fixed order, hence the sort; it does not descend, but names of
    // subdirectories are listed too.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
