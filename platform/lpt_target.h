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
// Whether the target may be written now. A file, device or named pipe is
// held under an exclusive lock (flock) for the whole job, so that two jobs
// never interleave on it: one that another job holds is tried here again
// until it is free.
bool lpt_target_ready(LptTarget* target);
// Reads what the command has written to its standard error so far.
void lpt_target_collect_stderr(LptTarget* target);
// Closes the target's input. For a pipe the command then gets end of input.
void lpt_target_close_input(LptTarget* target);
// Whether the command has ended (exit_fd, polled, says when to ask); once it has, *outcome
// describes how when it was not a success ("" otherwise). A target without a command has ended.
bool lpt_target_ended(LptTarget* target, std::string* outcome);
// Ends the command that did not end by itself: SIGTERM to its process group,
// a short grace, then SIGKILL; it is reaped. Then releases the target.
void lpt_target_terminate(LptTarget* target);
// Releases a target whose command has ended (or that has none).
void lpt_target_release(LptTarget* target);
