#include "tools/vexalo-catalog/message_backend.h"

#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/window.h"

std::string active_window_message() {
    if (!whandle()) return "";
    int row = 0, col = 0;
    wscreen_origin(&row, &col);
    std::string text;
    for (int i = 0; i < wcols(); ++i) {
        const unsigned char ch = screen_cell(row, col + i).ch;
        // Only printable ASCII reaches standard error from a box.
        text += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '?';
    }
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

InputEvent MessageBackend::read_input(int timeout_ms) {
    // Polls find nothing typed; a wait is a box waiting for its key.
    if (timeout_ms == 0) return InputEvent{};
    if (sink_) sink_(active_window_message());
    return InputEvent{InputEvent::KEY, KEY_ESC};
}
