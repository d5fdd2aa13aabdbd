// The one wait: the caller's descriptors (a port, a command's exit) and the
// program's input, registered once (the terminal, in the menu program).
#pragma once

#include <poll.h>

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Polled beside the caller's descriptors; -1: asked when the wait ends.
    virtual int descriptor() const = 0;
    // Whether a key waits (read ahead or not); may read without blocking.
    virtual bool waiting() = 0;
};

// Registers the program's input (null: none, as in a tool without a keyboard).
void wait_set_input(InputSource* input);
bool wait_has_input();

// What waiting input does to a wait.
enum class InputWake {
    // Waiting input ends the wait, so a slow printer never holds up a key.
    at_once,
    // For a caller that leaves unwanted keys waiting: those are reported
    // when the wait ends (no spinning); input arriving when none waits ends
    // it at once.
    arriving,
    // The input plays no part.
    none,
};

enum class Woken { timeout, ready, input };

// Waits up to ms; sets revents. ready when a descriptor has events, else
// input (as wake says), else timeout.
Woken wait_for(pollfd* fds, int n, int ms, InputWake wake = InputWake::at_once);
