/*
 * Installs a printer and copies its page layout alongside it.
 */
#include "config/config_rec.h"

void install_printer(config_rec* cfg, const printer_def& def) {
    cfg->printer = def;
    cfg->pics_per_row = def.pics_per_row;
    cfg->rows_per_page = def.rows_per_page;
}
