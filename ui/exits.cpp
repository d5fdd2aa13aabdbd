// The two ways out: giving the user's screen back, or a one-line message
// with a non-zero exit code.
#include "ui/exits.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/terminal_restore.h"
#include "kit/werror.h"
#include "platform/lpt.h"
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
    // A quit from an error box can end the program inside a print job: what
    // is queued still goes out, and failures are said once the screen is back.
    std::vector<std::string> failures;
    lpt_set_failure_handler([&](const LptFailure& failure) { failures.push_back(failure.text()); });
    lpt_end_hurried();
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
    for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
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
    // Nothing the program started outlives it.
    lpt_kill_commands();
    std::fputs("\n", stdout);
    std::fputs(message, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    std::exit(status);
}
