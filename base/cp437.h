// The PC character set (code page 437) as the terminal shows it: a Unicode
// glyph for every byte, and for terminals without UTF-8 a line-drawing or
// ASCII stand-in, so that no byte ever reaches the terminal as a control.
#pragma once

#include <cstdint>
#include <string>

// The glyph of a CP437 byte; 0x00 is a blank, 0x01-0x1F and 0x7F are the PC's
// pictures (smileys, arrows, the house), 0xFF a no-break space.
char32_t cp437_to_unicode(uint8_t byte);

// The CP437 byte showing code point u, or -1 when the PC has no such glyph.
int unicode_to_cp437(char32_t u);

// Appends the UTF-8 bytes of a code point.
void append_utf8(std::string& out, char32_t u);

// What a terminal without UTF-8 draws for a CP437 byte.
struct NarrowGlyph {
    enum Kind : uint8_t {
        ASCII,          // ch is a printable ASCII character
        ACS,            // ch is the curses alternate-character letter (NCURSES_ACS(ch))
        REVERSE_BLANK,  // a blank in reverse video: solid and half blocks
    } kind;
    char ch;
};
NarrowGlyph cp437_narrow(uint8_t byte);
