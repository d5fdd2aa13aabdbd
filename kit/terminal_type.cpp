// Kept apart: <term.h> defines every capability name as a macro.
#include <term.h>
#include <unistd.h>

#include "kit/terminal_curses.h"

bool terminal_type_known() {
    int err = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return false;
    del_curterm(cur_term);  // newterm reads its own
    return true;
}
