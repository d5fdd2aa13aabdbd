/*
 * Keeps a printer's character settings and turns them into the pitch, height and style of the next
 * character. The two apply functions change the flags of an EscpFont and return false for what
 * they do not handle, so the caller can try other meanings; the flags are combined only when
 * pitch, cap_height or style is asked for.
 */
#include "render/escp_font.h"

#include "render/units.h"

namespace vexalo::render {

Unit EscpFont::pitch(EscpFamily family) const {
    // Elite is tested first and wins if both flags are set, so a command choosing 15 cpi has to
    // clear it.
    Unit p = elite ? kElite : fifteen ? kFifteen : kPica;
    // Condensed follows from pica; from elite only on 24-pin printers (20
    // cpi), as elite wins over condensed on the 9-pin ones; not at 15 cpi.
    if (condensed && !fifteen) {
        if (!elite)
            p = kCondensedPica;
        else if (family == EscpFamily::twenty_four_pin)
            p = kCondensedElite;
    }
    // Doubles once even when both flags are set.
    if (expanded || expanded_line) p *= 2;
    return p;
}

Unit EscpFont::cap_height(EscpFamily family) const {
    const Unit caps = family == EscpFamily::twenty_four_pin ? 18 * per_inch(180) : 7 * per_inch(72);
    return double_height ? 2 * caps : caps;
}

// A snapshot: later commands do not alter a style already returned.
TextStyle EscpFont::style(EscpFamily family) const {
    TextStyle s;
    s.advance = pitch(family);
    s.cap_height = cap_height(family);
    // Bold and double strike look the same but are kept apart, so ESC F does not cancel ESC G.
    s.bold = bold || double_strike;
    s.italic = italic;
    s.underline = underline;
    s.double_height = double_height;
    return s;
}

bool apply_font_command(EscpFont& font, std::uint8_t letter, std::uint8_t n, EscpFamily family) {
    const bool ibm = family == EscpFamily::proprinter;
    // Any value other than 1 or the digit 1 switches off.
    const bool on = n == 1 || n == '1';
    switch (letter) {
        case 'E':
            font.bold = true;
            return true;
        case 'F':
            font.bold = false;
            return true;
        case 'G':
            font.double_strike = true;
            return true;
        case 'H':
            font.double_strike = false;
            return true;
        case 14:
            font.expanded_line = true;
            return true;
        case 15:
            font.condensed = true;
            return true;
        case 'W':
            font.expanded = on;
            return true;
        case '-':
            font.underline = on;
            return true;
        case 'w':
            font.double_height = on;
            return true;
        case 'g':
            font.fifteen = true, font.elite = false;
            return true;
        default:
            break;
    }
    if (ibm) {
        // Returning false leaves ESC 4 and 5 to the caller, which gives them their Proprinter
        // meaning.
        if (letter != ':') return false;  // 12 cpi; on Epson printers a font copy
        font.elite = true;
        return true;
    }
    switch (letter) {
        case 'M':
            font.elite = true, font.fifteen = false;
            return true;
        case 'P':
            font.elite = false, font.fifteen = false;
            return true;
        case '4':
            font.italic = true;
            return true;
        case '5':
            font.italic = false;
            return true;
        case '!':  // master select
            // Each bit sets or clears its flag: 41 is 32 + 8 + 1, expanded bold elite, and 0
            // clears them all. Double height and the one-line width are left alone.
            font.elite = n & 1;
            font.fifteen = false;
            font.condensed = n & 4;
            font.bold = n & 8;
            font.double_strike = n & 16;
            font.expanded = n & 32;
            font.italic = n & 64;
            font.underline = n & 128;
            return true;
        default:
            return false;
    }
}

bool apply_font_control(EscpFont& font, std::uint8_t byte, EscpFamily family) {
    switch (byte) {
        case 14:
            font.expanded_line = true;
            return true;
        case 15:
            font.condensed = true;
            return true;
        case 18:
            font.condensed = false;
            if (family == EscpFamily::proprinter) font.elite = false;  // DC2 is 10 cpi there
            return true;
        case 20:
            // Ends only the width set by SO; that of ESC W 1 stays.
            font.expanded_line = false;
            return true;
        default:
            return false;
    }
}

}  // namespace vexalo::render
