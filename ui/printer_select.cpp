// Printer selection from the printer definition file.
#include "ui/printer_select.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_rec.h"
#include "help/help_topics.h"
#include "kit/helpstack.h"
#include "kit/pick.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"
#include "platform/dos_file.h"
#include "printer/printer_file.h"
#include "ui/exits.h"
#include "ui/prompts.h"

printer_def printerlist[PRINTERLIST_MAX];

namespace {

const char* const CFP_NAME = "VEXALO.CFP";

// The window of the list, also the pick list's own rectangle.
constexpr int TOP = 7, LEFT = 5, BOTTOM = 21, RIGHT = 72;

// A name as the file holds it, never read past its field.
std::string_view name_of(const printer_def& def) {
    return {def.name, strnlen(def.name, sizeof def.name)};
}

// Reads the printer file (VEXALO.CFP) into printerlist; the number of complete records, or -1
// after the message of a file that cannot be used.
int read_printer_file(DosFile& file) {
    if (!file.is_open()) {
        wperror("Printer Configuration File Not Found");
        return -1;
    }
    std::string bytes(CFP_MAX_BYTES, '\0');
    bytes.resize(file.read(bytes.data(), bytes.size()));
    switch (cfp_check_header(bytes)) {
        case cfp_header::usable:
            break;
        case cfp_header::too_short:
            wperror("Error reading Printer Configuration File");
            return -1;
        case cfp_header::not_marked:
        case cfp_header::older:
            wperror("Obsolete Printer Configuration File");
            return -1;
        case cfp_header::newer:
            wperror("Printer Configuration File may be for a newer version");
            return -1;
    }
    const std::vector<printer_def> records = cfp_records(bytes);
    std::copy(records.begin(), records.end(), printerlist);
    return static_cast<int>(records.size());
}

// The names of the list's entries, each ended within its field.
struct NameList {
    char names[PRINTERLIST_MAX][PRINTER_NAME_MAX + 1];
    const char* entries[PRINTERLIST_MAX + 1];

    explicit NameList(int n) {
        for (int i = 0; i < n; ++i) {
            const std::string_view name = name_of(printerlist[i]);
            const size_t len = name.size() < PRINTER_NAME_MAX ? name.size() : PRINTER_NAME_MAX;
            std::memcpy(names[i], name.data(), len);
            names[i][len] = 0;
            entries[i] = names[i];
        }
        entries[n] = nullptr;
    }
};

// The list opens on the last entry named as the current printer, else the
// first.
int current_printer_index(int n) {
    const std::string_view current = name_of(vexalo_cfg.printer);
    int found = 0;
    for (int i = 0; i < n; ++i)
        if (name_of(printerlist[i]) == current) found = i;
    return found;
}

// What the pick list left: the chosen printer, or the one kept.
void show_choice(int chosen, const NameList& list) {
    const int attr = normal_attr(vexalo_cfg.menu_color);
    for (int row : {3, 5}) {
        wgotoxy(row, 0);
        wclreol();
    }
    // A name from the file is written glyph for glyph: a control byte in it
    // neither moves the cursor nor changes the colour.
    if (chosen >= 0) {
        wprints(3, 2, attr, (std::string("You selected: ") + list.entries[chosen]).c_str());
        return;
    }
    wprints(3, 2, attr, "You selected: (none)  Original printer setting retained:");
    char current[PRINTER_NAME_MAX + 1];
    const std::string_view name = name_of(vexalo_cfg.printer);
    const size_t len = name.size() < PRINTER_NAME_MAX ? name.size() : PRINTER_NAME_MAX;
    std::memcpy(current, name.data(), len);
    current[len] = 0;
    wcenters(5, attr, current);
}

// Until the user confirms: the list, then what was chosen. The index
// confirmed, or -1 when the user confirmed keeping the current printer.
int choose_printer(const NameList& list, int initial) {
    const config_rec& cfg = vexalo_cfg;
    const int menu = normal_attr(cfg.menu_color);
    for (;;) {
        const int chosen =
            wpickstr(TOP, LEFT, BOTTOM, RIGHT, BOX_DOUBLE, menu, menu,
                     normal_attr(cfg.menu_bar_color), list.entries, initial, pre_printer);
        if (chosen < 0 && werrno() != W_ESCPRESS) error_exit(1);
        show_choice(chosen, list);
        if (confirm_update() == 'Y') return chosen;
    }
}

}  // namespace

void pre_printer() {
    const int attr = normal_attr(vexalo_cfg.menu_color);
    wtitle("[ Use Arrows To Move To Printer, Press Enter to Select It ]", TCENTER, attr);
    add_shadow();
    wmessage(" [Enter]=Select ", BBOTTOM, 2, attr);
    wmessage(" [Esc]=Cancel ", BBOTTOM, 52, attr);
}

void get_printer() {
    DosFile file;
    file.open_data(CFP_NAME);
    get_printer_from(file);
}

void get_printer_from(DosFile& file) {
    const int n = read_printer_file(file);
    if (n < 0) return;
    if (n == 0) {
        // A file with its header and no whole record offers nothing to choose.
        wperror("No Printers Found in Printer Configuration File");
        return;
    }
    const NameList list(n);
    const int initial = current_printer_index(n);

    ScreenImage* saved = ssave();
    if (!saved) error_exit(3);
    const int menu = normal_attr(vexalo_cfg.menu_color);
    if (!wopen(TOP, LEFT, BOTTOM, RIGHT, BOX_DOUBLE, menu, menu)) error_exit(1);
    add_shadow();
    whelpcat(HELP_PRINTER_SELECTION);

    // On for the question, whose answer it marks; the list hides it meanwhile.
    showcur();
    const int chosen = choose_printer(list, initial);
    if (chosen >= 0) {
        install_printer(&vexalo_cfg, printerlist[chosen]);
        cfgchanged = 1;
    }

    wclose();
    hidecur();
    srestore(saved);
}
