// Windows on the kit's screen: each saves the cells it covers (and those of
// its shadow) and gives them back when it closes. Operations beginning with w
// act on the active window, in coordinates relative to its interior.
#pragma once

#include <cstdarg>

using WINDOW_HANDLE = int;  // 0 = none

enum BoxType {
    BOX_SINGLE = 0,
    BOX_DOUBLE = 1,
    BOX_SNGDBL = 2,
    BOX_DBLSNG = 3,
    BOX_BLOCK = 4,
    BOX_NONE = 5
};
enum TitlePos { TLEFT = 0, TCENTER = 1, TRIGHT = 2 };
enum BorderSide { BTOP = 0, BBOTTOM = 1 };

// Opens a window over the screen rectangle (inclusive) and makes it active;
// 0 on failure with the last-error code set.
WINDOW_HANDLE wopen(int srow, int scol, int erow, int ecol, int btype, int battr, int wattr);
int wclose();  // closes the active window; the one below becomes active
int wactiv(WINDOW_HANDLE handle);
WINDOW_HANDLE whandle();  // the active window, 0 when none
int wcount();             // windows open

int wtitle(const char* text, int pos, int attr);
int wtitle_at(const char* text, int col, int attr);  // col on the top border
int wmessage(const char* text, int side, int offset, int attr);
int wshadow(int attr);
int wcclear(int attr);
int wclreol();
int wgotoxy(int row, int col);
void wreadcur(int* row, int* col);
int wtextattr(int attr);
int wputc(int ch);
int wputs(const char* text);
int wprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int wvprintf(const char* fmt, va_list args);
int wcenters(int row, int attr, const char* text);
int wprints(int row, int col, int attr, const char* text);  // no control characters interpreted

// The active window's geometry, for those that lay text out in it.
int wrows();                              // interior rows
int wcols();                              // interior columns
void wscreen_origin(int* row, int* col);  // screen position of the interior's first cell

// The CP437 characters of a box type's border (nullptr for BOX_NONE or an
// unknown type); the solid box has different top and bottom lines.
struct BoxChars {
    unsigned char tl, tr, bl, br, top, bottom, left, right;
};
const BoxChars* box_chars(int btype);

void setfillch(int ch);  // the fill character of windows opened from now on
int fillch();

// Each window's help category slot.
int wgethelpcat(WINDOW_HANDLE handle);
void wsethelpcat(WINDOW_HANDLE handle, int category);
