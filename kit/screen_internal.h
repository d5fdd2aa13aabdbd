// The kit's own access to the screen model, beside the public one: raw
// attributes (as given, before the monochrome mapping) and the dirty flag.
#pragma once

#include "kit/screen.h"

Cell screen_raw(int row, int col);
// Presents the screen when something changed since it was last presented.
void screen_present_if_dirty();
// Back to a blank screen in attribute 7, cursor home, visible and normal,
// monochrome mapping off.
void screen_reset();

struct CursorState {
    int row, col;
    bool visible;
    int shape;
};
CursorState cursor_state();
void set_cursor_state(const CursorState& state);
