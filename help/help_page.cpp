// Page display of the help window: a category's text page by page, the page
// indicator on the bottom border, and the page's see-also references offered
// as a menu inside the window.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "help/help_carets.h"
#include "help/help_file.h"
#include "help/help_state.h"
#include "help/help_window.h"
#include "kit/helpstack.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/window.h"

namespace {

// The see-also references of the page shown, each a copy of its text.
char* references[HELP_MAX_REFERENCES];
int reference_count = 0;
bool reference_menu_begun = false;

// Whether a reference is open carries over lines and pages; it is reset only
// when the help window opens.
bool reference_open = false;

void free_references() {
    for (int i = 0; i < reference_count; ++i) std::free(references[i]);
    reference_count = 0;
}

// The bottom-border character of a box type, which the indicators' lines use.
char bottom_border_char(int btype) {
    static const unsigned char chars[] = {0xC4, 0xCD, 0xC4, 0xCD, 0xDF, ' '};
    return static_cast<char>(btype >= 0 && btype <= 5 ? chars[btype] : 0xC4);
}

std::string page_indicator(int page, bool at_end) {
    std::string line(5, bottom_border_char(help_def.btype));
    if (page > 0 && !at_end) return "PgUp/PgDn";
    if (page == 0 && !at_end) return line + "PgDn";
    if (page > 0) return line + "PgUp";
    return line + line.substr(0, 4);
}

// Offers a reference at its place on the page. One the window cannot hold
// whole (scrolled off the top included), one past the thirtieth, an empty
// one and one whose copy cannot be made are shown as text only.
void offer_reference(const char* text, int len, int row, int column) {
    if (len == 0 || reference_count >= HELP_MAX_REFERENCES) return;
    if (row < 0 || row >= wrows() || column + len > wcols()) return;
    char* copy = static_cast<char*>(std::malloc(len + 1));
    if (copy == nullptr) return;
    std::memcpy(copy, text, len);
    copy[len] = '\0';
    if (!reference_menu_begun) {
        wmenubegc();
        reference_menu_begun = true;
    }
    if (wmenuitem(row, column, copy, static_cast<unsigned char>(copy[0]),
                  HELP_REFERENCE_TAG + reference_count, 0, nullptr, 0, 0) != 0) {
        std::free(copy);
        return;
    }
    references[reference_count++] = copy;
}

void write_piece(const char* text, int len) {
    char piece[HELP_LINE_MAX + 1];
    std::memcpy(piece, text, len);
    piece[len] = '\0';
    wputs(piece);
}

// Writes a text line, carets left out, and offers the references it closes.
void show_line(const HelpLine& line, int row) {
    HelpScan scan;
    help_scan_line(line.text, reference_open, scan);
    for (int i = 0; i < scan.count; ++i) {
        const HelpPiece& p = scan.pieces[i];
        write_piece(line.text + p.start, p.len);
        if (p.reference) offer_reference(line.text + p.start, p.len, row, p.column);
    }
}

// How many rows the page from the file's position scrolls the window by:
// the line feed of each line past the window's last row scrolls it one row.
// The file is left where it was.
int page_scroll() {
    const long start = std::ftell(help_file_handle);
    HelpLine line;
    int lines = 0;
    while (help_read_line(help_file_handle, line) == HelpLineKind::text) ++lines;
    std::fseek(help_file_handle, start, SEEK_SET);
    return std::max(lines - (wrows() - 1), 0);
}

// Reads and shows one page from the file's position; true when the text
// ended on it. Its references are placed where their lines stand once the
// page is written.
bool show_page() {
    const int scroll = page_scroll();
    HelpLine line;
    for (int row = -scroll;; ++row) {
        HelpLineKind kind = help_read_line(help_file_handle, line);
        if (kind == HelpLineKind::end) return true;
        if (kind == HelpLineKind::page_break) return false;
        show_line(line, row);
    }
}

// Runs the page's reference menu; the chosen reference's index, or -1.
int run_reference_menu(int page, bool at_end) {
    if (page > 0) setonkey(KEY_PGUP, help_ref_pgup, 0);
    if (!at_end) setonkey(KEY_PGDN, help_ref_pgdn, 0);
    setonkey(KEY_ESC, help_ref_esc, 0);
    wmenuend(HELP_REFERENCE_TAG, MT_FREE | MT_CHARMOVE, 0, 0, help_def.selattr, help_def.selattr,
             help_def.selattr, help_def.barattr);
    int tag = wmenuget();
    setonkey(KEY_PGUP, nullptr, 0);
    setonkey(KEY_PGDN, nullptr, 0);
    setonkey(KEY_ESC, nullptr, 0);
    reference_menu_begun = false;
    int chosen = tag - HELP_REFERENCE_TAG;
    return chosen >= 0 && chosen < reference_count ? chosen : -1;
}

// After a chosen reference: the file at the category to show from its start.
long follow_reference(int chosen, long category_start) {
    if (help_find_name(references[chosen])) return std::ftell(help_file_handle);
    std::fseek(help_file_handle, category_start, SEEK_SET);
    return category_start;
}

void new_page() {
    wcclear(help_def.winattr);
    free_references();
}

}  // namespace

void help_show_text() {
    long category_start = std::ftell(help_file_handle);
    int page = 0;
    reference_count = 0;
    reference_menu_begun = false;
    reference_open = false;  // the window has just opened
    wtextattr(help_def.textattr);
    for (;;) {
        bool at_end = show_page();
        for (;;) {
            wmessage(page_indicator(page, at_end).c_str(), BBOTTOM, 52, help_def.winattr);
            if (reference_count > 0) {
                int chosen = run_reference_menu(page, at_end);
                if (chosen >= 0) {
                    category_start = follow_reference(chosen, category_start);
                    page = 0;
                    new_page();
                    break;
                }
                free_references();
            }
            int key = getxch();
            if (key == KEY_ESC) {
                kbclear();
                return;
            }
            if (key != KEY_PGUP && key != KEY_PGDN) continue;
            int n = help_seek_page(category_start, key == KEY_PGUP ? page - 1 : page + 1);
            if (n == page) continue;
            page = n;
            new_page();
            break;
        }
    }
}

int16_t help_seek_page(long start, int n) {
    std::fseek(help_file_handle, start, SEEK_SET);
    long page_start = start;
    int16_t i = 0;
    HelpLine line;
    if (n > INT16_MAX) n = INT16_MAX;
    while (i < n) {
        HelpLineKind kind = help_read_line(help_file_handle, line);
        long after = std::ftell(help_file_handle);
        if (kind == HelpLineKind::end) {
            std::fseek(help_file_handle, page_start, SEEK_SET);
            break;
        }
        if (kind == HelpLineKind::page_break) {
            ++i;
            page_start = after;
        }
    }
    return i;
}

// Each turns its key into an end of the reference menu (the first Esc)
// followed by that key, and removes its own hot key.
void help_ref_esc() {
    kbput(KEY_ESC);
    kbput(KEY_ESC);
    setonkey(KEY_ESC, nullptr, 0);
}

void help_ref_pgdn() {
    kbput(KEY_ESC);
    kbput(KEY_PGDN);
    setonkey(KEY_PGDN, nullptr, 0);
}

void help_ref_pgup() {
    kbput(KEY_ESC);
    kbput(KEY_PGUP);
    setonkey(KEY_PGUP, nullptr, 0);
}
