/*
 * Cuts one line at its carets into slices of the original text, listed from left to right without
 * copying a byte, while the open state stays with the caller.
 */
#include "help/help_carets.h"

#include <cstring>

static void add_piece(HelpScan& scan, int start, int len, int column, bool reference) {
    scan.pieces[scan.count++] = HelpPiece{start, len, column, reference};
}

void help_scan_line(const char* line, bool& reference_open, HelpScan& scan) {
    scan.count = 0;
    int pos = 0, column = 0;
    for (;;) {
        const char* caret = std::strchr(line + pos, '^');
        if (caret == nullptr) {
            add_piece(scan, pos, static_cast<int>(std::strlen(line + pos)), column, false);
            return;
        }
        int at = static_cast<int>(caret - line);
        if (caret[1] == '^') {
            // The slice keeps the first caret and skips the second: "a^^b" gives "a^" at column 0
            // and "b" at column 2.
            add_piece(scan, pos, at - pos + 1, column, false);
            column += at - pos + 1;
            pos = at + 2;
        } else {
            reference_open = !reference_open;
            add_piece(scan, pos, at - pos, column, !reference_open);
            column += at - pos;
            pos = at + 1;
        }
    }
}
