// Vexalo: prints catalogues of clip-art libraries on a dot-matrix printer.
#include <cstdio>

#include "kit/terminal.h"
#include "platform/std_descriptors.h"
#include "ui/exits.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
    ensure_standard_descriptors();
    // A bad command line is reported before the terminal is touched, so the
    // user's screen never changes for it.
    if (!cmd_line_valid(argc, argv)) error_exit(2);
    if (!terminal_start()) {
        std::fputs("Vexalo must be started in a terminal\n", stderr);
        return 1;
    }
    run_vexalo(argc, argv);
}
