// The two ways out: giving the user's screen back, or a one-line message
// with a non-zero exit code.
#include "ui/exits.h"

#include <cstdio>
#include <cstdlib>

#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/terminal_restore.h"
#include "kit/werror.h"
#include "printer/prn_channel.h"
#include "ui/startup.h"

namespace {

const char* const SYNTAX_TEXT =
    "Syntax:  VEXALO [-switches]\n"
    "\n"
    "\t -c = CGA snow elimination\n"
    "\t -b = BIOS screen writing\n"
    "\t -m = force monochrome text attributes";

}  // namespace

void normal_exit() {
    // Alt-X can end the program in the middle of a print: what the job has
    // queued still goes to the printer, and a failure is still shown.
    prn_end_job();
    if (savescrn) {
        srestore(savescrn);
        savescrn = nullptr;
    }
    gotoxy_(crow, ccol);
    if (msmode()) mshidecur();
    showcur();
    screen_refresh();
    // Leaving the alternate screen gives the user's own screen back.
    terminal_restore();
    std::exit(0);
}

void error_exit(int status) {
    if (status == 0) return;
    const char* message = status == 1   ? werrmsg()
                          : status == 2 ? SYNTAX_TEXT
                                        : "Memory allocation error";
    // A terminal left in raw mode could not show the line, nor take the
    // next command.
    terminal_restore();
    std::fputs("\n", stdout);
    std::fputs(message, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    std::exit(status);
}
