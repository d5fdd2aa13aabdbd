// One open printer target: a file or device, or the standard input of a
// command. Internal to the printer ports.
#pragma once

#include <sys/types.h>

#include <string>

struct LptTarget {
    std::string text;         // as configured: a path or "|command"
    int fd = -1;              // written without blocking
    pid_t child = -1;         // the command, for a pipe
    int stderr_fd = -1;       // the command's standard error, read without blocking
    std::string stderr_text;  // its first line, for the failure message

    bool is_pipe() const { return child > 0; }
};

// Opens the target; on failure returns false with errno set.
bool lpt_target_open(LptTarget* target, const std::string& text);
// Reads what the command has written to its standard error so far.
void lpt_target_collect_stderr(LptTarget* target);
// Closes the target. For a pipe, waits up to wait_ms for the command to end
// and describes how it ended when that was not a success ("" otherwise, and
// when it is still running: it is then reaped later).
std::string lpt_target_close(LptTarget* target, int wait_ms);
// Reaps commands left running by earlier jobs.
void lpt_reap_children();
