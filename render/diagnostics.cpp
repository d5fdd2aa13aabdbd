/*
 * Words the messages that interpreters leave in Diagnostics: ends_inside reports announced against
 * received amounts, and byte_name makes any byte readable inside a command's name.
 */
#include "render/diagnostics.h"

#include <cstdio>

namespace vexalo::render {

std::string ends_inside(const std::string& command, long announced, long given,
                        const std::string& what) {
    return "the stream ends inside " + command + ": " + std::to_string(announced) + " " + what +
           " announced, " + std::to_string(given) + " given";
}

std::string byte_name(std::uint8_t byte) {
    static const char* const kControls[32] = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    if (byte < 32) return kControls[byte];
    if (byte == 32) return "SP";
    // 127 fails this test too, so DEL goes on to the hex form and comes out as 0x7F.
    if (byte < 127) return std::string(1, static_cast<char>(byte));
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return hex;
}

}  // namespace vexalo::render
