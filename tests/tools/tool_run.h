// Runs a built tool as a user would: in a directory of its own, standard
// output into a file, standard error collected.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>
#include <vector>

struct ToolResult {
    int exit_code = -1;     // -1 when it did not end normally
    std::string err;        // standard error
    long peak_rss_kib = 0;  // the most memory it held at once (run_tool only)
};

// Runs bin/<tool> with the arguments in directory dir; standard output goes
// to stdout_path (or /dev/null when it is empty). With interrupt_after_ms,
// the tool gets SIGINT (or interrupt_signal) that long after it started.
ToolResult run_tool(const std::string& tool, const std::vector<std::string>& args,
                    const std::string& dir, const std::string& stdout_path = "",
                    int interrupt_after_ms = 0, int interrupt_signal = SIGINT);

// As run_tool, the tool's address space limited to that many bytes (none
// for 0), as `ulimit -v` limits it.
ToolResult run_tool_limited(const std::string& tool, const std::vector<std::string>& args,
                            const std::string& dir, size_t address_space,
                            const std::string& stdout_path = "", int interrupt_after_ms = 0,
                            int interrupt_signal = SIGINT);

// As run_tool, with standard error on a pseudo-terminal (and standard output
// too when stdout_path is empty); err is what the terminal received.
ToolResult run_tool_on_terminal(const std::string& tool, const std::vector<std::string>& args,
                                const std::string& dir, const std::string& stdout_path = "");

// The names of the files in the directory, sorted.
std::vector<std::string> files_in(const std::string& dir);
