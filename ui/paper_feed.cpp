/*
 * Sends a paper movement to the configured port, each function holding a PrnJob from before its
 * write until return.
 */
#include "ui/paper_feed.h"

#include "config/config_rec.h"
#include "printer/prn_channel.h"

void print_formfeed() {
    PrnJob job;
    const prn_command& form_feed = vexalo_cfg.printer.form_feed;
    prn_write(vexalo_cfg.prn_port, form_feed.bytes, static_cast<size_t>(command_length(form_feed)));
}

void print_linefeed() {
    PrnJob job;
    prn_write(vexalo_cfg.prn_port, "\r\n", 2);
}
