// What presents the kit's screen and delivers its input: the terminal
// (ncursesw) or the headless one of the tests.
#pragma once

#include "kit/screen.h"

struct InputEvent {
    enum Kind { NONE, KEY, CLICK, RESIZE } kind = NONE;
    int key = 0;           // BIOS code for KEY
    int row = 0, col = 0;  // screen cell for CLICK
    int button = 0;        // 1 = left, 3 = right
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Shows the screen model and the cursor.
    virtual void present() = 0;
    // Waits up to timeout_ms (-1: for ever, 0: not at all) for input.
    virtual InputEvent read_input(int timeout_ms) = 0;
    virtual void beep() = 0;
    virtual bool has_mouse() = 0;
    virtual bool has_colors() = 0;
    // Hands the terminal to another program and takes it back.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // Throws away keys the user typed before now (the type-ahead). The
    // default drains read_input(0) until it reports NONE; a backend with a
    // cheaper way (flushinp) may override it.
    virtual void discard_typeahead();
    // The descriptor its input arrives on, for a wait that watches it beside
    // others; -1 when there is none.
    virtual int input_descriptor() const { return -1; }
};

void kit_set_backend(Backend* backend);  // the kit does not own it
Backend* kit_backend();                  // nullptr until one is set
