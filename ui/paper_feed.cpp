#include "ui/paper_feed.h"

#include "config/config_rec.h"
#include "platform/lpt.h"
#include "ui/pause.h"

namespace {

// One paper movement as a job of its own, which the pause dialog may stop.
void print_bytes(const void* bytes, size_t n) {
    StopToken stop;
    PrintInProgress printing(stop);
    lpt_begin(&stop);
    lpt_write(vexalo_cfg.prn_port, bytes, n);
    while (!lpt_end_until_input())
        if (keyboard_while_job_ends() == PollDecision::stop) stop.request();
}

}  // namespace

void print_formfeed() {
    const prn_command& form_feed = vexalo_cfg.printer.form_feed;
    print_bytes(form_feed.bytes, static_cast<size_t>(command_length(form_feed)));
}

void print_linefeed() {
    print_bytes("\r\n", 2);
}
