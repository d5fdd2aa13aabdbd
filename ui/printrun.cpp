#include "ui/printrun.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "config/config_rec.h"
#include "kit/keys.h"
#include "kit/pick.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"
#include "platform/lpt.h"
#include "platform/lpt_sink.h"
#include "print/catalog.h"
#include "print/pagehead.h"
#include "ui/directories.h"
#include "ui/exits.h"
#include "ui/liblist.h"
#include "ui/pause.h"
#include "ui/prompts.h"

// The library path of the catalogue being printed: directory text and base
// name. Kept to this file: a global of this name would stand in for the C
// library's dirname() wherever anything in the process calls it.
static char dirname[DIRNAME_MAX + 1];

namespace {

int status_attr() {
    return normal_attr(vexalo_cfg.status_color);
}

std::string bounded_text(const char* field, size_t max) {
    return std::string(field, strnlen(field, max));
}

// The status window's notice while another job holds the target: checked at
// every poll, drawn on its last free row only while it is the active window
// (not under the pause dialog), blanked once the lock is had.
class BusyNotice {
  public:
    BusyNotice() {
        window_ = whandle();
        waiting_port_ = -1;
    }
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;
    static void draw_again() {
        if (waiting_port_ >= 0) draw();
    }
    static void update() {
        const int port = vexalo_cfg.prn_port;
        const int waiting = lpt_held_elsewhere(port) ? port : -1;
        if (waiting == waiting_port_) return;
        waiting_port_ = waiting;
        draw();
        screen_refresh();
    }

  private:
    static constexpr int ROW = 9;
    static WINDOW_HANDLE window_;
    static int waiting_port_;  // -1 while no wait is shown
    static void draw() {
        if (whandle() != window_) return;
        const int attr = status_attr();
        wprints(ROW, 1, attr, std::string(static_cast<size_t>(wcols() - 2), ' ').c_str());
        if (waiting_port_ < 0) return;
        const char* name = lpt_port_name(waiting_port_);
        const std::string line = std::string("Waiting for ") + (name ? name : "the port") +
                                 ": another job is printing to it (Esc gives up)";
        wprints(ROW, 1, attr, line.c_str());
    }
};
WINDOW_HANDLE BusyNotice::window_ = 0;
int BusyNotice::waiting_port_ = -1;

// The screen's side of a catalogue: the status window's lines and the
// keyboard check at every polling point.
class ScreenCatalog : public CatalogObserver {
  public:
    void row_starting() override {
        wcclear(status_attr());
        wprints(1, 1, status_attr(), "Formatting Pictures");
        BusyNotice::draw_again();
    }
    void row_listed(int count, pic_cell* const* cells, int first_number) override {
        int number = first_number;
        listpics(count, cells, &number);
    }
    PollDecision poll() override {
        BusyNotice::update();
        return keyboard_poll();
    }
    // The end of the job waits until the port has taken what is queued,
    // which a slow printer makes long: the screen shows meanwhile that the
    // pause dialog is gone and the catalogue is finishing.
    void ending() override { screen_refresh(); }
    PollDecision poll_while_ending() override {
        BusyNotice::update();
        return keyboard_while_job_ends();
    }
};

// One library's catalogue with its status window, printed with the
// configured printer on the configured port: 0 when it ran (to its end or
// until stopped), -1 when a file could not be opened (after the message).
int print_cat(const library_family& family, const char* library_path) {
    LibraryFiles files;
    OpenedLibrary opened;
    if (!open_library(family, library_path, &files, &opened)) {
        const std::string failed = std::string(library_path) + opened.failed_ext;
        wperror(fit_message("Unable to open file ", failed, "").c_str());
        return -1;
    }
    openwind_printstat(library_path);
    StopToken stop;
    {
        CatalogueInPrint printing(stop);
        BusyNotice busy;
        const CatalogPrinter printer(vexalo_cfg.printer, vexalo_cfg.rows_per_page);
        LptSink port(vexalo_cfg.prn_port, stop);
        ScreenCatalog screen;
        CatalogJob job(printer, port, stop, screen);
        run_catalog(job, family, library_path, files);
    }
    wclose();
    // Alt-X, Y came while it printed: the catalogue has ended as a stop ends it.
    if (stop.reason() == StopReason::quit) normal_exit();
    return 0;
}

// The loop of picks from one family's library list.
void library_loop(const library_family& family, void (*prepick)()) {
    char* const directory_field = vexalo_cfg.*family.directory;
    init_filelist();
    openwind_printtitle(family.kind);
    const auto directory = [&] { return family_directory(family); };
    get_library_list(directory().c_str(), filelist, family.names_ext, family.pictures_ext);
    int selection = 1;
    for (;;) {
        const int menu = normal_attr(vexalo_cfg.menu_color);
        const int chosen =
            wpickstr(7, 5, 19, 72, BOX_DOUBLE, menu, menu, normal_attr(vexalo_cfg.menu_bar_color),
                     filelist, selection, prepick);
        if (chosen < 0) {
            if (werrno() != W_ESCPRESS) error_exit(1);
            break;
        }
        if (chosen == 0) {
            set_one_directory(family.kind, directory_field);
            init_filelist();
            selection = 1;
            get_library_list(directory().c_str(), filelist, family.names_ext, family.pictures_ext);
            continue;
        }
        std::snprintf(dirname, sizeof dirname, "%s%s", directory().c_str(), filelist[chosen]);
        print_cat(family, dirname);
        selection = chosen;
    }
    wclose();
}

}  // namespace

void openwind_printtitle(const char* kind) {
    const int attr = status_attr();
    if (!wopen(1, 12, 5, 66, BOX_SINGLE, attr, attr)) error_exit(1);
    wtitle("[ Print Graphics Catalog ]", TCENTER, attr);
    add_shadow();
    wcenters(0, attr, (std::string("For ") + kind + " Library(s)").c_str());
    const std::string printer = "Using " + bounded_text(vexalo_cfg.printer.name, PRINTER_NAME_MAX);
    wcenters(1, attr, centerstr(printer.c_str(), 40));
    const char* port = lpt_port_name(vexalo_cfg.prn_port);
    const std::string attached = std::string("attached to printer port ") + (port ? port : "");
    wcenters(2, attr, centerstr(attached.c_str(), 40));
}

void openwind_printstat(const char* library_path) {
    const int attr = status_attr();
    if (!wopen(7, 5, 19, 72, BOX_DOUBLE, attr, attr)) error_exit(1);
    add_shadow();
    wtitle((std::string("[ Printing ") + library_path + " ]").c_str(), TCENTER, attr);
    wmessage(" [Esc]=Pause Printing ", BBOTTOM, 2, attr);
}

void listpics(int count, pic_cell* const* cells, int* number) {
    const int attr = status_attr();
    wprints(3, 1, attr, "Printing Pictures:");
    int row = 4, col = 2;
    for (int i = 0; i < count && i < MAX_PICS_PER_ROW; ++i) {
        if (row > 7) {
            row = 4;
            col += 25;
        }
        char line[40];
        std::snprintf(line, sizeof line, "%5i: %.16s", *number, cells[i]->pic_name);
        wprints(row, col, attr, line);
        ++*number;
        ++row;
    }
}

std::string family_directory(const library_family& family) {
    return bounded_text(vexalo_cfg.*family.directory, DIR_MAX);
}

void print_newsmast() {
    library_loop(family_newsmaster, prepick_nmlibs);
}
void print_printmast() {
    library_loop(family_printmaster, prepick_pmlibs);
}
void print_printshop() {
    library_loop(family_printshop, prepick_pslibs);
}
void print_printshop_pog() {
    library_loop(family_printshop_pog, prepick_pslibs);
}
void print_printshop_png() {
    library_loop(family_printshop_png, prepick_pslibs);
}
