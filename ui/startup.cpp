// Start-up in its fixed order, and the command line.
#include "ui/startup.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "config/config_file.h"
#include "config/config_rec.h"
#include "help/help_window.h"
#include "kit/helpstack.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/terminal_restore.h"
#include "kit/werror.h"
#include "kit/window.h"
#include "platform/lpt.h"
#include "platform/user_message.h"
#include "ui/exits.h"
#include "ui/frame.h"
#include "ui/main_menu.h"
#include "ui/pause.h"
#include "ui/prompts.h"

ScreenImage* savescrn = nullptr;
int crow = 0, ccol = 0;

int video_param(char letter) {
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'b':
            return 2;
        case 'c':
            return 1;
        case 'm':
            return 3;
        default:
            return 0;
    }
}

namespace {

bool switch_valid(const char* arg) {
    if (arg[0] != '-' && arg[0] != '/') return false;
    for (const char* p = arg + 1; *p; ++p)
        if (video_param(*p) == 0) return false;
    return true;
}

}  // namespace

bool cmd_line_valid(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        if (!switch_valid(argv[i])) return false;
    return true;
}

void parse_cmd_line(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (!switch_valid(argv[i])) error_exit(2);
        // A parameter the screen cannot use is simply without effect.
        for (const char* p = argv[i] + 1; *p; ++p) setvparam(video_param(*p));
    }
}

void pre_help() {
    add_shadow();
    wmessage("[Esc]=Exit Help", BBOTTOM, 3, normal_attr(vexalo_cfg.help_color));
    setonkey(KEY_ALT_X, confirm_quit, 0);
}

void define_help() {
    const int help_attr = normal_attr(vexalo_cfg.help_color);
    static char help_file[] = "VEXALO.HLP";
    whelpdef(help_file, KEY_F1, help_attr, help_attr, normal_attr(vexalo_cfg.help_inactive_color),
             normal_attr(vexalo_cfg.help_see_also_color), pre_help, help_key_handler);
}

void redefine_help() {
    whelpdef(nullptr, 0, 0, 0, 0, 0, nullptr, nullptr);
    define_help();
}

namespace {

// The printer ports report in the error box, each message fitted to it, and
// keep the keyboard live while they wait for a printer.
void install_printer_ports() {
    lpt_set_failure_handler([](const LptFailure& failure) {
        const std::string head = std::string(lpt_port_name(failure.port)) + ": " + failure.head;
        wperror(fit_message(head, failure.target, failure.tail).c_str());
    });
    install_print_keyboard();
    // A signal that ends the program through exit (SIGTERM, SIGHUP) ends the
    // command of a job still open with it.
    // One that ends it at once (SIGQUIT, a crash) does so from its handler.
    static bool exit_hook = false;
    if (!exit_hook) std::atexit(lpt_kill_commands);
    exit_hook = true;
    terminal_restore_on_fatal_signal(lpt_kill_commands);
}

}  // namespace

void initialize() {
    videoinit();
    readcur(&crow, &ccol);
    savescrn = ssave();
    if (!savescrn) error_exit(3);
    if (msinit()) {
        mssupport(MS_CURS | MS_KEYS);
        msgotoxy(12, 49);
    }
    setonkey(KEY_ALT_X, confirm_quit, 0);
    set_message_handler(wperror);
    install_printer_ports();
    init_config(&vexalo_cfg);
    define_help();
}

void run_vexalo(int argc, const char* const* argv) {
    cfgchanged = 0;
    initialize();
    parse_cmd_line(argc, argv);
    get_config(&vexalo_cfg);
    open_back_wind();
    open_stat_wind();
    redefine_help();
    main_menu();
    normal_exit();
}
