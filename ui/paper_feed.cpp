#include "ui/paper_feed.h"

#include "config/config_rec.h"
#include "printer/prn_bulk.h"
#include "printer/prn_channel.h"

void print_formfeed() {
    PrnJob job;
    prn_print_pas(vexalo_cfg.prn_port, &vexalo_cfg.printer.form_feed);
}

void print_linefeed() {
    PrnJob job;
    prn_write(vexalo_cfg.prn_port, "\r\n", 2);
}
