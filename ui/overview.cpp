// The product overview: a help-coloured window of fixed lines, closed by
// any key.
#include "ui/overview.h"

#include "config/config_rec.h"
#include "kit/window.h"
#include "ui/exits.h"
#include "ui/prompts.h"
#include "vexalo_version.h"

namespace {

// No real column can equal this, since columns inside a window count from 0.
constexpr int CENTRED = -1;

struct OverviewLine {
    int row, col;
    const char* text;
};

// Rows left out (2, 6, 10, 13) stay blank as paragraph breaks; the double spaces in the texts pad
// lines to an even right edge.
constexpr OverviewLine OVERVIEW[] = {
    {1, CENTRED, VEXALO_VERSION_LINE},
    {3, 4, "Vexalo consists of a family of utilities for managing"},
    {4, 4, "graphics libraries  from  various products  including"},
    {5, 4, "Print Shop(tm), PrintMaster(tm), and NewsMaster(tm)."},
    {7, 4, "Note: Print Shop(tm)  is  a registered  trademark  of"},
    {8, 10, "Broderbund.  PrintMaster(tm) and NewsMaster(tm)"},
    {9, 10, "are registered trademarks of Unison World."},
    {11, 10, "These products  and  companies are in no way"},
    {12, 10, "related to TULMA Technologies or Vexalo."},
    {14, 4, "Press F1 (help) for more information."},
};

}  // namespace

void vexalo_info() {
    // Read at each call, so a help colour changed in the configuration shows the next time the
    // window opens.
    const int attr = normal_attr(vexalo_cfg.help_color);
    if (!wopen(3, 8, 21, 71, BOX_SINGLE, attr, attr)) error_exit(1);
    wtitle("[ Product Overview ]", TCENTER, attr);
    add_shadow();
    for (const OverviewLine& line : OVERVIEW) {
        if (line.col == CENTRED)
            wcenters(line.row, attr, line.text);
        else
            wprints(line.row, line.col, attr, line.text);
    }
    // Borders on rows 3 and 21 leave 17 inside rows, 0 to 16, so the prompt takes the last one,
    // below the text ending on row 14.
    press_any_key(16);
    wclose();
}
