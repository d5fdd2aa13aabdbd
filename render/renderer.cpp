#include "render/renderer.h"

#include <cerrno>
#include <cstring>

#include "render/escp.h"
#include "render/pcl.h"

namespace vexalo::render {

namespace {

// Enough of the stream to see the spacing and pitch commands of a page
// header and the first picture rows.
constexpr std::size_t kDetectionBytes = 64 * 1024;

}  // namespace

long RenderReport::skipped_total() const {
    long total = 0;
    for (const auto& [name, count] : skipped) total += count;
    return total;
}

std::unique_ptr<Interpreter> make_interpreter(Language language, PageModel& page,
                                              Diagnostics& diagnostics) {
    EscpDialect dialect;
    switch (language) {
        case Language::epson_9pin:
            break;
        case Language::epson_24pin:
            dialect.family = EscpFamily::twenty_four_pin;
            break;
        case Language::ibm_proprinter:
            dialect.family = EscpFamily::proprinter;
            break;
        case Language::okidata_epson:
            dialect.etx_doubling = true;
            break;
        case Language::hp_pcl:
            return make_pcl_interpreter(page, diagnostics);
    }
    return make_escp_interpreter(dialect, page, diagnostics);
}

StreamRenderer::StreamRenderer(PageSink& sink, const RenderOptions& options)
    : page_(sink, options.paper) {
    if (options.language) start(*options.language, false);
}

StreamRenderer::~StreamRenderer() = default;

void StreamRenderer::start(Language language, bool detected) {
    report_.language = language;
    report_.detected = detected;
    interpreter_ = make_interpreter(language, page_, diagnostics_);
    if (!first_bytes_.empty()) {
        interpreter_->feed(first_bytes_.data(), first_bytes_.size());
        first_bytes_.clear();
        first_bytes_.shrink_to_fit();
    }
}

void StreamRenderer::feed(const std::uint8_t* bytes, std::size_t size) {
    report_.bytes += size;
    if (interpreter_) {
        interpreter_->feed(bytes, size);
        return;
    }
    const std::size_t take = std::min(size, kDetectionBytes - first_bytes_.size());
    first_bytes_.insert(first_bytes_.end(), bytes, bytes + take);
    if (first_bytes_.size() < kDetectionBytes) return;
    start(detect_language(first_bytes_.data(), first_bytes_.size()), true);
    if (take < size) interpreter_->feed(bytes + take, size - take);
}

RenderReport StreamRenderer::finish() {
    if (!interpreter_) start(detect_language(first_bytes_.data(), first_bytes_.size()), true);
    interpreter_->finish();
    page_.finish();
    report_.pages = page_.pages();
    report_.skipped = diagnostics_.skipped;
    report_.error = diagnostics_.error;
    report_.dropped_characters = page_.dropped_characters();
    if (report_.bytes == 0) report_.error = "the stream is empty";
    return report_;
}

RenderReport render_file(std::FILE* file, PageSink& sink, const RenderOptions& options) {
    StreamRenderer renderer(sink, options);
    std::vector<std::uint8_t> chunk(64 * 1024);
    std::string read_error;
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
        if (got > 0) renderer.feed(chunk.data(), got);
        if (got < chunk.size()) {
            if (std::ferror(file))
                read_error = std::string("reading failed: ") + std::strerror(errno);
            if (std::feof(file) || std::ferror(file)) break;
        }
    }
    RenderReport report = renderer.finish();
    // A read that failed says why, rather than that nothing came.
    if (!read_error.empty() && (report.error.empty() || report.bytes == 0))
        report.error = read_error;
    return report;
}

}  // namespace vexalo::render
