// The catalogue print run of the screen: the five entry points of the Print
// menu, each a loop of picks from its family's library list, and the title
// and status windows of a catalogue.
#pragma once

#include <string>

#include "print/catalog.h"
#include "print/pictable.h"

constexpr int DIRNAME_MAX = 72;  // directory, base name and extension

void print_newsmast();
void print_printmast();
void print_printshop();
void print_printshop_pog();
void print_printshop_png();

// The directory text of a family in the configuration, bounded to its field.
std::string family_directory(const library_family& family);

void openwind_printtitle(const char* kind);
void openwind_printstat(const char* library_path);
// Lists the row's pictures in the status window, numbered from *number on,
// and advances *number.
void listpics(int count, pic_cell* const* cells, int* number);
