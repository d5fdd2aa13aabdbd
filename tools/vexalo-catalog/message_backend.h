// The kit's presentation for a program without a screen: nothing is drawn on
// the terminal, and a message box that waits for a key (the error box of the
// configuration loader and of the printer ports) is handed over as its text
// and closed at once, as if a key had been pressed.
#pragma once

#include <functional>
#include <string>

#include "kit/backend.h"

class MessageBackend : public Backend {
  public:
    using Sink = std::function<void(const std::string& message)>;
    explicit MessageBackend(Sink sink) : sink_(std::move(sink)) {}

    void present() override {}
    InputEvent read_input(int timeout_ms) override;
    void beep() override {}
    bool has_mouse() override { return false; }
    bool has_colors() override { return false; }
    void suspend() override {}
    void resume() override {}

  private:
    Sink sink_;
};

// The first interior row of the active window, trimmed of blanks: the
// message of the box that is waiting.
std::string active_window_message();
