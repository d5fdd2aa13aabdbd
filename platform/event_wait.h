// One wait over the program's sources of events: the descriptors a caller
// waits on (a printer port's, a command's exit) and the program's input,
// which registers once (the terminal, in the program with a screen).
#pragma once

#include <poll.h>

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Polled for reading beside the caller's descriptors; -1 when there is
    // none to poll (the input is then asked when the wait ends).
    virtual int descriptor() const = 0;
    // Whether input is waiting for the program, read ahead or not; it may
    // read without blocking.
    virtual bool waiting() = 0;
};

// Registers the program's input (null: none, as in a tool without a keyboard).
void wait_set_input(InputSource* input);
bool wait_has_input();

// What waiting input does to a wait.
enum class InputWake {
    // Input waiting, before or during the wait, ends it: a write for a slow
    // printer never keeps the keyboard waiting.
    at_once,
    // For a caller that leaves the keys it does not want waiting: input
    // already waiting is only reported when the wait ends; input arriving
    // while none waits ends it at once.
    arriving,
    // The input plays no part.
    none,
};

enum class Woken { timeout, ready, input };

// Waits up to ms for the events of the n descriptors (their revents set) or
// for input as wake says. ready when a descriptor has events, else input
// when input is waiting, else timeout.
Woken wait_for(pollfd* fds, int n, int ms, InputWake wake = InputWake::at_once);
