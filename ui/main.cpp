// Vexalo: prints catalogues of clip-art libraries on a dot-matrix printer.
#include <cstdio>
#include <cstring>

#include "kit/terminal.h"
#include "platform/std_descriptors.h"
#include "ui/exits.h"
#include "ui/startup.h"
#include "vexalo_version.h"

namespace {

const char HELP[] =
    "usage: vexalo [-bcm]...\n"
    "       vexalo --help | --version\n"
    "\n"
    "Prints catalogues of clip-art libraries on a printer, from menus, in a\n"
    "terminal of at least 80 x 25 characters.\n"
    "\n"
    "  -b         BIOS screen writing (accepted; no effect on a terminal)\n"
    "  -c         CGA snow elimination (accepted; no effect on a terminal)\n"
    "  -m         force monochrome text attributes\n"
    "  --help     this text\n"
    "  --version  the program's version\n"
    "\n"
    "Switches are taken in either case, may share one argument (-mb) and may\n"
    "start with / in place of -.\n"
    "\n"
    "Exit status:\n"
    "    0  ended from the menu (Exit)\n"
    "    1  not started in a terminal, or the window kit failed (its message)\n"
    "    2  a bad command line (the syntax text)\n"
    "    3  no memory to save the screen\n"
    "Ended by SIGINT, SIGHUP or SIGTERM, it gives the terminal back and exits\n"
    "with 128 + the signal's number.\n";

}  // namespace

int main(int argc, char** argv) {
    ensure_standard_descriptors();
    // Asked alone, --help and --version answer without the terminal.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return print_version("vexalo");
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
        return std::fputs(HELP, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    // A bad command line is reported before the terminal is touched, so the
    // user's screen never changes for it.
    if (!cmd_line_valid(argc, argv)) error_exit(2);
    if (!terminal_start()) {
        std::fprintf(stderr, "Vexalo must be started in a terminal: %s\n",
                     terminal_start_problem().c_str());
        return 1;
    }
    run_vexalo(argc, argv);
}
