// The printer-language interpreters over arbitrary streams: whatever the
// bytes, fed in chunks of any size, pages arrive in order, every band and
// run lies within its page and its bits within the band, and the report
// counts every byte.
//
// Input: a byte choosing the language (detected when past the last), a
// byte giving the chunk size less one, then the stream.
#include <cstdint>
#include <cstdlib>

#include "render/renderer.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using namespace vexalo::render;

class CheckingSink : public PageSink {
  public:
    void begin_page(const PageGeometry& page) override {
        if (open_ || page.width <= 0 || page.height <= 0) std::abort();
        open_ = true;
        page_ = page;
        ++pages;
    }
    void dots(const DotBand& b) override {
        if (!open_ || b.columns <= 0 || b.rows <= 0 || b.dx <= 0 || b.dy <= 0 || !b.bits)
            std::abort();
        if (b.stride * 8 < static_cast<std::size_t>(b.columns)) std::abort();
        if (b.x < 0 || b.y < 0 || b.x + b.columns * b.dx > page_.width || b.y >= page_.height)
            std::abort();
        // Every bit of the band is readable.
        unsigned sum = 0;
        for (int r = 0; r < b.rows; ++r)
            for (std::size_t i = 0; i < (static_cast<std::size_t>(b.columns) + 7) / 8; ++i)
                sum += b.bits[static_cast<std::size_t>(r) * b.stride + i];
        checksum += sum;
    }
    void text(const TextRun& run) override {
        if (!open_ || run.cp437.empty() || run.advance <= 0 || run.x < 0 || run.baseline < 0 ||
            run.baseline > page_.height ||
            run.x + run.advance * static_cast<Unit>(run.cp437.size()) > page_.width)
            std::abort();
    }
    void end_page() override {
        if (!open_) std::abort();
        open_ = false;
    }
    bool open() const { return open_; }
    int pages = 0;
    unsigned checksum = 0;

  private:
    bool open_ = false;
    PageGeometry page_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const std::vector<Language> languages = all_languages();
    const std::uint8_t choice = in.byte();
    const std::size_t chunk = std::size_t{in.byte()} + 1;
    RenderOptions options;
    if (choice % (languages.size() + 1) < languages.size())
        options.language = languages[choice % (languages.size() + 1)];
    // Small forms make page ends frequent.
    if (choice & 0x80) options.paper = *paper_named("2x1.5");
    // Half the runs read every job in the language chosen.
    options.follow_stream = (choice & 0x40) == 0;
    CheckingSink sink;
    StreamRenderer renderer(sink, options);
    const std::size_t stream = in.size;
    for (std::size_t at = 0; at < in.size; at += chunk)
        renderer.feed(in.data + at, chunk < in.size - at ? chunk : in.size - at);
    const RenderReport report = renderer.finish();
    if (sink.open() || report.pages != sink.pages || report.bytes != stream) std::abort();
    if (stream == 0 && report.error.empty()) std::abort();
    return 0;
}
