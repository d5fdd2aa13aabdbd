// The page header of a catalogue, the text centring of headers and captions,
// and the two paper-movement commands of the Print menu.
#pragma once

constexpr const char* VERSION_LINE = "Vexalo Version 2.7 by TULMA Technologies";
constexpr int HEADER_WIDTH = 70;
constexpr int CENTERSTR_MAX = 150;

// The text trimmed of surrounding white space and padded with blanks on both
// sides to width (the odd blank goes behind). The result lives in one static
// buffer, overwritten by the next call; a text longer than 150 characters is
// cut there.
const char* centerstr(const char* text, int width);

// The three header lines: the version line, the title, "For Library " + path.
void printpagehead(const char* title, const char* library_path);

// Select functions of the "Form Feed" and "Line Feed" menu items; each is one
// printing operation of its own.
void print_formfeed();
void print_linefeed();
