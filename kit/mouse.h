// Mouse support: clicks arrive through the key reader (left = Enter, right = Esc).
#pragma once

constexpr int MS_CURS = 1;  // mouse cursor shown while menus and lists wait
constexpr int MS_KEYS = 2;  // movement and buttons read as keys

int msinit();              // non-zero when a mouse is present
void mssupport(int mode);  // MS_CURS | MS_KEYS
int msmode();              // the mode bits in force
void msshowcur();
void mshidecur();
bool mscursor_shown();
void msgotoxy(int row, int col);
