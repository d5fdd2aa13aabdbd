// Whole processes as a user times them: wall time from start to exit, the
// child's peak resident size, and its instruction count under callgrind.
#pragma once

#include <string>
#include <vector>

struct ProcessRun {
    double seconds = 0;
    long max_rss_kb = 0;
    int status = -1;  // the exit code, -1 when it did not exit
};

// Runs args (args[0] a path) with standard output on out_path (created,
// truncated) and standard error on err_path (/dev/null unless given).
ProcessRun run_process(const std::vector<std::string>& args, const std::string& out_path,
                       const std::string& err_path = "/dev/null");
// The same, the child (and its threads) kept to the given CPUs.
ProcessRun run_process_on(const std::vector<int>& cpus, const std::vector<std::string>& args,
                          const std::string& out_path, const std::string& err_path = "/dev/null");
// Up to n of the CPUs this process may run on, the last ones first.
std::vector<int> some_cpus(int n);

// The instructions the process executes in user space, counted by valgrind's
// callgrind (from its "Collected" line); -1 when valgrind is missing or the
// run failed.
long long count_instructions(const std::vector<std::string>& args, const std::string& log_path);

// Writes the file's bytes again in one large write, so that every file the
// benchmark reads sits in the page cache alike, then reads it once.
bool rewrite_in_one_write(const std::string& path);

long file_size(const std::string& path);
