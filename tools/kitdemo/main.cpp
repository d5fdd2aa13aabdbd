// kitdemo: a small program on the kit for trying the terminal by hand and for
// the end-to-end tests. It opens a double-lined window and shows the BIOS
// code of every key it reads.
//
//   q  ends normally          s  runs a shell command, then redraws
//   a  aborts (a crash)       t  throws an exception nobody catches
//   g  shows all 256 bytes as glyphs, under a title of control bytes, until a key
//   anything else: shown as "KEY xxxx"
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "kit/backend.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/terminal.h"
#include "kit/window.h"
#include "platform/std_descriptors.h"

namespace {

constexpr int kScreenAttr = 0x30;  // black on cyan, so the shadow shows
constexpr int kBorderAttr = 0x1E;  // yellow on blue
constexpr int kTextAttr = 0x1F;    // bright white on blue
constexpr int kGlyphAttr = 0x4E;   // yellow on red

void show_key(int key, int count) {
    char line[64];
    snprintf(line, sizeof line, "KEY %04X  COUNT %d   ", key & 0xFFFF, count);
    wprints(3, 2, kTextAttr, line);
    MouseClick click;
    if (last_key_was_click(&click)) {
        snprintf(line, sizeof line, "CLICK %d,%d BUTTON %d   ", click.row, click.col, click.button);
    } else {
        snprintf(line, sizeof line, "%-24s", "");
    }
    wprints(4, 2, kTextAttr, line);
}

// What a DOS shell does to the screen: the terminal goes to the command and
// comes back redrawn.
void run_shell() {
    Backend* backend = kit_backend();
    backend->suspend();
    int status = std::system("echo SHELL-RAN; read answer");
    backend->resume();
    char line[40];
    snprintf(line, sizeof line, "SHELL STATUS %d   ", status);
    wprints(5, 2, kTextAttr, line);
}

// Every byte, 32 to a row, in a window whose title holds the bytes a
// terminal would take as controls: a text never reaches it as one. The
// next key closes it.
void show_all_bytes() {
    wopen(15, 22, 24, 57, BOX_SINGLE, kBorderAttr, kTextAttr);
    wtitle("[ \x1B[2J\x9B\x07\x7F\xFF ]", TCENTER, kBorderAttr);
    int row = 0, col = 0;
    wscreen_origin(&row, &col);
    for (int b = 0; b < 256; ++b)
        screen_put(row + b / 32, col + 1 + b % 32, Cell{static_cast<uint8_t>(b), kGlyphAttr});
    screen_refresh();
    getxch();
    wclose();
}

}  // namespace

int main() {
    ensure_standard_descriptors();
    TerminalSession terminal;
    if (!terminal.ok()) {
        std::fputs("kitdemo needs a terminal\n", stderr);
        return 1;
    }
    videoinit();
    if (msinit()) mssupport(MS_KEYS);
    cclrscrn(kScreenAttr);
    if (wopen(4, 10, 14, 69, BOX_DOUBLE, kBorderAttr, kTextAttr) == 0) return 1;
    wtitle("[ Kit demo ]", TCENTER, kBorderAttr);
    wmessage(" q=Quit ", BBOTTOM, 2, kBorderAttr);
    wshadow(7);
    wprints(1, 2, kTextAttr, "Press keys; q ends.");
    // Control bytes and line drawing, drawn as the PC's glyphs.
    wprints(7, 2, kGlyphAttr, "\x01\x02\x0A\x0D\x1B\x7F\xB0\xB1\xB2\xDB\xFF|");
    screen_refresh();

    for (int count = 1;; ++count) {
        int key = getxch();
        if (key == char_key('q')) break;
        if (key == char_key('a')) std::abort();
        if (key == char_key('t')) throw std::runtime_error("kitdemo: an exception nobody catches");
        if (key == char_key('g')) {
            show_all_bytes();
            continue;
        }
        if (key == char_key('s')) {
            run_shell();
            continue;
        }
        show_key(key, count);
    }
    wclose();
    return 0;
}
