/*
 * Prints a page's three header lines, each through its own OutputRun, and centres text for other
 * callers in a shared static buffer.
 */
#include "print/pagehead.h"

#include <string>

#include "print/output.h"
#include "print/rowprint.h"

namespace {

char centred[CENTERSTR_MAX + 1];

// Only the margin blanks go out between the condensed commands; the text follows after
// condensed_off.
void send_header_line(const CatalogJob& job, const char* text, const char* line_end) {
    const printer_def& def = job.printer.def();
    OutputRun run(job);
    run.command(def.condensed_on);
    run.blanks(LEFT_MARGIN_BLANKS);
    run.command(def.condensed_off);
    run.centred(text, HEADER_WIDTH);
    run.text(line_end);
}

}  // namespace

// The assert stops the build if CENTERSTR_MAX, which sizes the buffer, and CENTRED_MAX drift
// apart.
const char* centerstr(const char* text, int width) {
    static_assert(CENTERSTR_MAX == CENTRED_MAX);
    centre_text(centred, text, width);
    return centred;
}

// Spacing is sent before any line feed; the doubled line ends leave a blank line after title and
// path.
void printpagehead(const CatalogJob& job, const char* title, const char* library_path) {
    const std::string library_line = std::string("For Library ") + library_path;
    send_command(job, job.printer.def().text_spacing);
    send_text(job, "\r\n");
    send_header_line(job, VERSION_LINE, "\r\n");
    send_header_line(job, title, "\r\n\r\n");
    send_header_line(job, library_line.c_str(), "\r\n\r\n");
}
