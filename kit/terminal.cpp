#include "kit/terminal.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/cp437.h"
#include "kit/terminal_curses.h"
#include "kit/terminal_restore.h"

namespace {

constexpr int kEscDelayMs = 25;
// Synchronized output: a terminal that knows it shows a frame whole instead
// of tearing it; the others ignore the mode. (The end-to-end tests read the
// screen only between frames.)
constexpr const char* kFrameBegin = "\033[?2026h";
constexpr const char* kFrameEnd = "\033[?2026l";
TerminalBackend* g_backend = nullptr;
SCREEN* g_screen = nullptr;
std::string g_problem;  // why terminal_start last refused

// $TERM as a message may show it: printable ASCII, bounded.
std::string shown_term() {
    const char* term = getenv("TERM");
    std::string shown;
    for (const char* p = term; p != nullptr && *p != '\0' && shown.size() < 40; ++p)
        shown += (*p >= 0x20 && *p < 0x7F) ? *p : '?';
    return shown;
}

// What to tell the user when curses cannot start, or cannot draw, on the
// terminal TERM names.
std::string term_problem(bool started) {
    const std::string term = shown_term();
    if (term.empty())
        return "TERM is not set; set it to the terminal's type, e.g. TERM=xterm-256color";
    if (started)
        return "the terminal type \"" + term +
               "\" cannot place the cursor on the screen; try TERM=xterm-256color";
    return "the terminal type \"" + term +
           "\" was not found in the terminal database; try TERM=xterm-256color or "
           "TERM=linux, or install the ncurses-term package";
}

// PC colours are blue 1, green 2, red 4; curses has red 1, green 2, blue 4.
short curses_color(int pc) {
    return static_cast<short>((pc & 8) | (pc & 2) | (pc & 1) << 2 | (pc & 4) >> 2);
}

bool no_color_requested() {
    const char* v = getenv("NO_COLOR");
    return v != nullptr && *v != '\0';
}

// Chooses the colour mode and builds its fixed pair table: 1 + bg*16 + fg
// for 16 colours, 1 + bg*8 + fg for 8 (whose 64th pair does not exist).
TerminalBackend::ColorMode start_colors() {
    if (no_color_requested() || !has_colors() || start_color() == ERR) return TerminalBackend::MONO;
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                init_pair(static_cast<short>(1 + bg * 16 + fg), curses_color(fg), curses_color(bg));
        return TerminalBackend::COLOR16;
    }
    if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (1 + bg * 8 + fg < COLOR_PAIRS)
                    init_pair(static_cast<short>(1 + bg * 8 + fg), curses_color(fg),
                              curses_color(bg));
        return TerminalBackend::COLOR8;
    }
    return TerminalBackend::MONO;
}

struct Rendition {
    attr_t attrs = A_NORMAL;
    short pair = 0;
    bool hide_glyph = false;
};

Rendition rendition(TerminalBackend::ColorMode mode, uint8_t attr) {
    Rendition r;
    int fg = attr & 0x0F, bg = attr >> 4 & 7;
    if (attr & 0x80) r.attrs |= A_BLINK;
    switch (mode) {
        case TerminalBackend::COLOR16:
            r.pair = static_cast<short>(1 + bg * 16 + fg);
            break;
        case TerminalBackend::COLOR8:
            if (fg & 8) r.attrs |= A_BOLD;
            fg &= 7;
            // Light grey on light grey has no pair here: black on light grey
            // keeps a bright text readable, a dim one is invisible anyway.
            if (fg == 7 && bg == 7) {
                r.hide_glyph = !(attr & 8);
                fg = 0;
            }
            r.pair = static_cast<short>(1 + bg * 8 + fg);
            break;
        case TerminalBackend::MONO:
            if (attr & 8) r.attrs |= A_BOLD;
            // Green, cyan, brown and light grey are the light backgrounds.
            if (bg == 2 || bg == 3 || bg == 6 || bg == 7) r.attrs |= A_REVERSE;
            break;
    }
    return r;
}

void wide_cell(TerminalBackend::ColorMode mode, Cell cell, cchar_t* cc) {
    const Rendition r = rendition(mode, cell.attr);
    const uint8_t ch = r.hide_glyph ? ' ' : cell.ch;
    wchar_t wide[2] = {static_cast<wchar_t>(cp437_to_unicode(ch)), L'\0'};
    setcchar(cc, wide, r.attrs, r.pair, nullptr);
}

bool locale_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && strcmp(codeset, "UTF-8") == 0;
}

void learn_modified_keys(KeyDecoder& decoder) {
    for (int i = 0; i < kModifiedKeyCount; ++i) {
        const char* seq = tigetstr(const_cast<char*>(kModifiedKeys[i].name));
        if (seq == nullptr || seq == reinterpret_cast<const char*>(-1)) continue;
        int code = key_defined(seq);
        if (code > 0) decoder.add_key(code, kModifiedKeys[i].bios);
    }
}

// A terminal that cannot put the cursor on a cell (TERM=dumb) cannot show
// the screen: it only scrolls.
bool can_address_cells() {
    const char* cup = tigetstr(const_cast<char*>("cup"));
    return cup != nullptr && cup != reinterpret_cast<const char*>(-1);
}

}  // namespace

TerminalBackend::TerminalBackend() {
    utf8_ = locale_is_utf8();
    colors_ = start_colors();
    mouse_ = mousemask(BUTTON1_CLICKED | BUTTON3_CLICKED, nullptr) != 0;
    learn_modified_keys(decoder_);
    check_size();
}

// The changed cells of a row, each run of them stored in one call (which
// neither moves the cursor nor scrolls at the bottom-right cell).
void TerminalBackend::draw_wide_row(int row) {
    cchar_t run[SCREEN_COLS];
    for (int col = 0; col < SCREEN_COLS;) {
        int end = col;
        for (; end < SCREEN_COLS; ++end) {
            const Cell cell = screen_cell(row, end);
            Cell& seen = shadow_[row * SCREEN_COLS + end];
            if (!redraw_ && cell == seen) break;
            wide_cell(colors_, cell, &run[end - col]);
            seen = cell;
        }
        if (end > col) mvadd_wchnstr(row, col, run, end - col);
        col = end + 1;
    }
}

void TerminalBackend::draw_cell(int row, int col, Cell cell) {
    Rendition r = rendition(colors_, cell.attr);
    uint8_t ch = r.hide_glyph ? ' ' : cell.ch;
    NarrowGlyph g = cp437_narrow(ch);
    chtype c = static_cast<unsigned char>(g.ch);
    if (g.kind == NarrowGlyph::ACS) c = NCURSES_ACS(g.ch);
    if (g.kind == NarrowGlyph::REVERSE_BLANK) r.attrs ^= A_REVERSE;
    attr_set(r.attrs, r.pair, nullptr);
    mvaddch(row, col, c);
}

void TerminalBackend::place_cursor() {
    int row = 0, col = 0;
    readcur(&row, &col);
    bool on = cursor_visible() && row >= 0 && row < SCREEN_ROWS && col >= 0 && col < SCREEN_COLS;
    curs_set(on ? (curshape() == 1 ? 2 : 1) : 0);
    if (on) move(row, col);
}

void TerminalBackend::check_size() {
    bool small = LINES < SCREEN_ROWS || COLS < SCREEN_COLS;
    if (small == too_small_ && !small) return;
    too_small_ = small;
    redraw_ = true;
    erase();
    if (small) {
        char notice[96];
        snprintf(notice, sizeof notice, "Please enlarge the terminal to 80 x 25 (it is %d x %d).",
                 COLS, LINES);
        attr_set(A_NORMAL, 0, nullptr);
        mvaddnstr(0, 0, notice, COLS);
        if (LINES > 1) mvaddnstr(1, 0, "Ctrl-C or Alt-X quits.", COLS);
        curs_set(0);
        refresh();
    }
}

void TerminalBackend::redraw_all() {
    clearok(curscr, TRUE);
    redraw_ = true;
    present();
}

void TerminalBackend::present() {
    if (!terminal_active() || suspended_ || too_small_) return;
    if (terminal_is_xterm()) terminal_write(kFrameBegin);
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        if (utf8_) {
            draw_wide_row(row);
            continue;
        }
        for (int col = 0; col < SCREEN_COLS; ++col) {
            Cell cell = screen_cell(row, col);
            Cell& seen = shadow_[row * SCREEN_COLS + col];
            if (!redraw_ && cell == seen) continue;
            draw_cell(row, col, cell);
            seen = cell;
        }
    }
    redraw_ = false;
    place_cursor();
    refresh();
    if (terminal_is_xterm()) terminal_write(kFrameEnd);
}

void TerminalBackend::beep() {
    if (terminal_active() && !suspended_) ::beep();
}

void TerminalBackend::suspend() {
    if (!terminal_active() || suspended_) return;
    suspended_ = true;
    def_prog_mode();
    endwin();
    if (terminal_is_xterm()) terminal_write("\033[?1036r");
}

void TerminalBackend::resume() {
    if (!terminal_active() || !suspended_) return;
    suspended_ = false;
    if (terminal_is_xterm()) terminal_write("\033[?1036s\033[?1036h");
    reset_prog_mode();
    refresh();
    check_size();
    redraw_all();
}

bool terminal_start() {
    if (g_backend != nullptr) return true;
    g_problem.clear();
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        g_problem = "standard input and output are not a terminal";
        return false;
    }
    setlocale(LC_ALL, "");
    terminal_restore_install();
    if (terminal_is_xterm()) terminal_write("\033[?1036s\033[?1036h");
    if (g_screen == nullptr && terminal_type_known()) g_screen = newterm(nullptr, stdout, stdin);
    if (g_screen != nullptr) set_term(g_screen);
    const bool started = g_screen != nullptr;
    if (g_screen != nullptr && !can_address_cells()) {
        endwin();
        delscreen(g_screen);
        g_screen = nullptr;
    }
    if (g_screen == nullptr) {
        if (terminal_is_xterm()) terminal_write("\033[?1036r");
        g_problem = term_problem(started);
        return false;
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    set_escdelay(kEscDelayMs);
    terminal_restore_arm();
    g_backend = new TerminalBackend();
    if (!g_backend->has_colors()) set_mono_mapping(true);
    kit_set_backend(g_backend);
    // No blank frame first: the program's first frame draws every cell.
    return true;
}

const std::string& terminal_start_problem() {
    return g_problem;
}

void terminal_stop() {
    terminal_restore();
    if (g_backend == nullptr) return;
    if (kit_backend() == g_backend) kit_set_backend(nullptr);
    delete g_backend;
    g_backend = nullptr;
}
