// The headless backend and the kit's reset for tests.
#include "kit/headless.h"

#include <algorithm>
#include <vector>

#include "kit/help_category.h"
#include "kit/hotkeys_internal.h"
#include "kit/keys.h"
#include "kit/keys_internal.h"
#include "kit/mouse_internal.h"
#include "kit/screen_internal.h"
#include "kit/werror.h"
#include "kit/window.h"
#include "kit/window_internal.h"

// A timeout of 0 is a poll and looks only at the front entry, while any other value takes that
// entry at once, whatever its waiting flag or remaining polls. With after_polls 2, two polls
// return an empty event and the third returns the key.
InputEvent HeadlessBackend::read_input(int timeout_ms) {
    if (timeout_ms == 0) {  // a poll sees only keys already typed
        if (script_.empty()) return {};
        Scripted& next = script_.front();
        // A key that is not waiting also hides typed-ahead keys behind it, so events keep their
        // script order.
        if (!next.waiting) return {};
        if (next.after_polls > 0) {
            --next.after_polls;
            return {};
        }
    }
    if (script_.empty()) {
        ++overruns_;
        return InputEvent{InputEvent::KEY, KEY_ESC};
    }
    const InputEvent event = script_.front().event;
    script_.pop_front();
    return event;
}

void HeadlessBackend::keys(std::initializer_list<int> codes) {
    for (int code : codes) key(code);
}

void HeadlessBackend::key(int code) {
    push(InputEvent{InputEvent::KEY, code});
}

void HeadlessBackend::type(const std::string& text) {
    for (char c : text) key(char_key(c));
}

void HeadlessBackend::click(int row, int col, int button) {
    push(InputEvent{InputEvent::CLICK, 0, row, col, button});
}

void HeadlessBackend::typeahead(int code, int after_polls) {
    script_.push_back({InputEvent{InputEvent::KEY, code}, true, after_polls});
}

void HeadlessBackend::discard_typeahead() {
    // Stops at the first entry that is not waiting or still has polls to pass, even if later ones
    // are ready.
    while (!script_.empty() && script_.front().waiting && script_.front().after_polls == 0)
        script_.pop_front();
}

std::string screen_text(int row, int col, int len) {
    std::string text;
    for (int c = col; c < col + len && c < SCREEN_COLS; ++c)
        text.push_back(static_cast<char>(screen_cell(row, c).ch));
    return text;
}

bool screen_contains(const std::string& text) {
    for (int row = 0; row < SCREEN_ROWS; ++row)
        if (screen_text(row).find(text) != std::string::npos) return true;
    return false;
}

namespace {
// The list is built on first use, so a hook can be registered even during static initialisation.
std::vector<void (*)()>& reset_hooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}
}  // namespace

void kit_on_reset(void (*reset)()) {
    auto& hooks = reset_hooks();
    if (reset && std::find(hooks.begin(), hooks.end(), reset) == hooks.end())
        hooks.push_back(reset);
}

void kit_reset() {
    windows_reset();
    hotkeys_reset();
    keys_reset();
    mouse_reset();
    screen_reset();
    set_current_help_category(0);
    // A hook must not register a new function here, since growing the vector would invalidate this
    // loop. The error code is cleared afterwards, so nothing a hook leaves in it survives.
    for (auto* reset : reset_hooks()) reset();
    set_werrno(W_NOERROR);
}

HeadlessKit::HeadlessKit() {
    kit_set_backend(&backend_);
    kit_reset();
}

HeadlessKit::~HeadlessKit() {
    // Reset while the backend is still installed, then detach it before the member is destroyed.
    kit_reset();
    kit_set_backend(nullptr);
}
