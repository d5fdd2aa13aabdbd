#include "tools/vexalo-catalog/catalog_run.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/lpt.h"
#include "platform/lpt_sink.h"
#include "platform/shown_text.h"

namespace {

// Every catalogue of the run shares it: a signal stops the one printing and
// any still to come.
StopToken stop_requested;

// The first signal stops the catalogue, and what is left of its job waits
// for the output only while it takes data; a second one ends the program at
// once, and the output's command with it.
void request_stop(int sig) {
    if (stop_requested.requested()) {
        lpt_kill_commands();
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    stop_requested.request(StopReason::signal);
}

// On a terminal, shows how far the run is.
class Progress : public CatalogObserver {
  public:
    Progress(std::string library, printed_shapes* shapes)
        : library_(shown_text(library)), shapes_(shapes), shown_(isatty(2)) {}
    void row_listed(int count, pic_cell* const* cells, int) override {
        pictures_ += count;
        if (shapes_) shapes_->add_row(count, cells);
        if (!shown_) return;  // no clock to read for a progress not shown
        const auto now = std::chrono::steady_clock::now();
        if (now - shown_at_ >= std::chrono::milliseconds(100)) {
            shown_at_ = now;
            std::fprintf(stderr, "\rvexalo-catalog: %s: %ld pictures", library_.c_str(), pictures_);
        }
    }
    void finish(long printed, bool stopped) const {
        if (shown_)
            std::fprintf(stderr, "\rvexalo-catalog: %s: %ld pictures printed%s\n", library_.c_str(),
                         printed, stopped ? ", then stopped" : "");
    }

  private:
    std::string library_;
    printed_shapes* shapes_;
    bool shown_;
    long pictures_ = 0;
    std::chrono::steady_clock::time_point shown_at_{};
};

void (*report_line)(const std::string&) = nullptr;
bool port_failed = false;

}  // namespace

// The first Ctrl-C stops the catalogue at its next polling point; a second
// one, while the end of the job is still being written, ends the program.
void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = request_stop;
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void report_port_failures(void (*say)(const std::string&)) {
    report_line = say;
    lpt_set_failure_handler([](const LptFailure& failure) {
        if (!port_failed && isatty(2)) std::fputc('\n', stderr);  // after the progress
        port_failed = true;
        report_line(failure.text());
    });
}

RunOutcome print_catalog_to(const CatalogPrinter& printer, const std::string& target,
                            const library_family& family, const std::string& header_path,
                            LibraryFiles& files, printed_shapes* shapes) {
    constexpr int PORT = 0;
    lpt_set_target(PORT, target);
    port_failed = false;
    LptSink port(PORT, stop_requested);
    return print_catalog_into(printer, port, family, header_path, files, shapes);
}

RunOutcome print_catalog_into(const CatalogPrinter& printer, ByteSink& sink,
                              const library_family& family, const std::string& header_path,
                              LibraryFiles& files, printed_shapes* shapes) {
    Progress progress(header_path, family.shapes() ? shapes : nullptr);
    CatalogJob job(printer, sink, stop_requested, progress);
    const long printed = run_catalog(job, family, header_path.c_str(), files);
    const bool stopped = stop_requested.requested();
    progress.finish(printed, stopped);
    // A Ctrl-C from the terminal also ends a "|command" target, whose
    // failure then follows from the stop.
    if (stopped) return RunOutcome::interrupted;
    return port_failed ? RunOutcome::output_failed : RunOutcome::printed;
}

bool stop_was_requested() {
    return stop_requested.requested();
}
