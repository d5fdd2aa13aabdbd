// Mouse support: clicks arrive through the key reader (left = Enter, right = Esc).
#pragma once

// The mode bits: bit 0 makes buttons (and movement) read as keys, bit 1 shows
// the pointer while menus and lists wait. Clicks reach the key reader only
// while MS_KEYS is on; start-up sets 3 when a mouse is present.
constexpr int MS_KEYS = 1;
constexpr int MS_CURS = 2;

int msinit();              // non-zero when a mouse is present (the backend has one)
void mssupport(int mode);  // MS_CURS | MS_KEYS
int msmode();              // the mode bits in force
void msshowcur();
void mshidecur();
bool mscursor_shown();
void msgotoxy(int row, int col);
