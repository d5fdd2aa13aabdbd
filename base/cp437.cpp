/*
 * Translates between CP437 bytes, Unicode code points and what a terminal can draw, through
 * constant tables. Two ways lead to the screen: cp437_to_unicode gives a code point that
 * append_utf8 can encode, while cp437_narrow gives a curses letter or an ASCII look-alike.
 * unicode_to_cp437 goes backwards by searching through cp437_to_unicode, so both directions follow
 * the same tables. Nothing is kept between calls.
 */
#include "base/cp437.h"

namespace {

// 0x00 and 0x20-0x7E map to themselves (0x00 as a blank); the rest from here.
constexpr char32_t kLow[32] = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

// Indexed by byte - 0x80, so the order matters: 0xE3 is entry 99, the π. Full rows hold 15 glyphs,
// not 16. A missing entry would still compile and leave a zero at the end.
constexpr char32_t kHigh[128] = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',      U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',      U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
    U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',      U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
    U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',      U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ',
    U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',      U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// ASCII look-alikes for the bytes outside 0x20-0x7E; where curses has a
// line-drawing character, kAcs below takes precedence.
constexpr char kLowAscii[] = " oo*****#o#**dd*><|!PS_|^v><L-^v";
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "++++++++++++####"
    "aBGpSsutFTOd8fen"
    "=+><()/~o..vn2# ";
// 32 and 128 characters plus the closing NUL: a look-alike dropped or added would shift those
// after it onto the wrong bytes.
static_assert(sizeof(kLowAscii) == 33 && sizeof(kHighAscii) == 129);

struct AcsEntry {
    uint8_t byte;
    char letter;
};
// Double lines fall back to the single ones: curses has no double set.
constexpr AcsEntry kAcs[] = {
    {0x04, '`'}, {0x07, '~'}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','}, {0x9C, '}'},
    {0xB0, 'h'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'}, {0xBA, 'x'}, {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'},
    {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'}, {0xC4, 'q'},
    {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'}, {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'},
    {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'},
    {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'},
    {0xDA, 'l'}, {0xE3, '{'}, {0xF1, 'g'}, {0xF2, 'z'}, {0xF3, 'y'}, {0xF8, 'f'},
};

// The full block and the four halves all become the same blank, so a half block fills its whole
// cell.
bool is_block(uint8_t byte) {
    return byte >= 0xDB && byte <= 0xDF;
}

}  // namespace

char32_t cp437_to_unicode(uint8_t byte) {
    if (byte < 0x20) return kLow[byte];
    if (byte < 0x7F) return byte;
    if (byte == 0x7F) return U'⌂';
    return kHigh[byte - 0x80];
}

int unicode_to_cp437(char32_t u) {
    if (u >= 0x20 && u < 0x7F) return static_cast<int>(u);
    // Byte 0x00 shares the blank with 0x20, which is the one to type.
    for (int b = 1; b < 256; ++b) {
        // The lowest matching byte wins: U+2665 gives 3. A control code such as U+000A is in no
        // table and ends at -1.
        if (cp437_to_unicode(static_cast<uint8_t>(b)) == u) return b;
    }
    return -1;
}

NarrowGlyph cp437_narrow(uint8_t byte) {
    if (is_block(byte)) return {NarrowGlyph::REVERSE_BLANK, ' '};
    // Searched before the ASCII tables, which have an entry for these bytes too: 0xCD gives the
    // ACS letter 'q' here, not the '-' of kHighAscii.
    for (const AcsEntry& e : kAcs) {
        if (e.byte == byte) return {NarrowGlyph::ACS, e.letter};
    }
    if (byte < 0x20) return {NarrowGlyph::ASCII, kLowAscii[byte]};
    if (byte < 0x7F) return {NarrowGlyph::ASCII, static_cast<char>(byte)};
    if (byte == 0x7F) return {NarrowGlyph::ASCII, '^'};
    return {NarrowGlyph::ASCII, kHighAscii[byte - 0x80]};
}

// The lead byte tells the length and each further byte carries six bits: U+2502 gives 0xE2 0x94
// 0x82.
void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}
