/*
 * Copies text with control bytes turned into escapes; bytes from 0x80 up pass unchanged, keeping
 * UTF-8 whole.
 */
#include "platform/shown_text.h"

#include <cstdio>

void append_byte_escape(std::string& out, uint8_t byte) {
    // Four characters and the null: 9 gives \x09.
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\x%02X", byte);
    out += buf;
}

std::string shown_text(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F)
            append_byte_escape(out, byte);
        else
            out += c;
    }
    return out;
}
