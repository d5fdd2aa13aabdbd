// Presenting the kit's screen: frames the kit writes itself on a UTF-8
// terminal whose strings it knows, and through curses everywhere else.
#include <cstdio>
#include <string>

#include "base/cp437.h"
#include "kit/terminal.h"
#include "kit/terminal_curses.h"
#include "kit/terminal_frame.h"
#include "kit/terminal_rendition.h"
#include "kit/terminal_restore.h"

namespace {

constexpr const char* kQuitHint = "Ctrl-C or Alt-X quits.";

std::string small_notice() {
    // Two ints of at most 11 characters each bring the text to 73, so it always fits.
    char notice[96];
    snprintf(notice, sizeof notice, "Please enlarge the terminal to 80 x 25 (it is %d x %d).", COLS,
             LINES);
    return notice;
}

// The cell carries its own attributes and colour pair, so the window's current ones need not be
// set as draw_cell does. setcchar wants the text ended by a null.
void wide_cell(TerminalBackend::ColorMode mode, Cell cell, cchar_t* cc) {
    const Rendition r = rendition(mode, cell.attr);
    const uint8_t ch = r.hide_glyph ? ' ' : cell.ch;
    wchar_t wide[2] = {static_cast<wchar_t>(cp437_to_unicode(ch)), L'\0'};
    setcchar(cc, wide, r.attrs, rendition_pair(mode, cell.attr), nullptr);
}

// The cursor as the kit's screen has it, and where.
CursorShape wanted_cursor(int* row, int* col) {
    readcur(row, col);
    const bool on =
        cursor_visible() && *row >= 0 && *row < SCREEN_ROWS && *col >= 0 && *col < SCREEN_COLS;
    if (!on) return CursorShape::HIDDEN;
    return curshape() == 1 ? CursorShape::BLOCK : CursorShape::NORMAL;
}

}  // namespace

// Moves *col to the next changed cell, copies the run from there into run (room for SCREEN_COLS
// cells) and returns its length, 0 at the row's end. With columns 3, 4 and 9 changed, the calls
// give 2 cells at 3, 1 at 9, then 0, the caller adding the length to col each time. The shadow is
// updated here already, so the caller must draw what it takes.
int TerminalBackend::take_run(int row, int* col, Cell* run) {
    const auto changed = [&](int c) {
        return redraw_ || !(screen_cell(row, c) == shadow_[row * SCREEN_COLS + c]);
    };
    while (*col < SCREEN_COLS && !changed(*col)) ++*col;
    int n = 0;
    for (; *col + n < SCREEN_COLS && changed(*col + n); ++n) {
        run[n] = screen_cell(row, *col + n);
        shadow_[row * SCREEN_COLS + *col + n] = run[n];
    }
    return n;
}

// Each run of changed cells stored in one call (which neither moves the
// cursor nor scrolls at the bottom-right cell).
void TerminalBackend::draw_wide_row(int row) {
    Cell run[SCREEN_COLS];
    cchar_t wide[SCREEN_COLS];
    for (int col = 0, n = 0; (n = take_run(row, &col, run)) > 0; col += n) {
        for (int i = 0; i < n; ++i) wide_cell(colors_, run[i], &wide[i]);
        mvadd_wchnstr(row, col, wide, n);
    }
}

void TerminalBackend::draw_cell(int row, int col, Cell cell) {
    Rendition r = rendition(colors_, cell.attr);
    uint8_t ch = r.hide_glyph ? ' ' : cell.ch;
    NarrowGlyph g = cp437_narrow(ch);
    // Unsigned first, so a character above 127 cannot spill into the attribute bits.
    chtype c = static_cast<unsigned char>(g.ch);
    if (g.kind == NarrowGlyph::ACS) c = NCURSES_ACS(g.ch);
    // Toggled, not set: a cell already in reverse video has to turn back to show the opposite
    // blank.
    if (g.kind == NarrowGlyph::REVERSE_BLANK) r.attrs ^= A_REVERSE;
    attr_set(r.attrs, rendition_pair(colors_, cell.attr), nullptr);
    mvaddch(row, col, c);
}

// Has to follow all drawing, which moves the curses cursor, and come before refresh, which leaves
// the terminal's cursor there.
void TerminalBackend::place_cursor() {
    int row = 0, col = 0;
    const CursorShape shape = wanted_cursor(&row, &col);
    curs_set(static_cast<int>(shape));
    if (shape != CursorShape::HIDDEN) move(row, col);
}

void TerminalBackend::check_size() {
    bool small = LINES < SCREEN_ROWS || COLS < SCREEN_COLS;
    // A terminal that is still too small goes on, because the size in the notice may have changed.
    if (small == too_small_ && !small) return;
    too_small_ = small;
    redraw_ = true;
    if (frames_) {
        // When the terminal fits again nothing is cleared here: redraw_ makes the next frame a
        // whole one, which clears the notice.
        if (small) frame_notice();
        return;
    }
    erase();
    if (small) {
        attr_set(A_NORMAL, 0, nullptr);
        mvaddnstr(0, 0, small_notice().c_str(), COLS);
        if (LINES > 1) mvaddnstr(1, 0, kQuitHint, COLS);
        curs_set(0);
        refresh();
    }
}

// A complete frame of its own. It leaves the shadow alone; the redraw_ set by check_size brings
// the kit's cells back later.
void TerminalBackend::frame_notice() {
    frames_->begin(true);
    frames_->text(0, 0, small_notice(), COLS);
    if (LINES > 1) frames_->text(1, 0, kQuitHint, COLS);
    frames_->cursor(0, 0, CursorShape::HIDDEN);
    frame_write(frames_->finish());
}

void TerminalBackend::redraw_all() {
    // Makes the next curses refresh repaint from nothing, while redraw_ makes every cell count as
    // changed. On a too small terminal present returns early and redraw_ stays set until the
    // screen fits.
    clearok(curscr, TRUE);
    redraw_ = true;
    present();
}

void TerminalBackend::present_frame() {
    frames_->begin(redraw_);
    Cell run[SCREEN_COLS];
    for (int row = 0; row < SCREEN_ROWS; ++row)
        for (int col = 0, n = 0; (n = take_run(row, &col, run)) > 0; col += n)
            frames_->cells(row, col, run, n, LINES, COLS);
    // Cleared only after the last row, since begin and every take_run read it.
    redraw_ = false;
    int row = 0, col = 0;
    const CursorShape shape = wanted_cursor(&row, &col);
    frames_->cursor(row, col, shape);
    frame_write(frames_->finish());
}

void TerminalBackend::present() {
    // Nothing is lost by returning: the shadow is untouched, so the changes are still found by a
    // later call.
    if (!terminal_active() || suspended_ || too_small_) return;
    if (frames_) return present_frame();
    // Written past curses, so the two marks must enclose the calls that make curses send: curs_set
    // in place_cursor, and refresh.
    if (terminal_is_xterm()) terminal_write(FRAME_BEGIN);
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        if (utf8_) {
            draw_wide_row(row);
            continue;
        }
        for (int col = 0; col < SCREEN_COLS; ++col) {
            Cell cell = screen_cell(row, col);
            Cell& seen = shadow_[row * SCREEN_COLS + col];
            // Without UTF-8 cells are compared and drawn one at a time, as each may need a
            // different substitute glyph and attributes.
            if (!redraw_ && cell == seen) continue;
            draw_cell(row, col, cell);
            seen = cell;
        }
    }
    redraw_ = false;
    place_cursor();
    refresh();
    if (terminal_is_xterm()) terminal_write(FRAME_END);
}
