// One wait over the program's sources of events: the descriptors a caller
// waits on (a printer port's) and the program's input, which registers once
// (the terminal, in the program with a screen). A wait ends as soon as
// input is waiting, so the keyboard is never kept waiting by a printer.
#pragma once

#include <poll.h>

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Polled for reading beside the caller's descriptors; -1 when there is
    // none to poll (the input is then asked every slice of the wait).
    virtual int descriptor() const = 0;
    // Whether input is waiting for the program, read ahead or not; it may
    // read without blocking.
    virtual bool waiting() = 0;
};

// Registers the program's input (null: none, as in a tool without a keyboard).
void wait_set_input(InputSource* input);
bool wait_has_input();

enum class Woken { timeout, ready, input };

// Waits up to ms for the events of the n descriptors (their revents set) or
// for waiting input. input when input is waiting (before or during the wait),
// ready when a descriptor has events, else timeout.
Woken wait_for(pollfd* fds, int n, int ms);
