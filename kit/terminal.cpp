#include "kit/terminal.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "kit/terminal_curses.h"
#include "kit/terminal_frame.h"
#include "kit/terminal_rendition.h"
#include "kit/terminal_restore.h"

namespace {

constexpr int kEscDelayMs = 25;
TerminalBackend* g_backend = nullptr;
// Survives terminal_stop, so a later terminal_start reuses this screen instead of creating
// another.
SCREEN* g_screen = nullptr;
std::string g_problem;  // why terminal_start last refused

// $TERM as a message may show it: printable ASCII, bounded.
std::string shown_term() {
    const char* term = getenv("TERM");
    std::string shown;
    // The text goes into a message on the user's terminal, so control and non-ASCII bytes become
    // '?' and the length stops at 40. An unset TERM gives an empty string.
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

bool no_color_requested() {
    const char* v = getenv("NO_COLOR");
    return v != nullptr && *v != '\0';
}

// Chooses the colour mode and builds its fixed pair table: 1 + bg*16 + fg
// for 16 colours, 1 + bg*8 + fg for 8 (whose 64th pair does not exist).
TerminalBackend::ColorMode start_colors() {
    if (no_color_requested() || !has_colors() || start_color() == ERR) return TerminalBackend::MONO;
    // The highest pair is 1 + 7 * 16 + 15 = 128, and pair numbers must stay below COLOR_PAIRS,
    // hence more than 128.
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                init_pair(static_cast<short>(1 + bg * 16 + fg), curses_color(fg), curses_color(bg));
        return TerminalBackend::COLOR16;
    }
    // White on white would be pair 64, which a terminal with 64 pairs (0 to 63) lacks. The loop
    // skips it there and rendition avoids asking for it.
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

// Gives the right answer only after setlocale, which terminal_start calls first.
bool locale_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && strcmp(codeset, "UTF-8") == 0;
}

void learn_modified_keys(KeyDecoder& decoder) {
    for (int i = 0; i < kModifiedKeyCount; ++i) {
        const char* seq = tigetstr(const_cast<char*>(kModifiedKeys[i].name));
        // tigetstr answers -1 for a name that isn't a string capability and null for one this
        // terminal lacks.
        if (seq == nullptr || seq == reinterpret_cast<const char*>(-1)) continue;
        // Asks curses which key code it bound to the sequence; sequences it doesn't know are left
        // out.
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
    FrameStrings strings;
    if (utf8_ && frame_strings_read(colors_, &strings)) {
        frames_ = std::make_unique<FrameWriter>(std::move(strings), colors_);
        // curses marks a new screen as changed; refreshed, it would clear
        // the frames the kit writes.
        untouchwin(stdscr);
    }
    check_size();
}

TerminalBackend::~TerminalBackend() = default;

void TerminalBackend::beep() {
    if (terminal_active() && !suspended_) ::beep();
}

void TerminalBackend::suspend() {
    if (!terminal_active() || suspended_) return;
    suspended_ = true;
    if (frames_) frame_write(frames_->release_cursor());
    def_prog_mode();
    endwin();
    if (terminal_is_xterm()) terminal_write("\033[?1036r");
}

void TerminalBackend::resume() {
    if (!terminal_active() || !suspended_) return;
    // Cleared first, because present does nothing while it is set.
    suspended_ = false;
    if (terminal_is_xterm()) terminal_write("\033[?1036s\033[?1036h");
    reset_prog_mode();
    refresh();
    // The terminal may have been resized meanwhile. If it is now too small, the notice stays and
    // redraw_all draws no cells.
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
    // The terminal database is read once, by newterm; on a type it does not
    // know it keeps the little it had allocated (tests/lsan.supp), and the
    // program ends.
    if (g_screen == nullptr) g_screen = newterm(nullptr, stdout, stdin);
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
    // The kit must drop its pointer before the delete. A different backend set in the meantime is
    // left in place.
    if (kit_backend() == g_backend) kit_set_backend(nullptr);
    delete g_backend;
    g_backend = nullptr;
}
