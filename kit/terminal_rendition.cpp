#include "kit/terminal_rendition.h"

namespace {

struct PcColours {
    int fg, bg;
};

// The colours a cell is drawn in, after what each mode does to them.
PcColours pc_colours(TerminalBackend::ColorMode mode, uint8_t attr) {
    PcColours c{attr & 0x0F, attr >> 4 & 7};
    if (mode == TerminalBackend::COLOR8) {
        c.fg &= 7;
        // Light grey on light grey has no pair here: black on light grey
        // keeps a bright text readable, a dim one is invisible anyway.
        if (c.fg == 7 && c.bg == 7) c.fg = 0;
    }
    return c;
}

}  // namespace

short curses_color(int pc) {
    return static_cast<short>((pc & 8) | (pc & 2) | (pc & 1) << 2 | (pc & 4) >> 2);
}

Rendition rendition(TerminalBackend::ColorMode mode, uint8_t attr) {
    Rendition r;
    if (attr & 0x80) r.attrs |= A_BLINK;
    const PcColours c = pc_colours(mode, attr);
    switch (mode) {
        case TerminalBackend::COLOR16:
            break;
        case TerminalBackend::COLOR8:
            if (attr & 8) r.attrs |= A_BOLD;
            r.hide_glyph = (attr & 0x7F) == 0x77;
            break;
        case TerminalBackend::MONO:
            if (attr & 8) r.attrs |= A_BOLD;
            // Green, cyan, brown and light grey are the light backgrounds.
            if (c.bg == 2 || c.bg == 3 || c.bg == 6 || c.bg == 7) r.attrs |= A_REVERSE;
            return r;
    }
    r.fg = curses_color(c.fg);
    r.bg = curses_color(c.bg);
    return r;
}

short rendition_pair(TerminalBackend::ColorMode mode, uint8_t attr) {
    const PcColours c = pc_colours(mode, attr);
    switch (mode) {
        case TerminalBackend::COLOR16:
            return static_cast<short>(1 + c.bg * 16 + c.fg);
        case TerminalBackend::COLOR8:
            return static_cast<short>(1 + c.bg * 8 + c.fg);
        case TerminalBackend::MONO:
            break;
    }
    return 0;
}
