// Runs a program by its path, as a user would from a shell: in a folder of
// its own, with some environment variables set or removed, standard output
// and standard error collected.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
    int exit_code = -1;  // -1 when it did not end normally
    std::string out, err;
};

// A variable to set, or with no value to remove, for the run only.
using EnvChange = std::pair<std::string, std::optional<std::string>>;

ProgramRun run_program(const std::string& path, const std::vector<std::string>& args,
                       const std::string& dir = ".", const std::vector<EnvChange>& env = {});

// The same through /bin/sh -c, for the pipelines of the checks.
ProgramRun run_shell(const std::string& command, const std::string& dir = ".");

// The whole content of a file; "" when it cannot be read.
std::string file_bytes(const std::string& path);
