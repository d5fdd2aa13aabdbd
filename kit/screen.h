// The 80 x 25 PC text screen held in memory: a CP437 character and a PC
// attribute per cell, and the cursor. Backends only present it.
#pragma once

#include <cstdint>

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;

struct Cell {
    uint8_t ch;
    uint8_t attr;
    bool operator==(const Cell&) const = default;
};

struct ScreenImage;  // a saved copy of the whole screen and cursor

// Raw access to the screen model (windows draw through these). Cells keep the
// attribute they were given; screen_cell gives it as shown, through the
// monochrome mapping when that is on, so switching the mapping affects what
// is already on the screen.
Cell screen_cell(int row, int col);
void screen_put(int row, int col, Cell cell);  // ignores cells off the screen

// Marks the screen for presenting and hands it to the backend now.
void screen_refresh();

void videoinit();  // a backend without colours switches the monochrome mapping on
// 1 snow checking, 2 BIOS writing (both accepted, no effect), 3 monochrome
// mapping on; 0 when accepted, -1 for anything else.
int setvparam(int param);
bool mono_mapping();
void set_mono_mapping(bool on);
// The attribute as the kit shows it: the monochrome mapping when it is on.
uint8_t mapattr(int attr);

void gotoxy_(int row, int col);
void readcur(int* row, int* col);
void hidecur();
void showcur();
bool cursor_visible();
void setcurshape(int shape);  // 0 = normal underline, 1 = block
int curshape();

void cclrscrn(int attr);  // clears the whole screen to blanks in attr

ScreenImage* ssave();               // cells and cursor position; nullptr when memory runs out
void srestore(ScreenImage* image);  // gives the cells and the cursor position back and frees it
