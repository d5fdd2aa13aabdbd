/*
 * Sends the three centred lines that open a page, shortening a long library path to fit. Each line
 * is built in its own OutputRun, which empties into the sink before the next begins, so call order
 * is print order. The static buffer serves centerstr alone.
 */
#include "print/pagehead.h"

#include <string>

#include "print/output.h"
#include "print/rowprint.h"

namespace {

char centred[CENTRED_MAX + 1];

void send_header_line(const CatalogJob& job, const char* text, const char* line_end) {
    const printer_def& def = job.printer.def();
    OutputRun run(job);
    run.command(def.condensed_on);
    run.blanks(LEFT_MARGIN_BLANKS);
    run.command(def.condensed_off);
    run.centred(text, HEADER_WIDTH);
    run.text(line_end);
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

std::string library_line(const std::string& library_path) {
    static const std::string label = "For Library ";
    static const std::string cut = "...";
    const std::string line = label + library_path;
    if (line.size() <= static_cast<size_t>(HEADER_WIDTH)) return line;
    // The end that fits after "...": from the first separator that leaves
    // room, so the name and the folders nearest it stay whole; a name longer
    // than the room keeps its own end.
    const size_t room = HEADER_WIDTH - label.size() - cut.size();
    // Cannot wrap: the path has at least 59 characters here (the label takes 12 of the 70) and
    // room is 55. A path of 80 starts the search at 25.
    size_t from = library_path.size() - room;
    while (from < library_path.size() && !is_separator(library_path[from])) ++from;
    // With no separator found, or only separators left, the name would be lost, so the last 55
    // characters are kept.
    if (library_path.find_first_not_of("\\/", from) == std::string::npos)
        from = library_path.size() - room;
    return label + cut + library_path.substr(from);
}

const char* centerstr(const char* text, int width) {
    centre_text(centred, text, width);
    return centred;
}

void printpagehead(const CatalogJob& job, const char* title, const char* library_path) {
    const std::string line = library_line(library_path);
    send_command(job, job.printer.def().text_spacing);
    send_text(job, "\r\n");
    send_header_line(job, VERSION_LINE, "\r\n");
    send_header_line(job, title, "\r\n\r\n");
    send_header_line(job, line.c_str(), "\r\n\r\n");
}
