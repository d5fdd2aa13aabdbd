#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "kit/keys.h"
#include "kit/terminal.h"
#include "kit/terminal_curses.h"
#include "kit/terminal_restore.h"

namespace {

// Signals are looked at between waits of this length at most.
constexpr int kSliceMs = 50;
// After curses has given out an ESC (it has already waited its escape delay
// for a key sequence), how long to wait for the key it prefixes.
constexpr int kEscFollowMs = 10;

using Clock = std::chrono::steady_clock;

// A read that fails at once on a terminal that is gone would otherwise
// turn the key loop into a busy loop.
bool input_hung_up() {
    struct pollfd pfd {
        STDIN_FILENO, POLLIN, 0
    };
    return poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

void TerminalBackend::mouse_event() {
    MEVENT ev;
    if (getmouse(&ev) != OK) return;
    if (ev.y < 0 || ev.y >= SCREEN_ROWS || ev.x < 0 || ev.x >= SCREEN_COLS) return;
    int button = (ev.bstate & BUTTON1_CLICKED) ? 1 : (ev.bstate & BUTTON3_CLICKED) ? 3 : 0;
    if (button == 0) return;
    InputEvent click;
    click.kind = InputEvent::CLICK;
    click.row = ev.y;
    click.col = ev.x;
    click.button = button;
    events_.push_back(click);
}

// Reads one unit of terminal input within wait_ms; false when none came.
bool TerminalBackend::read_one(int wait_ms) {
    wtimeout(stdscr, wait_ms);
    wint_t ch = 0;
    int r = wget_wch(stdscr, &ch);
    if (r == ERR) {
        if (input_hung_up()) terminal_note_hangup();
        return false;
    }
    if (r != KEY_CODE_YES) {
        decoder_.feed({TermInput::CHAR, static_cast<int>(ch)});
    } else if (ch == KEY_RESIZE) {
        decoder_.timeout();
        // curses resized its screen and marked it changed; only the kit's
        // own frames draw on this path.
        if (frames_) untouchwin(stdscr);
        check_size();
        redraw_all();
    } else if (ch == KEY_MOUSE) {
        decoder_.timeout();
        mouse_event();
    } else {
        decoder_.feed({TermInput::KEY, static_cast<int>(ch)});
    }
    return true;
}

int TerminalBackend::input_descriptor() const {
    return STDIN_FILENO;
}

InputEvent TerminalBackend::read_input(int timeout_ms) {
    InputEvent none;
    if (!terminal_active() || suspended_) return none;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    for (;;) {
        terminal_check_signals();
        if (terminal_stop_requested()) {
            suspend();
            terminal_stop_now();
            resume();
        }
        int key = 0;
        // While the notice of a too small terminal shows, input is not for
        // a screen the user cannot see; only Ctrl-C and Alt-X, which end the
        // program as an interrupt does (a terminal that cannot grow would
        // otherwise leave no way out but a signal).
        if (decoder_.next(&key)) {
            if (!too_small_) {
                InputEvent ev;
                ev.kind = InputEvent::KEY;
                ev.key = key;
                return ev;
            }
            if ((key & 0xFF) == 0x03 || key == KEY_ALT_X) terminal_note_interrupt();
            continue;
        }
        if (!events_.empty()) {
            InputEvent ev = events_.front();
            events_.pop_front();
            if (!too_small_) return ev;
            continue;
        }
        if (decoder_.waiting()) {
            if (!read_one(kEscFollowMs)) decoder_.timeout();
            continue;
        }
        int left = kSliceMs;
        if (timeout_ms >= 0) {
            auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            left = static_cast<int>(ms.count());
            if (left > kSliceMs) left = kSliceMs;
            if (left < 0) left = 0;
        }
        if (!read_one(left) && timeout_ms >= 0 && Clock::now() >= deadline) return none;
    }
}

void TerminalBackend::discard_typeahead() {
    decoder_.clear();
    events_.clear();
    if (terminal_active() && !suspended_) flushinp();
}
