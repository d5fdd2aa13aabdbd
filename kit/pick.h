// Pick lists: a list of strings in a window of its own, laid out in as many
// columns as fit (row by row: entry i in row i / columns, column
// i % columns), scrolled by rows when longer than the window.
//
// Keys: the arrows (Left and Right by one entry, Up and Down by one row),
// Home and End (first and last entry), PgUp and PgDn (a window's worth of
// rows, stopping at the first or last entry); a typed character moves the bar
// to the next entry beginning with it, without regard to case, continuing
// from the top after the last entry; Enter (or a left click on an entry)
// chooses; Esc cancels. The help category is left alone.
#pragma once

using PickOpenFunc = void (*)();

// Opens a window over the screen rectangle (inclusive) with box type btype,
// border attribute battr and interior attribute wattr, calls open (null for
// none) right after, and shows strings (ended by a null entry) with the bar
// in barattr on entry initial (entry 0 when initial lies outside the list).
// Returns the chosen index, or -1: last-error code 1 after Esc (or Enter on
// an empty list), 2 when the window could not be opened, 5 for a rectangle
// without room for an entry. The window closes before it returns.
int wpickstr(int srow, int scol, int erow, int ecol, int btype, int battr, int wattr, int barattr,
             const char* const* strings, int initial, PickOpenFunc open);
