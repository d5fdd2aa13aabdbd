/*
 * Makes text of arbitrary bytes fit to print: printable_path swaps control bytes one for one,
 * while json_string builds a quoted string and asks utf8_length at each high byte whether a
 * sequence can be copied whole.
 */
#include "tools/vexalo-lib/path_text.h"

#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at text[at], or 0.
size_t utf8_length(const std::string& text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (n == 0 || at + n > text.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

std::string printable_path(const std::string& text) {
    std::string shown = text;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would turn
    // into '?' as well.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
}

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (const size_t n = c >= 0x80 ? utf8_length(text, i) : 0; n > 0) {
            out.append(text, i, n);
            // The loop adds the last step itself: for the bytes C3 A9, n is 2 and i moves on by 1
            // here.
            i += n - 1;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
    }
    return out + "\"";
}
