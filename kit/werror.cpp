/*
 * Keeps one error code for the whole program, turns codes into text, and trims messages to a
 * width. The window calls store their outcome with set_werrno, success included, so werrmsg
 * describes the latest one. Separate from that state, fit_message works on its arguments alone,
 * giving up the middle part first and then the end of the tail.
 */
#include "kit/werror.h"

#include <algorithm>
#include <iterator>

namespace {

int last_error = W_NOERROR;

// Indexed by WError value: entry 3 is the text of W_NOTFOUND, so a new code needs its text at the
// matching position.
constexpr const char* MESSAGES[] = {
    "No error",
    "Escape key was pressed",
    "Memory allocation error",
    "Record not found",
    "No active window",
    "Invalid coordinates",
    "Invalid format string",
    "No input fields defined",
    "String is too long",
    "Invalid box type",
    "Window has no border",
    "No hidden windows",
    "Window is not hidden",
    "No selectable menu items",
    "No menu items defined",
    "No end of menu specified",
    "No menu defined",
    "No begin of menu specified",
    "No form defined",
    "No begin of form specified",
    "No help record defined",
    "Help stack overflow",
    "Help stack underflow",
    "DOS error",
};

}  // namespace

int werrno() {
    return last_error;
}

void set_werrno(int code) {
    last_error = code;
}

const char* werrmsg() {
    return werrmsg_of(last_error);
}

const char* werrmsg_of(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(MESSAGES))) return "Unknown error";
    return MESSAGES[code];
}

namespace {

constexpr size_t MIDDLE_MIN = 10;
constexpr char ELLIPSIS[] = "...";
constexpr size_t ELLIPSIS_LEN = sizeof ELLIPSIS - 1;

// The text in at most width characters, its middle left out.
std::string shorten_middle(const std::string& text, size_t width) {
    if (text.size() <= width) return text;
    if (width <= ELLIPSIS_LEN) return text.substr(0, width);
    // At width 10, kept is 7 and front is 4: four characters, the dots, then the last three.
    const size_t kept = width - ELLIPSIS_LEN;
    const size_t front = (kept + 1) / 2;
    return text.substr(0, front) + ELLIPSIS + text.substr(text.size() - (kept - front));
}

// The text in at most width characters, its end left out.
std::string shorten_end(const std::string& text, size_t width) {
    if (text.size() <= width) return text;
    if (width <= ELLIPSIS_LEN) return text.substr(0, width);
    return text.substr(0, width - ELLIPSIS_LEN) + ELLIPSIS;
}

}  // namespace

std::string fit_message(const std::string& head, const std::string& middle, const std::string& tail,
                        size_t width) {
    if (head.size() + middle.size() + tail.size() <= width) return head + middle + tail;
    // The min keeps this unsigned subtraction from wrapping when head and tail alone exceed the
    // width.
    const size_t room = width - std::min(width, head.size() + tail.size());
    if (room >= std::min(middle.size(), MIDDLE_MIN))
        return head + shorten_middle(middle, room) + tail;
    // With width 76, head 20, middle 40 and tail 50, room was only 6: the middle becomes 10 and
    // the tail gets 46.
    const std::string shortened = shorten_middle(middle, MIDDLE_MIN);
    const size_t tail_room = width - std::min(width, head.size() + shortened.size());
    return shorten_end(head + shortened + shorten_end(tail, tail_room), width);
}
