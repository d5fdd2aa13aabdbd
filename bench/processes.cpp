/*
 * Runs child processes to completion and reports their wall time, peak memory and exit code.
 * run_process and count_instructions both end in run_process_on, which forks, redirects,
 * optionally pins the child to CPUs and execs. some_cpus yields a list fit for that pinning, and
 * rewrite_in_one_write prepares a file before the timed runs.
 */
#include "bench/processes.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// The pointers borrow the strings' storage, so args must outlive the result unchanged; execv needs
// the closing null.
std::vector<char*> argv_of(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// write may take only part of the bytes, so the rest is offered again until none is left; zero
// bytes succeed at once.
bool write_all(int fd, const char* bytes, size_t n) {
    while (n > 0) {
        const ssize_t done = write(fd, bytes, n);
        if (done <= 0) return false;
        bytes += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

}  // namespace

// fork and exec, not posix_spawn: a child made by vfork would take the
// benchmark's own peak memory with it into its figure.
ProcessRun run_process(const std::vector<std::string>& args, const std::string& out_path,
                       const std::string& err_path) {
    return run_process_on({}, args, out_path, err_path);
}

ProcessRun run_process_on(const std::vector<int>& cpus, const std::vector<std::string>& args,
                          const std::string& out_path, const std::string& err_path) {
    // Built before the clock starts and before the fork, so this work is not timed and the child
    // need not allocate.
    std::vector<char*> argv = argv_of(args);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    ProcessRun r;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the stdio buffers copied from the parent, which exit would flush a second
        // time. 126 marks failed setup, 127 a failed exec.
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0)
            _exit(126);
        // The mask survives exec and is inherited by new threads, so setting it here covers the
        // whole program; an empty list leaves the mask as inherited.
        if (!cpus.empty() && sched_setaffinity(0, sizeof set, &set) != 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 gives the usage for this child, where getrusage with RUSAGE_CHILDREN would give the
    // largest peak of all children waited for so far.
    if (wait4(pid, &status, 0, &usage) != pid) return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.max_rss_kb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::vector<int> some_cpus(int n) {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    // With CPUs 0 to 7 allowed and n = 2 this gives 7, then 6; a smaller mask gives fewer than n.
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && static_cast<int>(cpus.size()) < n; --cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

long long count_instructions(const std::vector<std::string>& args, const std::string& log_path) {
    std::vector<std::string> under = {"/usr/bin/valgrind", "--tool=callgrind",
                                      "--callgrind-out-file=/dev/null", "--log-file=" + log_path};
    under.insert(under.end(), args.begin(), args.end());
    if (access(under[0].c_str(), X_OK) != 0) return -1;
    if (run_process(under, "/dev/null").status != 0) return -1;
    std::ifstream log(log_path);
    std::string line;
    long long collected = -1;
    while (std::getline(log, line)) {
        const size_t at = line.find("Collected :");
        if (at == std::string::npos) continue;
        std::istringstream number(line.substr(at + std::strlen("Collected :")));
        number >> collected;
    }
    return collected;
}

bool rewrite_in_one_write(const std::string& path) {
    const long size = file_size(path);
    if (size < 0) return false;
    std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(size) + 1]);
    const int in = open(path.c_str(), O_RDONLY);
    if (in < 0) return false;
    long got = 0;
    // Short reads add up; an error or an early end stops the loop with got below size, which the
    // check below rejects.
    for (ssize_t n = 1; got < size && n > 0; got += n > 0 ? n : 0)
        n = read(in, bytes.get() + got, static_cast<size_t>(size - got));
    close(in);
    if (got != size) return false;
    // The copy takes the old name only after a complete write and a successful close, so a failure
    // before then leaves the old file in place.
    const std::string fresh = path + ".new";
    const int out = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) return false;
    const bool written = write_all(out, bytes.get(), static_cast<size_t>(size));
    if (close(out) != 0 || !written || std::rename(fresh.c_str(), path.c_str()) != 0) return false;
    // Read once, so that the first timed run finds it where the others do.
    const int again = open(path.c_str(), O_RDONLY);
    if (again < 0) return false;
    while (read(again, bytes.get(), static_cast<size_t>(size) + 1) > 0) {
    }
    close(again);
    return true;
}

long file_size(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}
