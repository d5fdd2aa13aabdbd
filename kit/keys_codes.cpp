// Key codes of characters: the PC keyboard's scan code in the high byte.
#include <cctype>
#include <cstring>

#include "kit/keys.h"

namespace {

// Scan codes of the letters a to z.
constexpr unsigned char LETTER_SCAN[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

struct Punctuation {
    const char* chars;  // the unshifted and shifted character of one key
    unsigned char scan;
};

constexpr Punctuation KEYS[] = {
    {"1!", 0x02}, {"2@", 0x03}, {"3#", 0x04}, {"4$", 0x05},  {"5%", 0x06}, {"6^", 0x07},
    {"7&", 0x08}, {"8*", 0x09}, {"9(", 0x0A}, {"0)", 0x0B},  {"-_", 0x0C}, {"=+", 0x0D},
    {"[{", 0x1A}, {"]}", 0x1B}, {";:", 0x27}, {"'\"", 0x28}, {"`~", 0x29}, {"\\|", 0x2B},
    {",<", 0x33}, {".>", 0x34}, {"/?", 0x35}, {" ", 0x39},
};

int scan_of(unsigned char c) {
    if (std::isalpha(c)) return LETTER_SCAN[std::tolower(c) - 'a'];
    if (c >= 1 && c <= 26) {  // Ctrl-letters, and Tab, Enter, Backspace among them
        if (c == 0x09) return 0x0F;
        if (c == 0x0D) return 0x1C;
        if (c == 0x08) return 0x0E;
        return LETTER_SCAN[c - 1];
    }
    if (c == 0x1B) return 0x01;
    for (const Punctuation& key : KEYS)
        if (c != 0 && std::strchr(key.chars, c)) return key.scan;
    return 0;
}

}  // namespace

int alt_key(char letter) {
    const unsigned char c = static_cast<unsigned char>(letter);
    if (!std::isalpha(c)) return 0;
    return LETTER_SCAN[std::tolower(c) - 'a'] << 8;
}

int char_key(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return scan_of(byte) << 8 | byte;
}
