#include "kit/werror.h"

#include <iterator>

namespace {

int last_error = W_NOERROR;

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
