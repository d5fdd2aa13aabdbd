// How a PC attribute shows on the terminal in each colour mode: the curses
// attributes and the colours (curses numbering), shared by the frames the
// kit writes itself and those curses draws.
#pragma once

#include <cstdint>

#include "kit/terminal.h"
#include "kit/terminal_curses.h"

struct Rendition {
    attr_t attrs = A_NORMAL;
    short fg = -1, bg = -1;  // curses colours; -1 without colours
    bool hide_glyph = false;
    bool operator==(const Rendition&) const = default;
};

// PC colours are blue 1, green 2, red 4; curses has red 1, green 2, blue 4.
short curses_color(int pc);

Rendition rendition(TerminalBackend::ColorMode mode, uint8_t attr);

// The colour pair of the fixed table start_colors builds: 1 + bg*16 + fg
// for 16 colours, 1 + bg*8 + fg for 8, in PC numbering; 0 in monochrome.
short rendition_pair(TerminalBackend::ColorMode mode, uint8_t attr);
