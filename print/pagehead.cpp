#include "print/pagehead.h"

#include <string>

#include "config/config_rec.h"
#include "print/output.h"
#include "print/rowprint.h"
#include "printer/prn_channel.h"

namespace {

char centred[CENTERSTR_MAX + 1];

void send_header_line(const char* text, const char* line_end) {
    const printer_def& def = vexalo_cfg.printer;
    OutputRun run;
    run.command(def.condensed_on);
    run.blanks(LEFT_MARGIN_BLANKS);
    run.command(def.condensed_off);
    run.centred(text, HEADER_WIDTH);
    run.text(line_end);
}

}  // namespace

const char* centerstr(const char* text, int width) {
    static_assert(CENTERSTR_MAX == CENTRED_MAX);
    centre_text(centred, text, width);
    return centred;
}

void printpagehead(const char* title, const char* library_path) {
    const std::string library_line = std::string("For Library ") + library_path;
    send_command(vexalo_cfg.printer.text_spacing);
    send_text("\r\n");
    send_header_line(VERSION_LINE, "\r\n");
    send_header_line(title, "\r\n\r\n");
    send_header_line(library_line.c_str(), "\r\n\r\n");
}

void print_formfeed() {
    PrnJob job;
    send_command(vexalo_cfg.printer.form_feed);
}

void print_linefeed() {
    PrnJob job;
    send_text("\r\n");
}
