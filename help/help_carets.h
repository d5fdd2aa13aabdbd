// See-also references in a help text line: a caret opens one, the next
// single caret closes it, two carets in a row show one caret. Whether a
// reference is open carries over from line to line.
#pragma once

#include "help/help_file.h"

struct HelpPiece {
    int start = 0;           // offset in the line
    int len = 0;             // bytes to show
    int column = 0;          // characters shown before it on the line
    bool reference = false;  // the piece closes a reference: its text names a category
};

struct HelpScan {
    HelpPiece pieces[HELP_LINE_MAX + 1];
    int count = 0;
};

// Splits a NUL-terminated line into the pieces to show, carets left out.
// The last piece is the rest of the line, line feed included.
void help_scan_line(const char* line, bool& reference_open, HelpScan& scan);
