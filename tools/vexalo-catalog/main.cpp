// vexalo-catalog: prints the catalogues of libraries from the command line,
// one after another through the same catalogue core as the Print menu,
// without the screen.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "library/check.h"
#include "library/library_search.h"
#include "platform/lpt.h"
#include "platform/shown_text.h"
#include "platform/std_descriptors.h"
#include "platform/tool_output.h"
#include "platform/user_message.h"
#include "print/catalog.h"
#include "tools/vexalo-catalog/catalog_run.h"
#include "tools/vexalo-catalog/library_args.h"
#include "tools/vexalo-catalog/options.h"
#include "tools/vexalo-catalog/page_output.h"
#include "tools/vexalo-catalog/printer_choice.h"
#include "vexalo_version.h"

namespace {

const char* const PROGRAM = "vexalo-catalog";

void say(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, shown_text(message).c_str());
}

int refuse_arguments(const std::string& message) {
    say(message);
    std::fprintf(stderr, "Try '%s --help' for more information.\n", PROGRAM);
    return EXIT_USAGE;
}

// What the messages are about, said before each.
std::string box_context;

// The messages of the loader and the ports become lines on standard
// error, where only printable ASCII goes.
void say_from_box(const char* message) {
    std::string text = message;
    for (char& ch : text)
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7F)
            ch = '?';
    say(box_context + text);
}

// One catalogue, as a single run prints it: the exit status it has alone.
// pages: the page renderer the catalogue goes to, else null for the target.
int print_one(const CatalogPrinter& printer, const std::string& target, PageOutput* pages,
              const CatalogueItem& item) {
    LibraryFiles files;
    OpenedLibrary opened;
    if (!open_library(*item.family, item.library, &files, &opened, command_line_search)) {
        say("cannot open " + opened.failed_file + ": " + opened.reason);
        return EXIT_NO_LIBRARY;
    }
    // What is wrong with the library, which the catalogue itself passes
    // over, is said after it (after what the output said, before a stop):
    // the check goes on from the shapes the catalogue has read.
    printed_shapes shapes{*item.family};
    const RunOutcome outcome =
        pages ? print_catalog_into(printer, pages->library(item.library), *item.family,
                                   opened.header_path, files, &shapes)
              : print_catalog_to(printer, target, *item.family, opened.header_path, files, &shapes);
    for (const library_problem& problem :
         check_library_files(*item.family, opened.names_file, opened.pictures_file, &shapes))
        say("warning: " + problem_line(problem));
    switch (outcome) {
        case RunOutcome::printed:
            return EXIT_PRINTED;
        case RunOutcome::output_failed:
            return EXIT_OUTPUT_FAILED;
        case RunOutcome::interrupted:
            say("stopped: the catalogue was ended with text spacing and the end-of-job command");
            return EXIT_INTERRUPTED;
    }
    return EXIT_PRINTED;
}

void say_from_pages(const char* message) {
    say(message);
}

// Every catalogue into the pages of one file; the run's exit status.
int print_pages(const CatalogPrinter& printer, const CatalogOptions& options,
                const std::vector<CatalogueItem>& items, int status) {
    const printer_def& def = printer.def();
    PageOutput pages(options.output, std::string(def.name, strnlen(def.name, sizeof def.name)),
                     options.paper, options.dpi);
    if (!pages.ok()) {
        say(pages.error());
        return EXIT_OUTPUT_FAILED;
    }
    for (const CatalogueItem& item : items) {
        const int one = print_one(printer, "", &pages, item);
        if (one == EXIT_INTERRUPTED) {
            pages.finish(true, say_from_pages);
            return one;
        }
        if (one != EXIT_PRINTED) status = one;
    }
    if (!pages.finish(stop_was_requested(), say_from_pages)) return EXIT_OUTPUT_FAILED;
    return status;
}

int list_printers(const std::string& cfp) {
    std::vector<std::string> names;
    std::string error;
    if (!printer_names(cfp, &names, &error)) {
        say(error);
        return EXIT_NO_PRINTER;
    }
    for (const std::string& name : names) std::printf("%s\n", name.c_str());
    return EXIT_PRINTED;  // whether standard output took it is checked after
}

}  // namespace

int main(int argc, char** argv) {
    const StandardDescriptors at_start = ensure_standard_descriptors();
    ignore_file_size_signal();
    catch_stop_signals();
    report_port_failures(say);
    CatalogOptions options;
    std::string error;
    if (!parse_options(std::vector<std::string>(argv + 1, argv + argc), &options, &error))
        return refuse_arguments(error);
    if (options.help || options.version) {
        if (options.help)
            std::fputs(usage_text().c_str(), stdout);
        else
            print_version(PROGRAM);
        return exit_after_output(PROGRAM, at_start.output_closed(), EXIT_PRINTED,
                                 EXIT_OUTPUT_FAILED);
    }
    if (options.list_printers)
        return exit_after_output(PROGRAM, at_start.output_closed(), list_printers(options.cfp),
                                 EXIT_OUTPUT_FAILED);
    std::string target = options.output == "-" ? "" : options.output;
    if (options.page_options && !is_page_output(target))
        return refuse_arguments(
            "--paper, --left-margin, --top-margin and --dpi are for an "
            "output FILE.pdf or FILE.png");
    if (target.empty()) {
        // The catalogue would go nowhere: descriptor 1 is /dev/null now.
        if (at_start.output_closed()) {
            say("standard output is closed; redirect it or give --output");
            return EXIT_OUTPUT_FAILED;
        }
        if (isatty(1))
            return refuse_arguments("standard output is a terminal; redirect it or give --output");
        target = "/dev/stdout";
    }
    lpt_set_wait_when_busy(!options.no_wait);

    set_message_handler(say_from_box);
    box_context = "VEXALO.CFG: ";
    load_configuration();
    box_context.clear();
    if (!options.printer.empty() && !choose_printer(options.printer, options.cfp, &error)) {
        say(error);
        return EXIT_NO_PRINTER;
    }

    const ExpandedLibraries expanded = expand_libraries(options.libraries, options.family);
    for (const std::string& line : expanded.errors) say(line);
    if (expanded.ambiguous) return EXIT_USAGE;
    int status = expanded.errors.empty() ? EXIT_PRINTED : EXIT_NO_LIBRARY;
    const CatalogPrinter printer(vexalo_cfg.printer, vexalo_cfg.rows_per_page);
    if (is_page_output(target)) return print_pages(printer, options, expanded.items, status);
    for (const CatalogueItem& item : expanded.items) {
        const int one = print_one(printer, target, nullptr, item);
        if (one == EXIT_INTERRUPTED || one == EXIT_OUTPUT_FAILED) return one;
        if (one != EXIT_PRINTED) status = one;
    }
    return status;
}
