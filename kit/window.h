// Windows on the kit's screen: each saves the cells it covers (and those of
// its shadow) and gives them back when it closes. Operations beginning with w
// act on the active window, in coordinates relative to its interior. The
// active window is always the topmost: wactiv lifts the windows above the
// chosen one off the screen, lays them back and lays the chosen one on top,
// so windows can be closed in any order.
//
// The screen cursor follows the active window's cursor; wopen puts it at the
// interior's first cell and wclose puts it back where it was before the open.
// When a window closes or is activated and the window then active has a
// non-zero help category, that category becomes the current one.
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

// Border texts are drawn over the border line between the corners, without
// erasing what is already there; a text that does not fit is clipped and
// gives W_STRLONG, a window without border W_NOBORDER.
int wtitle(const char* text, int pos, int attr);
int wtitle_at(const char* text, int col, int attr);              // col from the window's left edge
int wmessage(const char* text, int side, int offset, int attr);  // offset from the left edge
// One column right of the window and one row below it; the cells keep their
// characters and take attr. Cells off the screen are left out.
int wshadow(int attr);
// Draws the active window's border again in btype and attr, over its title
// and border texts (W_NOBORDER for a window without one, W_INVBTYPE for
// BOX_NONE or an unknown type).
int wborder(int btype, int attr);
int wcclear(int attr);  // blanks in attr, cursor to 0,0; the text attribute stays
int wclreol();          // blanks in the text attribute from the cursor to the row's end
int wgotoxy(int row, int col);
void wreadcur(int* row, int* col);
int wtextattr(int attr);
// Text at the cursor in the text attribute, with the control characters
// 07h (beep), 08h (back one column), 09h (to the next multiple of 8), 0Ah
// (next row, column 0), 0Dh (column 0) and the escapes ESC letter value:
// A attribute, B background (a colour 0-7 or a background attribute such as
// 0x10), F foreground (only bits 0-2 change), R row, C column. Other bytes are
// drawn as their glyphs. Text wraps at the right edge; at the bottom the
// interior scrolls up one row, blank in the text attribute. Wrap and scroll
// wait for the next character, so filling the last cell or ending the last
// row with a line feed scrolls nothing. An unknown or cut escape gives
// W_INVFORMT, a row or column outside the interior W_INVCOORD; the rest of the
// text is written all the same.
int wputc(int ch);
int wputs(const char* text);
int wprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int wvprintf(const char* fmt, va_list args);
// These two write every byte as its glyph, clipped at the right edge
// (W_STRLONG), and leave the cursor where it is.
int wcenters(int row, int attr, const char* text);
int wprints(int row, int col, int attr, const char* text);

// The active window's geometry, for those that lay text out in it.
int wrows();                              // interior rows
int wcols();                              // interior columns
void wscreen_origin(int* row, int* col);  // screen position of the interior's first cell
int wattr();  // the interior attribute the active window was opened with; 0 when none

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
