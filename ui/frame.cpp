// The background window and the status line.
#include "ui/frame.h"

#include <cstring>

#include "config/config_rec.h"
#include "kit/window.h"
#include "ui/exits.h"
#include "ui/logo.h"
#include "vexalo_version.h"

namespace {

constexpr int LIGHT_SHADE = 176;
const char* const NOTICE =
    "Arrow keys or a highlighted letter to choose, Enter to start, Esc to go back";

}  // namespace

int logo_shade_color(int bg) {
    return bg == 0 ? 7 : 0;
}

void open_back_wind() {
    const window_color& logo = vexalo_cfg.logo_color;
    const int attr = normal_attr(logo);
    const int shade = logo_shade_color(logo.bg);
    // Rows 0 to 23 leave row 24 free for the status line.
    if (!wopen(0, 0, 23, 79, BOX_NONE, attr, attr)) error_exit(1);
    int row = 1;
    big_vexalo(&row, logo.bg, logo.fg, shade);
    // big_vexalo has moved row from 1 to 7, and this makes it 13; big_tulma then fills rows 13 to
    // 21, clear of the notice on row 23.
    row += 6;
    big_tulma(&row, logo.bg, shade);
    wcenters(23, (logo.bg | shade) & 0xFF, NOTICE);
}

void open_stat_wind() {
    static const char* const HELP_HINT = "[F1]=Help";
    static const char* const VERSION_LINE = VEXALO_VERSION_LINE;
    static const char* const QUIT_HINT = "[Alt-X]=Quit";
    const int attr = normal_attr(vexalo_cfg.status_color);
    // The fill character has to be set before wopen and put back to a blank afterwards, or later
    // windows would inherit the shade.
    setfillch(LIGHT_SHADE);
    if (!wopen(24, 0, 24, 79, BOX_NONE, 0, attr)) error_exit(1);
    wprints(0, 1, attr, HELP_HINT);
    wcenters(0, attr, VERSION_LINE);
    // The 12 characters start at column 67 and end at 78, leaving one column free as on the left.
    wprints(0, 79 - static_cast<int>(std::strlen(QUIT_HINT)), attr, QUIT_HINT);
    setfillch(' ');
}
