// The catalogue print run of the screen: the five entry points of the Print
// menu, the library loops with their pick lists, and the catalogue procedures
// with their title and status windows.
#pragma once

#include "print/pictable.h"

constexpr int DIRNAME_MAX = 72;  // directory, base name and extension

// The library path of the catalogue being printed: directory text and base name.
extern char dirname[DIRNAME_MAX + 1];

void print_newsmast();
void print_printmast();
void print_printshop();
void print_printshop_pog();
void print_printshop_png();

// The library loops: title window, library list with "(New Dir)", picks.
void print_old_newsmast(const char* kind, char* directory, void (*prepick)());
void print_old_printshop(const char* kind, const char* names_ext, const char* pictures_ext);
void print_new_printshop(const char* kind, const char* names_ext, const char* pictures_ext);

// One library's catalogue with its status window: 0 when it ran (to its end
// or until stopped), -1 when a file could not be opened (after the message).
int print_cat_nm(const char* kind, const char* library_path, pic_cell* const* cells);
int print_cat_ps(const char* library_path, pic_cell* const* cells, const char* kind,
                 const char* names_ext, const char* pictures_ext);
int print_cat_ps_new(const char* library_path, pic_cell* const* cells, const char* kind,
                     const char* names_ext, const char* pictures_ext);

void openwind_printtitle(const char* kind);
void openwind_printstat(const char* library_path);
// Lists the row's pictures in the status window, numbered from *number on,
// and advances *number.
void listpics(int count, pic_cell* const* cells, int* number);
