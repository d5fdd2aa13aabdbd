// The key reader. Keys come first from the kit's own queue (kbput), never
// matched against hot keys; then from the look-ahead that kbmhit filled, then
// from the backend. Mouse clicks read as Enter (left) and Esc (right) while
// the mouse mode has MS_KEYS.
#include "kit/keys.h"

#include <algorithm>
#include <cctype>
#include <deque>

#include "kit/backend.h"
#include "kit/hotkeys_internal.h"
#include "kit/keys_internal.h"
#include "kit/mouse.h"
#include "kit/screen_internal.h"
#include "kit/werror.h"
#include "kit/window.h"

namespace {

std::deque<int> queue;              // kbput
std::deque<InputEvent> look_ahead;  // input kbmhit has seen
// Held back by a TypeAheadHold, the kit's queue and the look-ahead apart.
std::deque<int> held_queue;
std::deque<InputEvent> held_look_ahead;
bool holding = false;
// Keys a hold reads ahead at most: a key held down meanwhile cannot grow it.
constexpr size_t LOOK_AHEAD_MAX = 64;
bool esc_checking = true;
bool last_was_click = false;
MouseClick last_click{0, 0, 0};

// A key or usable click, or NONE when the event means nothing to the reader.
bool usable(const InputEvent& event) {
    if (event.kind == InputEvent::KEY) return true;
    return event.kind == InputEvent::CLICK && (msmode() & MS_KEYS) &&
           (event.button == 1 || event.button == 3);
}

InputEvent next_event() {
    if (!look_ahead.empty()) {
        InputEvent event = look_ahead.front();
        look_ahead.pop_front();
        return event;
    }
    Backend* backend = kit_backend();
    if (!backend) return InputEvent{InputEvent::KEY, KEY_ESC};
    screen_present_if_dirty();
    return backend->read_input(-1);
}

// The key a usable event reads as.
int reads_as(const InputEvent& event) {
    if (event.kind == InputEvent::KEY) return event.key;
    return event.button == 1 ? KEY_ENTER : KEY_ESC;
}

// Moves the input waiting now into the look-ahead, up to its bound.
void read_ahead() {
    Backend* backend = kit_backend();
    if (!backend) return;
    screen_present_if_dirty();
    while (look_ahead.size() < LOOK_AHEAD_MAX) {
        const InputEvent event = backend->read_input(0);
        if (event.kind == InputEvent::NONE) return;
        if (usable(event)) look_ahead.push_back(event);
    }
}

// The key an event reads as, noting where it came from.
int key_of(const InputEvent& event) {
    last_was_click = event.kind == InputEvent::CLICK;
    if (last_was_click) last_click = {event.row, event.col, event.button};
    return reads_as(event);
}

// Runs a hot key's function as if nothing had moved the cursor meanwhile.
void run_hotkey(const HotKey& hot) {
    const CursorState cursor = cursor_state();
    hot.func();
    set_cursor_state(cursor);
}

}  // namespace

int getxch() {
    for (;;) {
        if (!queue.empty()) {
            const int key = queue.front();
            queue.pop_front();
            last_was_click = false;
            return key;
        }
        const InputEvent event = next_event();
        if (!usable(event)) continue;
        const int key = key_of(event);
        HotKey hot;
        if (!find_hotkey(key, &hot)) return key;
        run_hotkey(hot);
        if (hot.passback != 0) return hot.passback;
    }
}

int kbmhit() {
    if (!queue.empty() || !look_ahead.empty()) return 1;
    Backend* backend = kit_backend();
    if (!backend) return 0;
    screen_present_if_dirty();
    const InputEvent event = backend->read_input(0);
    if (!usable(event)) return 0;
    look_ahead.push_back(event);
    return 1;
}

void kbput(int keycode) {
    queue.push_back(keycode);
}

void kbclear() {
    queue.clear();
    look_ahead.clear();
    if (Backend* backend = kit_backend()) backend->discard_typeahead();
}

// Queued keys are the program's own, not type-ahead: they stay.
int waitkey() {
    look_ahead.clear();
    if (Backend* backend = kit_backend()) backend->discard_typeahead();
    return getxch();
}

TypeAheadHold::TypeAheadHold(const int* wanted, int count) {
    if (holding) return;
    read_ahead();
    for (auto it = look_ahead.begin(); it != look_ahead.end(); ++it) {
        if (std::find(wanted, wanted + count, reads_as(*it)) == wanted + count) continue;
        const InputEvent event = *it;
        look_ahead.erase(it);
        held_look_ahead.swap(look_ahead);
        held_queue.swap(queue);
        look_ahead.push_back(event);
        found_ = holding = true;
        return;
    }
}

TypeAheadHold::~TypeAheadHold() {
    if (!found_) return;
    look_ahead.insert(look_ahead.begin(), held_look_ahead.begin(), held_look_ahead.end());
    queue.insert(queue.begin(), held_queue.begin(), held_queue.end());
    held_look_ahead.clear();
    held_queue.clear();
    holding = false;
}

int wgetchf(const char* valid, int defchar) {
    if (!whandle()) {
        set_werrno(W_NOACTIVE);
        return 0;
    }
    for (;;) {
        const int key = getxch();
        if (key == KEY_ESC && esc_checking) {
            set_werrno(W_ESCPRESS);
            return 0;
        }
        int letter = key == KEY_ENTER ? defchar : key & 0xFF;
        letter = std::toupper(static_cast<unsigned char>(letter));
        if (letter == 0) continue;
        bool allowed = false;
        for (const char* v = valid; v && *v; ++v)
            allowed |= std::toupper(static_cast<unsigned char>(*v)) == letter;
        if (!allowed) continue;
        wputc(letter);
        set_werrno(W_NOERROR);
        return letter;
    }
}

void setescchk(bool on) {
    esc_checking = on;
}

bool escchk() {
    return esc_checking;
}

bool last_key_was_click(MouseClick* click) {
    if (last_was_click && click) *click = last_click;
    return last_was_click;
}

void keys_reset() {
    queue.clear();
    look_ahead.clear();
    held_queue.clear();
    held_look_ahead.clear();
    holding = false;
    esc_checking = true;
    last_was_click = false;
}
