// The kit on a real terminal: kitdemo in a pseudo-terminal.
#include <signal.h>

#include <set>

#include "tests/e2e/harness.h"
#include "tests/e2e/vexalo_session.h"

namespace {

using e2e::Options;
using e2e::PcCell;
using e2e::Terminal;

// kitdemo's window: rows 4-14, columns 10-69; its key line at row 8.
constexpr int kTop = 4, kLeft = 10, kBottom = 14, kRight = 69;
constexpr int kKeyRow = 8, kKeyCol = 13, kGlyphRow = 12;
const char* const kReady = "Press keys; q ends.";

struct ColourCase {
    const char* name;
    const char* term;
    const char* no_color;
    int screen, border, text, glyphs;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

class KitColours : public testing::TestWithParam<ColourCase> {};

TEST_P(KitColours, BoxTitleShadowAndGlyphs) {
    const ColourCase& c = GetParam();
    Options options;
    options.term = c.term;
    options.env = {{"NO_COLOR", c.no_color}};
    Terminal t(e2e::bin("kitdemo"), options);
    ASSERT_TRUE(t.wait_text(kReady));
    EXPECT_TRUE(t.altscreen());
    // kitdemo leaves the cursor where the window put it: its first cell.
    EXPECT_TRUE(t.wait_cursor(kTop + 1, kLeft + 1));

    EXPECT_EQ(t.cell(kTop, kLeft), (PcCell{U'╔', c.border}));
    EXPECT_EQ(t.cell(kTop, kRight), (PcCell{U'╗', c.border}));
    EXPECT_EQ(t.cell(kBottom, kLeft), (PcCell{U'╚', c.border}));
    EXPECT_EQ(t.cell(kBottom, kRight), (PcCell{U'╝', c.border}));
    EXPECT_EQ(t.cell(kTop + 1, kLeft), (PcCell{U'║', c.border}));
    EXPECT_EQ(t.cell(kTop, kLeft + 1), (PcCell{U'═', c.border}));
    EXPECT_EQ(t.text(kTop, 34, 12), "[ Kit demo ]");
    EXPECT_EQ(t.cell(kTop + 1, kLeft + 1), (PcCell{U' ', c.text}));
    // The shadow: attribute 7 one column to the right and one row below.
    EXPECT_EQ(t.cell(kTop + 1, kRight + 1).attr, 0x07);
    EXPECT_EQ(t.cell(kBottom + 1, kRight + 1).attr, 0x07);
    EXPECT_EQ(t.cell(kBottom + 1, kLeft + 1).attr, 0x07);
    EXPECT_EQ(t.cell(kTop, kRight + 1), (PcCell{U' ', c.screen}));
    EXPECT_EQ(t.cell(kBottom + 1, kLeft), (PcCell{U' ', c.screen}));
    EXPECT_EQ(t.cell(kBottom + 2, kLeft + 1), (PcCell{U' ', c.screen}));
    // Control bytes arrive as the PC's pictures, never as controls.
    EXPECT_EQ(t.text(kGlyphRow, kKeyCol, 12), "☺☻◙♪←⌂░▒▓█\u00A0|");
    EXPECT_EQ(t.cell(kGlyphRow, kKeyCol).attr, c.glyphs);
    // Start-up included: nothing but commands and glyphs reached the terminal.
    EXPECT_EQ(e2e::stray_controls(t.raw_output(), true), "");
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, KitColours,
    testing::Values(ColourCase{"colours16", "xterm-256color", "", 0x30, 0x1E, 0x1F, 0x4E},
                    // Eight colours: intensity is bold, which reads back as bright.
                    ColourCase{"colours8", "xterm", "", 0x30, 0x1E, 0x1F, 0x4E},
                    // NO_COLOR: the monochrome mapping (a light background
                    // gives black on light grey, a dark one light grey on
                    // black, intensity kept).
                    ColourCase{"no_color", "xterm-256color", "1", 0x70, 0x0F, 0x0F, 0x0F}),
    [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST(KitGlyphs, WithoutUtf8TheLineDrawingSetStandsIn) {
    Options options;
    options.env = {{"LANG", "C"}};
    Terminal t(e2e::bin("kitdemo"), options);
    ASSERT_TRUE(t.wait_text(kReady));
    // Double lines as the single ones of the terminal's line-drawing set.
    EXPECT_EQ(t.cell(kTop, kLeft), (PcCell{U'┌', 0x1E}));
    EXPECT_EQ(t.cell(kBottom, kRight), (PcCell{U'┘', 0x1E}));
    EXPECT_EQ(t.cell(kTop, kLeft + 1), (PcCell{U'─', 0x1E}));
    EXPECT_EQ(t.cell(kTop + 1, kLeft), (PcCell{U'│', 0x1E}));
    // Pictures as ASCII look-alikes, shades from the set, the solid block
    // as a blank in reverse video.
    EXPECT_EQ(t.text(kGlyphRow, kKeyCol, 12), "oo#d<^#▒▒  |");
    EXPECT_EQ(t.cell(kGlyphRow, kKeyCol + 9), (PcCell{U' ', 0x64}));
}

// No byte of a text reaches the terminal as a control: kitdemo's 'g' draws
// all 256 bytes, 32 to a row, in a window titled with ESC [2J, CSI (0x9B),
// BEL, DEL and 0xFF. Every cell shows a glyph, the window's frame stays where
// it is, and the raw output holds no control outside the escape sequences.
struct BytesCase {
    const char* name;
    const char* term;
    const char* lang;
    bool utf8;
};

void PrintTo(const BytesCase& c, std::ostream* os) {
    *os << c.name;
}

// The scanner the byte tests rest on finds what it must, and only that.
TEST(KitBytesScanner, NamesStrayControlsAndPassesCommands) {
    const struct {
        std::string raw;
        bool utf8, stray;
    } cases[] = {
        {"\033[?1049h\033[1;1H\033[0;1;37;44m\u2554ab\r\n\033(B\033)0\016q\017\033=\033]0;t\a",
         true, false},
        {"ab\001c", true, true},
        {std::string("a\0b", 3), true, true},
        {"a\177", true, true},
        {"\302\233[2J", true, true},  // U+009B, CSI in 8-bit
        {"\233", true, true},
        {"\377", true, true},
        {"\302\242", true, false},  // U+00A2
        {"\302\242", false, true},
        {"\033[1;", true, true},  // cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(e2e::stray_controls(c.raw, c.utf8).empty(), !c.stray)
            << testing::PrintToString(c.raw);
}

class KitBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(KitBytes, EveryByteIsDrawnAsAGlyph) {
    const BytesCase& c = GetParam();
    constexpr int kGridTop = 16, kGridLeft = 24, kFrameLeft = 22, kFrameRight = 57;
    Options options;
    options.term = c.term;
    options.env = {{"LANG", c.lang}};
    Terminal t(e2e::bin("kitdemo"), options);
    ASSERT_TRUE(t.wait_text(kReady));
    t.clear_raw_output();
    t.ch('g');
    ASSERT_TRUE(t.wait_cell(kGridTop + 7, kGridLeft + 31, PcCell{c.utf8 ? U'\u00A0' : U' ', 0x4E}));
    t.settle(50);

    EXPECT_EQ(e2e::stray_controls(t.raw_output(), c.utf8), "");
    if (c.utf8) {
        EXPECT_TRUE(t.contains("[ ←[2J¢•⌂\u00A0 ]")) << t.dump();
    }
    std::set<char32_t> glyphs;
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        PcCell cell = t.cell(kGridTop + b / 32, kGridLeft + b % 32);
        EXPECT_FALSE(cell.ch < 0x20 || (cell.ch >= 0x7F && cell.ch < 0xA0));
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(cell.ch, static_cast<char32_t>(b));
        }
        glyphs.insert(cell.ch);
    }
    // Only 0x00 and the blank share a glyph (a terminal without UTF-8 has
    // fewer to give).
    if (c.utf8) {
        EXPECT_EQ(glyphs.size(), 255u);
    }
    const struct {
        int byte;
        char32_t utf8, narrow;
    } spots[] = {{0x00, U' ', U' '}, {0x01, U'☺', U'o'}, {0x07, U'•', U'·'}, {0x0A, U'◙', U'#'},
                 {0x7F, U'⌂', U'^'}, {0x9B, U'¢', U'c'}, {0xC9, U'╔', U'┌'}};
    for (const auto& spot : spots)
        EXPECT_EQ(t.cell(kGridTop + spot.byte / 32, kGridLeft + spot.byte % 32).ch,
                  c.utf8 ? spot.utf8 : spot.narrow)
            << "byte " << spot.byte;
    // Without UTF-8 the arrows are the terminal's own line-drawing set
    // (xterm has none and gets '<', the console draws its arrow).
    if (c.utf8) {
        EXPECT_EQ(t.cell(kGridTop, kGridLeft + 0x1B).ch, U'←');
    }
    for (int row = kGridTop; row < kGridTop + 8; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(t.cell(row, kFrameLeft), (PcCell{U'│', 0x1E}));
        EXPECT_EQ(t.cell(row, kFrameLeft + 1), (PcCell{U' ', 0x1F}));
        EXPECT_EQ(t.cell(row, kFrameRight - 1), (PcCell{U' ', 0x1F}));
        EXPECT_EQ(t.cell(row, kFrameRight), (PcCell{U'│', 0x1E}));
    }
    EXPECT_EQ(t.cell(24, kFrameLeft), (PcCell{U'└', 0x1E}));
    EXPECT_EQ(t.cell(kTop, kLeft), (PcCell{c.utf8 ? U'╔' : U'┌', 0x1E})) << "nothing cleared";
}

INSTANTIATE_TEST_SUITE_P(Terminals, KitBytes,
                         testing::Values(BytesCase{"utf8", "xterm-256color", "C.UTF-8", true},
                                         BytesCase{"utf8_colours8", "xterm", "C.UTF-8", true},
                                         BytesCase{"linux_console", "linux", "C.UTF-8", true},
                                         BytesCase{"narrow", "xterm-256color", "C", false},
                                         BytesCase{"linux_console_narrow", "linux", "C", false}),
                         [](const testing::TestParamInfo<BytesCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(KitKeys, TerminalKeysArriveAsBiosCodes) {
    struct KeyCase {
        const char* name;
        void (*press)(Terminal&);
        const char* code;
    };
    const KeyCase cases[] = {
        {"F1", [](Terminal& t) { t.fkey(1); }, "3B00"},
        {"F10", [](Terminal& t) { t.fkey(10); }, "4400"},
        {"Shift-Tab", [](Terminal& t) { t.key(VTERM_KEY_TAB, VTERM_MOD_SHIFT); }, "0F00"},
        {"Alt-X", [](Terminal& t) { t.alt('x'); }, "2D00"},
        {"Home", [](Terminal& t) { t.key(VTERM_KEY_HOME); }, "4700"},
        {"PgDn", [](Terminal& t) { t.key(VTERM_KEY_PAGEDOWN); }, "5100"},
        {"lone Esc", [](Terminal& t) { t.esc(); }, "011B"},
        {"Up", [](Terminal& t) { t.key(VTERM_KEY_UP); }, "4800"},
        {"Enter", [](Terminal& t) { t.key(VTERM_KEY_ENTER); }, "1C0D"},
        {"Backspace", [](Terminal& t) { t.key(VTERM_KEY_BACKSPACE); }, "0E08"},
        {"Del", [](Terminal& t) { t.key(VTERM_KEY_DEL); }, "5300"},
        {"Ctrl-A", [](Terminal& t) { t.ch('a', VTERM_MOD_CTRL); }, "1E01"},
        {"letter", [](Terminal& t) { t.ch('A'); }, "1E41"},
        {"Esc after Esc", [](Terminal& t) { t.esc(); }, "011B"},
    };
    Terminal t(e2e::bin("kitdemo"));
    ASSERT_TRUE(t.wait_text(kReady));
    int count = 0;
    for (const KeyCase& k : cases) {
        SCOPED_TRACE(k.name);
        k.press(t);
        std::string expected = std::string("KEY ") + k.code + "  COUNT " + std::to_string(++count);
        ASSERT_TRUE(t.wait_text_at(kKeyRow, kKeyCol, expected));
    }
}

TEST(KitMouse, ClicksReadAsEnterAndEscWithTheirCell) {
    Terminal t(e2e::bin("kitdemo"));
    ASSERT_TRUE(t.wait_text(kReady));
    t.click(9, 20);
    ASSERT_TRUE(t.wait_text_at(kKeyRow, kKeyCol, "KEY 1C0D  COUNT 1"));
    EXPECT_TRUE(t.wait_text_at(kKeyRow + 1, kKeyCol, "CLICK 9,20 BUTTON 1"));
    t.click(2, 70, 3);
    ASSERT_TRUE(t.wait_text_at(kKeyRow, kKeyCol, "KEY 011B  COUNT 2"));
    EXPECT_TRUE(t.wait_text_at(kKeyRow + 1, kKeyCol, "CLICK 2,70 BUTTON 3"));
}

TEST(KitResize, SmallTerminalShowsANoticeAndTheScreenComesBack) {
    Terminal t(e2e::bin("kitdemo"));
    ASSERT_TRUE(t.wait_text(kReady));
    t.fkey(2);
    ASSERT_TRUE(t.wait_text("KEY 3C00"));
    t.resize(20, 60);
    ASSERT_TRUE(t.wait_text("Please enlarge the terminal to 80 x 25"));
    // Keys typed meanwhile are not for a screen nobody sees.
    t.fkey(3);
    t.settle(100);
    t.resize(25, 80);
    ASSERT_TRUE(t.wait_text(kReady));
    EXPECT_EQ(t.cell(kTop, kLeft), (PcCell{U'╔', 0x1E}));
    EXPECT_TRUE(t.contains("KEY 3C00  COUNT 1"));
    t.fkey(4);
    EXPECT_TRUE(t.wait_text("KEY 3E00  COUNT 2"));
}

// On a terminal that stays too small Ctrl-C and Alt-X still quit, the
// terminal given back as an interrupt gives it back.
TEST(KitResize, CtrlCAndAltXQuitFromTheNoticeOfASmallTerminal) {
    for (bool alt_x : {false, true}) {
        SCOPED_TRACE(alt_x ? "Alt-X" : "Ctrl-C");
        Options options;
        options.marker = "MARKER-BEFORE-START";
        Terminal t(e2e::bin("kitdemo"), options);
        ASSERT_TRUE(t.wait_text(kReady));
        t.resize(24, 80);
        ASSERT_TRUE(t.wait_text("Please enlarge the terminal to 80 x 25"));
        ASSERT_TRUE(t.wait_text("Ctrl-C or Alt-X quits."));
        if (alt_x) {
            t.alt('x');
        } else {
            t.ch('c', VTERM_MOD_CTRL);
        }
        ASSERT_TRUE(t.wait_exit());
        EXPECT_EQ(t.exit_code(), 128 + SIGINT);
        EXPECT_FALSE(t.altscreen());
        EXPECT_TRUE(t.cursor_visible());
        EXPECT_TRUE(e2e::same_modes(t.tty_modes(), t.initial_tty_modes()));
    }
}

TEST(KitShell, SuspendHandsTheTerminalOverAndResumeRedraws) {
    Terminal t(e2e::bin("kitdemo"));
    ASSERT_TRUE(t.wait_text(kReady));
    t.ch('s');
    ASSERT_TRUE(t.wait_text("SHELL-RAN"));
    EXPECT_FALSE(t.altscreen());
    t.key(VTERM_KEY_ENTER);  // ends the command's read
    ASSERT_TRUE(t.wait_text("SHELL STATUS 0"));
    EXPECT_TRUE(t.altscreen());
    EXPECT_EQ(t.cell(kTop, kLeft), (PcCell{U'╔', 0x1E}));
    EXPECT_TRUE(t.contains(kReady));
}

// Stopped from outside (here, where no shell controls it, the stop does not
// happen), the program gives the terminal back and takes it again whole.
TEST(KitShell, StoppedFromOutsideTheScreenComesBackWhole) {
    Terminal t(e2e::bin("kitdemo"));
    ASSERT_TRUE(t.wait_text(kReady));
    t.signal(SIGTSTP);
    t.settle(200);
    ASSERT_TRUE(t.wait_text(kReady));
    EXPECT_TRUE(t.altscreen());
    EXPECT_EQ(t.cell(kTop, kLeft), (PcCell{U'╔', 0x1E}));
    t.fkey(2);
    EXPECT_TRUE(t.wait_text("KEY 3C00"));
    EXPECT_TRUE(t.running());
}

// Every way out leaves the alternate screen (the marker printed before the
// program started is back), shows the cursor and restores the tty's modes.
struct ExitCase {
    const char* name;
    void (*leave)(Terminal&);
    int exit_code;
    int exit_signal;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class KitExit : public testing::TestWithParam<ExitCase> {};

TEST_P(KitExit, TerminalIsGivenBack) {
    const ExitCase& c = GetParam();
    Options options;
    options.marker = "MARKER-BEFORE-START";
    Terminal t(e2e::bin("kitdemo"), options);
    ASSERT_TRUE(t.wait_text(kReady));
    EXPECT_FALSE(t.contains(options.marker));
    EXPECT_FALSE(e2e::same_modes(t.tty_modes(), t.initial_tty_modes())) << "raw mode is on";

    c.leave(t);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_code(), c.exit_code);
    EXPECT_EQ(t.exit_signal(), c.exit_signal);
    EXPECT_FALSE(t.altscreen());
    EXPECT_TRUE(t.cursor_visible());
    EXPECT_TRUE(t.wait_text(options.marker));
    EXPECT_FALSE(t.contains(kReady));
    EXPECT_TRUE(e2e::same_modes(t.tty_modes(), t.initial_tty_modes()));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KitExit,
    testing::Values(ExitCase{"quit", [](Terminal& t) { t.ch('q'); }, 0, 0},
                    ExitCase{"sigterm", [](Terminal& t) { t.signal(SIGTERM); }, 128 + SIGTERM, 0},
                    ExitCase{"sighup", [](Terminal& t) { t.signal(SIGHUP); }, 128 + SIGHUP, 0},
                    ExitCase{"sigint", [](Terminal& t) { t.signal(SIGINT); }, 128 + SIGINT, 0},
                    ExitCase{"crash", [](Terminal& t) { t.ch('a'); }, -1, SIGABRT},
                    // The rest of the signals that end a process by default
                    // end it by themselves, the terminal given back first.
                    ExitCase{"sigquit", [](Terminal& t) { t.signal(SIGQUIT); }, -1, SIGQUIT},
                    ExitCase{"sigusr1", [](Terminal& t) { t.signal(SIGUSR1); }, -1, SIGUSR1},
                    ExitCase{"sigusr2", [](Terminal& t) { t.signal(SIGUSR2); }, -1, SIGUSR2},
                    ExitCase{"sigalrm", [](Terminal& t) { t.signal(SIGALRM); }, -1, SIGALRM},
                    ExitCase{"sigvtalrm", [](Terminal& t) { t.signal(SIGVTALRM); }, -1, SIGVTALRM},
                    ExitCase{"sigprof", [](Terminal& t) { t.signal(SIGPROF); }, -1, SIGPROF},
                    ExitCase{"sigpipe", [](Terminal& t) { t.signal(SIGPIPE); }, -1, SIGPIPE},
                    ExitCase{"sigxcpu", [](Terminal& t) { t.signal(SIGXCPU); }, -1, SIGXCPU},
                    ExitCase{"sigsys", [](Terminal& t) { t.signal(SIGSYS); }, -1, SIGSYS},
                    ExitCase{"sigtrap", [](Terminal& t) { t.signal(SIGTRAP); }, -1, SIGTRAP},
                    ExitCase{"sigio", [](Terminal& t) { t.signal(SIGIO); }, -1, SIGIO},
                    ExitCase{"sigpwr", [](Terminal& t) { t.signal(SIGPWR); }, -1, SIGPWR},
                    ExitCase{"sigrtmin", [](Terminal& t) { t.signal(SIGRTMIN); }, -1, SIGRTMIN},
                    ExitCase{"sigrtmax", [](Terminal& t) { t.signal(SIGRTMAX); }, -1, SIGRTMAX},
                    // Ignored: a write past the file-size limit fails instead.
                    ExitCase{"sigxfsz_ignored",
                             [](Terminal& t) {
                                 t.signal(SIGXFSZ);
                                 t.ch('q');
                             },
                             0, 0},
                    ExitCase{"exception", [](Terminal& t) { t.ch('t'); }, -1, SIGABRT}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// A terminal that goes away ends the program as SIGHUP does, also when the
// signal itself never arrives (blocked here): the key reader must not spin on
// a dead terminal.
TEST(KitHangUp, ALostTerminalEndsTheProgram) {
    for (bool sighup_blocked : {false, true}) {
        SCOPED_TRACE(sighup_blocked ? "SIGHUP blocked" : "SIGHUP delivered");
        Options options;
        if (sighup_blocked) options.blocked_signals = {SIGHUP};
        Terminal t(e2e::bin("kitdemo"), options);
        ASSERT_TRUE(t.wait_text(kReady));
        t.hang_up();
        ASSERT_TRUE(t.wait_exit());
        EXPECT_EQ(t.exit_code(), 128 + SIGHUP);
    }
}

}  // namespace

// The kit's menus in the real program: clicks choose, the right button is
// Esc, and a resize while a pull-down is open loses nothing.
class KitMenus : public e2e::VexaloSession {};

constexpr int kBarRow = 8, kPullDownTop = 10;

// The 80 x 25 screen's cells, whatever the terminal's size.
std::vector<PcCell> pc_screen(Terminal& t) {
    std::vector<PcCell> cells;
    for (int r = 0; r < Terminal::kRows; ++r)
        for (int c = 0; c < Terminal::kCols; ++c) cells.push_back(t.cell(r, c));
    return cells;
}

TEST_F(KitMenus, ClicksOnItemsAndTheRightButton) {
    auto t = start();
    const std::string logo_row = t->row_text(14);
    t->click(kBarRow, 27);  // "Config" opens its pull-down
    ASSERT_TRUE(t->wait_text_at(kPullDownTop + 1, 25, "Color selection"));
    t->click(kPullDownTop + 4, 30);  // "Directories"
    ASSERT_TRUE(t->wait_text("[ Specify Directories ]"));
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Specify Directories ]"));
    EXPECT_TRUE(t->contains("Color selection"));
    t->click(3, 3, 3);  // Esc: the pull-down closes, the menu comes back on Config
    ASSERT_TRUE(t->wait_gone("Color selection"));
    EXPECT_TRUE(t->wait_text_at(9, 4, " Revise Configuration Parameters"));
    EXPECT_EQ(t->row_text(14), logo_row) << "the screen under the pull-down came back";
    t->click(kBarRow, 19);  // "Print", then an item of its pull-down on another bar item
    ASSERT_TRUE(t->wait_text("NewsMaster(tm) Library(s)"));
    t->click(kBarRow, 6);  // "Information": Print closes, Information opens
    ASSERT_TRUE(t->wait_text_at(kPullDownTop + 1, 5, "Product Overview"));
    EXPECT_FALSE(t->contains("NewsMaster(tm) Library(s)"));
    quit(*t, 'n');
}

TEST_F(KitMenus, AResizeWithAPullDownOpenLosesNothing) {
    auto t = start();
    t->key(VTERM_KEY_RIGHT);
    t->key(VTERM_KEY_DOWN);  // the Print pull-down
    ASSERT_TRUE(t->wait_text("NewsMaster(tm) Library(s)"));
    const std::vector<PcCell> screen = pc_screen(*t);
    t->resize(20, 60);
    ASSERT_TRUE(t->wait_text("Please enlarge the terminal to 80 x 25"));
    t->resize(30, 100);
    ASSERT_TRUE(t->wait_text("NewsMaster(tm) Library(s)"));
    EXPECT_TRUE(pc_screen(*t) == screen) << t->dump();
    t->ch('w');  // the nested pull-down still answers its hot letter
    ASSERT_TRUE(t->wait_text("Original Style Library(s)"));
    t->resize(25, 80);
    t->esc();
    ASSERT_TRUE(t->wait_gone("Original Style Library(s)"));
    EXPECT_TRUE(t->contains("NewsMaster(tm) Library(s)"));
    quit(*t, 'n');
}

// A terminal that cannot address cells only scrolls: the kit refuses it
// rather than drawing a screen that cannot be read, and leaves it as it was.
TEST(KitDumbTerminal, IsRefusedAndLeftAsItWas) {
    Options options;
    options.term = "dumb";
    Terminal t(e2e::bin("kitdemo"), options);
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_code(), 1);
    EXPECT_TRUE(t.contains("kitdemo needs a terminal"));
    EXPECT_FALSE(t.altscreen());
    EXPECT_TRUE(e2e::same_modes(t.tty_modes(), t.initial_tty_modes()));
}
