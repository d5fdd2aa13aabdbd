// The configuration record's defaults.
#include "config/config_rec.h"

config_rec vexalo_cfg;
int cfgchanged;

namespace {

constexpr window_color PLAIN = {16, 15, 14};  // white on blue, yellow hot keys
constexpr window_color BAR = {112, 1, 0};     // blue on light grey

}  // namespace

// Fills the record field by field and returns 0. The printer must be set up before the page
// layout, which is copied from it.
int init_config(config_rec* cfg) {
    cfg->newsmaster_dir[0] = 0;
    cfg->printmaster_dir[0] = 0;
    cfg->printshop_dir[0] = 0;
    initepson(&cfg->printer);
    cfg->prn_port = 0;
    cfg->pics_per_row = cfg->printer.pics_per_row;
    cfg->rows_per_page = cfg->printer.rows_per_page;

    cfg->logo_color = {32, 1, 0};
    cfg->menu_color = PLAIN;
    cfg->menu_bar_color = BAR;
    cfg->menu_disabled_color = {16, 9, 9};
    cfg->entry_color = PLAIN;
    cfg->entry_current_color = BAR;
    cfg->entry_other_color = PLAIN;
    cfg->help_color = PLAIN;
    cfg->help_see_also_color = BAR;
    cfg->help_inactive_color = PLAIN;
    cfg->status_color = {64, 15, 14};
    cfg->prompt_color = PLAIN;
    cfg->prompt_answer_color = BAR;
    // The defaults exist only in memory so far; the flag stays set until put_config has written
    // them or a current file is read.
    cfgchanged = 1;
    return 0;
}
