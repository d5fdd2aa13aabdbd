// The page renderer of vexalo-catalog: the catalogues' bytes through the
// renderer into vexalo-render's Destination, so the pages are those that
// piping the same stream through vexalo-render gives, with a bookmark at
// the first page of each library.
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "render/renderer.h"
#include "tools/vexalo-catalog/pages_api.h"
#include "tools/vexalo-render/destination.h"

using namespace vexalo::render;

namespace {

// A title as a bookmark can show it: valid UTF-8 kept, control characters
// and stray bytes as '?'.
std::string outline_title(const std::string& text) {
    std::string title;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length of the sequence comes from its first byte. 0 marks a byte that cannot start
        // one: a continuation byte, 0xC0 and 0xC1, or 0xF5 and above.
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        // The length is checked against the end of the text first, so the loop does not read past
        // a sequence that is cut short.
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole || lead < 0x20 || lead == 0x7F) {
            title += '?';
            ++i;
            continue;
        }
        title.append(text, i, length);
        i += length;
    }
    return title;
}

// Passes the pages on, and puts a library's bookmark on the page that its
// first mark lands on (blank sheets before it belong to the one before).
class OutlinedSink : public PageSink {
  public:
    explicit OutlinedSink(PageSink& out) : out_(out) {}
    // Only one title waits at a time. A library that puts no mark on a page loses its bookmark to
    // the next title.
    void next_title(std::string title) {
        pending_ = std::move(title);
        has_pending_ = true;
    }
    void begin_page(const PageGeometry& page) override { out_.begin_page(page); }
    void dots(const DotBand& band) override {
        mark();
        out_.dots(band);
    }
    void text(const TextRun& run) override {
        mark();
        out_.text(run);
    }
    void end_page() override { out_.end_page(); }

  private:
    // Called before the dots or text are passed on, while their page is open, so that the bookmark
    // goes to that page. Clearing the flag limits it to one for each title.
    void mark() {
        if (!has_pending_) return;
        out_.outline(pending_);
        has_pending_ = false;
    }
    PageSink& out_;
    std::string pending_;
    bool has_pending_ = false;
};

RenderToolOptions tool_options(const char* output, const vexalo_pages_layout& layout) {
    RenderToolOptions options;
    options.output = output;
    options.dpi = layout.dpi;
    options.paper.width = layout.width;
    options.paper.height = layout.height;
    options.paper.left_margin = layout.left_margin;
    options.paper.top_margin = layout.top_margin;
    return options;
}

}  // namespace

// Everything one output needs, in the order it is built: destination takes a reference to or the
// value of stop, outlined wraps the sink of destination, and renderer writes to outlined. Members
// are built in the order of their declaration and destroyed in reverse, so that order must stay.
struct vexalo_pages {
    vexalo_pages(const char* output, const char* printer, const vexalo_pages_layout& layout)
        : destination(tool_options(output, layout), stop),
          outlined(destination.sink()),
          renderer(outlined, render_options(printer, tool_options(output, layout).paper)) {}

    static RenderOptions render_options(const char* printer, const PaperSettings& paper) {
        RenderOptions options;
        options.paper = paper;
        // The printer's name decides which language the bytes are read as; it is not detected here
        // from the stream.
        options.language = language_of_printer(printer);
        options.language_from = "the catalogue's printer";
        return options;
    }

    volatile std::sig_atomic_t stop = 0;
    Destination destination;
    OutlinedSink outlined;
    StreamRenderer renderer;
    std::string output;
    bool failed = false;  // out of memory while rendering
};

namespace {

vexalo_pages* open_pages(const char* output, const char* printer, const vexalo_pages_layout* layout,
                         char* error, std::size_t size) {
    // Exceptions from building the parts, such as an output that cannot be opened, end here as
    // text in the caller's buffer, cut to its size, and a null result.
    try {
        auto* pages = new vexalo_pages(output, printer, *layout);
        pages->output = output;
        return pages;
    } catch (const std::exception& e) {
        std::snprintf(error, size, "%s", e.what());
        return nullptr;
    }
}

void start_library(vexalo_pages* pages, const char* title) {
    // The title is only stored; the bookmark is made when the library's first mark arrives.
    pages->outlined.next_title(outline_title(title));
}

void feed_pages(vexalo_pages* pages, const unsigned char* bytes, std::size_t n) {
    // Feeding reports nothing back, so after a failure the rest of the bytes are dropped and
    // finish_pages tells of it.
    if (pages->failed) return;
    try {
        pages->renderer.feed(bytes, n);
    } catch (const std::bad_alloc&) {
        pages->failed = true;  // no exception crosses into the program
    }
}

int finish_pages(vexalo_pages* raw, int stopped, void (*say)(const char*)) {
    // Takes over the pages, which are freed on each way out; the caller's pointer is dead after
    // this call.
    std::unique_ptr<vexalo_pages> pages(raw);
    if (pages->failed) {
        // The stop flag is raised before the destination finishes, so that it ends as a stopped
        // run and not as a complete one.
        pages->stop = 1;
        pages->destination.finish();
        say((pages->output + ": out of memory while rendering; no page was kept").c_str());
        return 1;
    }
    // The renderer finishes first, because it may still send its last page through to the
    // destination, which has to be open for it.
    const RenderReport report = pages->renderer.finish();
    if (stopped) pages->stop = 1;
    const std::string output_error = pages->destination.finish();
    const std::string kept = pages->destination.kept();
    const std::string where = kept.empty() ? "no page was kept" : "pages kept in " + kept;
    // A stop is reported alone: the notes and errors of a stream that was cut off are left out.
    if (stopped) {
        say(("stopped: " + where).c_str());
        return 1;
    }
    for (const std::string& note : report.notes) say(note.c_str());
    if (!output_error.empty()) {
        say((output_error + " (" + where + ")").c_str());
        return 1;
    }
    // A stream without a single byte is no failure here. When no library could be opened, the
    // program already holds the exit status for that.
    if (report.bytes > 0 && !report.error.empty()) {
        say((pages->output + ": the catalogue could not be rendered: " + report.error + " (" +
             where + ")")
                .c_str());
        return 1;
    }
    return 0;
}

// The entries are matched to the table by position, so they must follow the order of the fields in
// vexalo_pages_api.
const vexalo_pages_api api = {VEXALO_PAGES_VERSION, open_pages, start_library, feed_pages,
                              finish_pages};

}  // namespace

// C linkage keeps the name exactly as the program looks it up with dlsym, and default visibility
// exports it even if the module is built with hidden symbols.
extern "C" __attribute__((visibility("default"))) const vexalo_pages_api* vexalo_pages_entry() {
    return &api;
}
