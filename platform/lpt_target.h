// One open printer target: a file or device, or the standard input of a
// command. Internal to the printer ports.
#pragma once

#include <sys/types.h>

#include <string>

struct LptTarget {
    std::string text;         // as configured: a path or "|command"
    int fd = -1;              // written without blocking
    pid_t child = -1;         // the command, for a pipe: the leader of its own process group
    int stderr_fd = -1;       // the command's standard error, read without blocking
    int exit_fd = -1;         // readable once the command has ended (-1: not to be had)
    std::string stderr_text;  // its first line, for the failure message
    bool locked = true;       // false while another job holds the file's lock

    bool is_pipe() const { return child > 0; }
};

// Opens the target; on failure returns false with the reason.
bool lpt_target_open(LptTarget* target, const std::string& text, std::string* reason);
// Whether the target may be written now: false while another job holds its
// lock (flock), which is tried again at each call.
bool lpt_target_ready(LptTarget* target);
// Reads what the command has written to its standard error so far.
void lpt_target_collect_stderr(LptTarget* target);
// Closes the descriptor written to: a command then sees end of input.
void lpt_target_close_input(LptTarget* target);
// Whether the command has ended (poll exit_fd to know when to ask), reaping
// it; *outcome says how it failed, "" for success or no command.
bool lpt_target_ended(LptTarget* target, std::string* outcome);
// SIGTERM to the command's group, SIGKILL after a grace, reaped; then
// releases the target.
void lpt_target_terminate(LptTarget* target);
// Releases a target whose command has ended (or that has none).
void lpt_target_release(LptTarget* target);
