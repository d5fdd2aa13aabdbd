// The headless backend of the tests: keys come from a script, the screen is
// read back cell by cell.
//
// Scripted keys (keys, key, type, click) are typed when the program waits
// for a key: a blocking read gets them, a poll (kbmhit) does not see them and
// discarding the type-ahead leaves them alone. Keys scripted with typeahead()
// are already waiting: polls see them, kbclear and waitkey throw them away.
// Clicks read as keys only while the mouse mode has MS_KEYS (mssupport).
#pragma once

#include <deque>
#include <initializer_list>
#include <string>

#include "kit/backend.h"

class HeadlessBackend : public Backend {
  public:
    void present() override { ++presents_; }
    InputEvent read_input(int timeout_ms) override;
    void beep() override { ++beeps_; }
    bool has_mouse() override { return mouse_; }
    bool has_colors() override { return true; }
    void suspend() override { ++suspends_; }
    void resume() override { ++resumes_; }

    void keys(std::initializer_list<int> codes);
    void key(int code);
    void type(const std::string& text);  // each character as its plain key code
    void click(int row, int col, int button = 1);
    // A key already typed once `after_polls` polls have found nothing.
    void typeahead(int code, int after_polls = 0);
    void discard_typeahead() override;
    void set_mouse(bool present) { mouse_ = present; }

    // Keys still unread. When the script runs dry a read returns Esc and
    // counts an overrun, so a runaway loop ends and the test can see it.
    size_t pending() const { return script_.size(); }
    int overruns() const { return overruns_; }
    int beeps() const { return beeps_; }
    int presents() const { return presents_; }
    int suspends() const { return suspends_; }
    int resumes() const { return resumes_; }

  private:
    struct Scripted {
        InputEvent event;
        bool waiting;     // typed ahead: visible to polls
        int after_polls;  // polls still to pass before it is typed
    };
    void push(const InputEvent& event) { script_.push_back({event, false, 0}); }
    std::deque<Scripted> script_;
    bool mouse_ = false;
    int overruns_ = 0, beeps_ = 0, presents_ = 0, suspends_ = 0, resumes_ = 0;
};

// The text of a screen row from col, len cells, as CP437 bytes.
std::string screen_text(int row, int col = 0, int len = 80);
// True when text appears somewhere on the screen.
bool screen_contains(const std::string& text);

// For a test: a fresh kit state (no windows, no hot keys, empty queues, help
// stack cleared, colour mapping off, screen blank) on a headless backend.
class HeadlessKit {
  public:
    HeadlessKit();
    ~HeadlessKit();
    HeadlessBackend& backend() { return backend_; }

  private:
    HeadlessBackend backend_;
};

// Puts the kit's own state back to what it is at program start: every window
// dropped without restoring, hot keys and key queue emptied, cursor home,
// visible and normal, monochrome mapping off, the screen blank in attribute
// 7, fill character blank, Esc checking on, mouse mode 0, error code 0,
// current help category 0. Then runs every function given to kit_on_reset.
void kit_reset();
// Modules built on the kit (menus, forms, the help stack) register the reset
// of their own state here; registering the same function twice runs it once.
void kit_on_reset(void (*reset)());
