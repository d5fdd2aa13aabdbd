#include "tools/vexalo-catalog/catalog_run.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "config/config_rec.h"
#include "platform/lpt.h"
#include "print/pause.h"
#include "print/pictable.h"
#include "printer/prn_channel.h"

namespace {

volatile sig_atomic_t stop_requested = 0;

void request_stop(int) {
    stop_requested = 1;
}

// Keeps the output moving at the polling points and, on a terminal, shows
// how far the run is.
class Progress : public CatalogObserver {
  public:
    explicit Progress(std::string library) : library_(std::move(library)), shown_(isatty(2)) {}
    void row_listed(int count, pic_cell* const*, int) override {
        pictures_ += count;
        if (!shown_) return;  // no clock to read for a progress not shown
        const auto now = std::chrono::steady_clock::now();
        if (now - shown_at_ >= std::chrono::milliseconds(100)) {
            shown_at_ = now;
            std::fprintf(stderr, "\rvexalo-catalog: %s: %ld pictures", library_.c_str(), pictures_);
        }
    }
    // A fast target takes the queue in large runs as it fills; a flush now
    // and then hands a slow one what it can take and renews the time the
    // port may wait for it, so the queue stays near its bound.
    void poll() override {
        if (stop_requested) abortprint = 1;
        if (++polls_ % 16 != 0) return;  // the clock costs more than a poll
        const auto now = std::chrono::steady_clock::now();
        if (now - flushed_at_ < std::chrono::milliseconds(5)) return;
        flushed_at_ = now;
        prn_flush();
    }
    void finish(long printed, bool stopped) const {
        if (shown_)
            std::fprintf(stderr, "\rvexalo-catalog: %s: %ld pictures printed%s\n", library_.c_str(),
                         printed, stopped ? ", then stopped" : "");
    }

  private:
    std::string library_;
    bool shown_;
    long pictures_ = 0;
    unsigned polls_ = 0;
    std::chrono::steady_clock::time_point shown_at_{}, flushed_at_{};
};

void (*report_line)(const std::string&) = nullptr;
bool port_failed = false;

}  // namespace

// The first Ctrl-C stops the catalogue at its next polling point; a second
// one, while the end of the job is still being written, ends the program.
void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = request_stop;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

RunOutcome print_catalog_to(const std::string& target, const library_family& family,
                            const std::string& header_path, LibraryFiles& files,
                            void (*say)(const std::string&)) {
    setenv("VEXALO_LPT1", target.c_str(), 1);
    vexalo_cfg.prn_port = 0;
    init_picptr();
    report_line = say;
    port_failed = false;
    Progress progress(header_path);
    long printed = 0;
    {
        PrnJob job;
        // After the job began: the channel's own handler would open the
        // error box.
        lpt_set_failure_handler([](const std::string& message) {
            if (!port_failed && isatty(2)) std::fputc('\n', stderr);  // after the progress
            port_failed = true;
            report_line(message);
        });
        printed = print_catalog_stream(family, header_path.c_str(), files, picptr, progress);
    }
    const bool stopped = abortprint != 0;
    progress.finish(printed, stopped);
    // A Ctrl-C from the terminal also ends a "|command" target, whose
    // failure then follows from the stop.
    if (stopped) return RunOutcome::interrupted;
    return port_failed ? RunOutcome::output_failed : RunOutcome::printed;
}
