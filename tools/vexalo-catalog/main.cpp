// vexalo-catalog: prints one library's catalogue from the command line,
// through the same catalogue core as the Print menu, without the screen.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "kit/backend.h"
#include "platform/lpt.h"
#include "print/catalog.h"
#include "print/pictable.h"
#include "printer/prn_channel.h"
#include "tools/vexalo-catalog/library_open.h"
#include "tools/vexalo-catalog/message_backend.h"
#include "tools/vexalo-catalog/options.h"
#include "tools/vexalo-catalog/printer_choice.h"

namespace {

const char* const PROGRAM = "vexalo-catalog";

void say(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
}

int refuse_arguments(const std::string& message) {
    say(message);
    std::fprintf(stderr, "Try '%s --help' for more information.\n", PROGRAM);
    return EXIT_USAGE;
}

// Keeps the output moving at every polling point and, on a terminal, shows
// how far the run is.
class Progress : public CatalogObserver {
  public:
    explicit Progress(std::string library) : library_(std::move(library)), shown_(isatty(2)) {}
    void row_listed(int count, pic_cell* const*, int) override {
        pictures_ += count;
        const auto now = std::chrono::steady_clock::now();
        if (shown_ && now - last_ >= std::chrono::milliseconds(100)) {
            last_ = now;
            std::fprintf(stderr, "\r%s: %s: %ld pictures", PROGRAM, library_.c_str(), pictures_);
        }
    }
    // A fast target takes the queue in large runs as it fills; a flush now
    // and then hands a slow one what it can take and renews the time the
    // port may wait for it, so the queue stays near its bound.
    void poll() override {
        if (++polls_ % 16 != 0) return;  // the clock costs more than a poll
        const auto now = std::chrono::steady_clock::now();
        if (now - flushed_ < std::chrono::milliseconds(5)) return;
        flushed_ = now;
        prn_flush();
    }
    void finish(long printed) const {
        if (shown_)
            std::fprintf(stderr, "\r%s: %s: %ld pictures printed\n", PROGRAM, library_.c_str(),
                         printed);
    }

  private:
    std::string library_;
    bool shown_;
    long pictures_ = 0;
    unsigned polls_ = 0;
    std::chrono::steady_clock::time_point last_{}, flushed_{};
};

// Prints the open library on LPT1 with its target set to the output; false
// when the port reported a failure (already said).
bool print_to(const std::string& target, const library_family& family,
              const std::string& header_path, LibraryFiles& files) {
    setenv("VEXALO_LPT1", target.c_str(), 1);
    vexalo_cfg.prn_port = 0;
    init_picptr();
    static bool failed = false;
    Progress progress(header_path);
    long printed = 0;
    {
        PrnJob job;
        lpt_set_failure_handler([](const std::string& message) {
            failed = true;
            say(message);
        });
        printed = print_catalog_stream(family, header_path.c_str(), files, picptr, progress);
    }
    progress.finish(printed);
    return !failed;
}

}  // namespace

int main(int argc, char** argv) {
    CatalogOptions options;
    std::string error;
    if (!parse_options(std::vector<std::string>(argv + 1, argv + argc), &options, &error))
        return refuse_arguments(error);
    if (options.help) {
        std::fputs(usage_text().c_str(), stdout);
        return EXIT_PRINTED;
    }
    std::string target = options.output;
    if (target.empty()) {
        if (isatty(1))
            return refuse_arguments("standard output is a terminal; redirect it or give --output");
        target = "/dev/stdout";
    }

    // Boxes of the loader and the ports become lines on standard error.
    std::string context;
    MessageBackend messages([&context](const std::string& text) { say(context + text); });
    kit_set_backend(&messages);

    context = "VEXALO.CFG: ";
    load_configuration();
    context.clear();
    if (!options.printer.empty() && !choose_printer(options.printer, options.cfp, &error)) {
        say(error);
        return EXIT_NO_PRINTER;
    }

    LibraryFiles files;
    OpenedLibrary opened;
    if (!open_library_files(*options.family, options.library, &files, &opened)) {
        say("cannot open " + opened.failed_file + ": " + opened.reason);
        return EXIT_NO_LIBRARY;
    }
    const bool ok = print_to(target, *options.family, opened.header_path, files);
    kit_set_backend(nullptr);
    return ok ? EXIT_PRINTED : EXIT_OUTPUT_FAILED;
}
