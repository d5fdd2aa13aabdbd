// The window stack shared by the kit's window files.
#pragma once

#include <vector>

#include "kit/screen.h"
#include "kit/window.h"

struct ShadowCell {
    int row, col;
    Cell under;
};

struct Window {
    WINDOW_HANDLE handle = 0;
    int srow = 0, scol = 0, erow = 0, ecol = 0;
    int btype = BOX_NONE;
    int battr = 0, wattr = 0;
    int fill = ' ';
    int attr = 0;          // text attribute in force
    int row = 0, col = 0;  // cursor in the interior; may stand one past the end (wrap pending)
    int help = 0;
    int open_crow = 0, open_ccol = 0;  // screen cursor when it opened, given back on close
    bool shadowed = false;
    int shadow_attr = 0x07;
    std::vector<Cell> under;  // the rectangle's cells beneath the window
    std::vector<ShadowCell> shadow;

    int border() const { return btype == BOX_NONE ? 0 : 1; }
    int top() const { return srow + border(); }
    int left() const { return scol + border(); }
    int rows() const { return erow - srow + 1 - 2 * border(); }
    int cols() const { return ecol - scol + 1 - 2 * border(); }
    int width() const { return ecol - scol + 1; }
};

// The active window (the top of the stack); nullptr, with W_NOACTIVE set,
// when none is open.
Window* active_window();
// Puts the screen cursor where the active window's cursor is.
void sync_cursor(const Window& w);
// Drops every window without touching the screen.
void windows_reset();
