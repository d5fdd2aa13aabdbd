#include "render/png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "render/dot_raster.h"
#include "render/png_file.h"
#include "render/png_glyphs.h"

namespace vexalo::render {

namespace {

constexpr std::size_t kStripBytes = std::size_t{1} << 20;

// Pixels of a 1-bit image, the leftmost in the highest bit as in a PNG.
struct Strip {
    unsigned char* data;
    int stride, width, top, height;

    // Ink on pixels x0..x1 of row y, whole bytes at a time.
    void set_span(int y, int x0, int x1) const {
        if (y < top || y >= top + height) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width - 1);
        if (x1 < x0) return;
        unsigned char* row = data + static_cast<std::ptrdiff_t>(y - top) * stride;
        const int b0 = x0 >> 3, b1 = x1 >> 3;
        const unsigned char first = from_bit(x0 & 7), last = to_bit(x1 & 7);
        if (b0 == b1) {
            row[b0] |= first & last;
            return;
        }
        row[b0] |= first;
        if (b1 > b0 + 1) std::memset(row + b0 + 1, 0xFF, static_cast<std::size_t>(b1 - b0 - 1));
        row[b1] |= last;
    }

  private:
    // The bits of a byte from pixel bit to its end, and from its start to bit.
    static unsigned char from_bit(int bit) { return static_cast<unsigned char>(0xFF >> bit); }
    static unsigned char to_bit(int bit) { return static_cast<unsigned char>(0xFF << (7 - bit)); }
};

// A length in whole pixels, a part of one counted whole, as PDF readers
// size a page.
long long pixels_of(Unit u, int dpi) {
    return (static_cast<long long>(u) * dpi + kUnitsPerInch - 1) / kUnitsPerInch;
}

}  // namespace

// One page's content, drawn and written by whichever worker takes it.
struct PngPage {
    PageGeometry geometry;
    std::vector<DotGrid> grids;
    std::vector<TextRun> runs;
    int number = 0;
    int fd = -1;       // the file it is written into, closed by the writer
    std::string path;  // that file's name, for messages
};

namespace {

// Draws the page strip by strip as the encoder asks for its rows and writes
// it into the page's file, which it closes; "" or what went wrong.
std::string write_page(const PngPage& page, int dpi, GlyphCache& glyphs) {
    PngFormat format;
    format.width = static_cast<int>(std::max<long long>(1, pixels_of(page.geometry.width, dpi)));
    format.height = static_cast<int>(std::max<long long>(1, pixels_of(page.geometry.height, dpi)));
    format.pixels_per_metre_x = format.pixels_per_metre_y = std::lround(dpi / 0.0254);
    format.deflate = PngFormat::Deflate::fast;
    const int stride = (format.width + 7) / 8;
    const int strip_rows = std::clamp(
        static_cast<int>(kStripBytes / static_cast<std::size_t>(stride)), 1, format.height);
    std::unique_ptr<unsigned char[]> pixels(
        new unsigned char[static_cast<std::size_t>(stride) * strip_rows]);
    Strip strip{pixels.get(), stride, format.width, 0, 0};
    const auto draw_strip = [&](int top) {
        strip.top = top;
        strip.height = std::min(strip_rows, format.height - top);
        std::memset(pixels.get(), 0, static_cast<std::size_t>(stride) * strip.height);
        const auto span = [&](int y, int x0, int x1) { strip.set_span(y, x0, x1); };
        for (const DotGrid& grid : page.grids) rasterise_grid(grid, dpi, top, strip.height, span);
        for (const TextRun& run : page.runs) glyphs.draw(run, span);
    };
    const auto row = [&](int y, unsigned char* out) {
        if (y == strip.top + strip.height) draw_strip(y);
        const unsigned char* in =
            pixels.get() + static_cast<std::ptrdiff_t>(y - strip.top) * stride;
        // Ink is 1 here and black is 0 in a grey PNG.
        for (int i = 0; i < stride; ++i) out[i] = static_cast<unsigned char>(~in[i]);
    };
    std::string error;
    const bool written = write_png_image(page.fd, format, row, &error);
    const bool closed = close(page.fd) == 0;
    if (!written) return page.path + ": " + error;
    return closed ? "" : page.path + ": " + std::strerror(errno);
}

// Pages go to the workers as they are done, a few at a time, so that
// drawing and compressing use every processor while memory stays bounded.
int worker_count() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 2u));
}

}  // namespace

PngWriter::PngWriter(PagePath path, int dpi)
    : PngWriter(PageFiles{[path = std::move(path)](int page, std::string* name) {
                              *name = path(page);
                              return ::open(name->c_str(),
                                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                                            0666);
                          },
                          nullptr},
                dpi) {}

PngWriter::PngWriter(PageFiles files, int dpi)
    : files_(std::move(files)), dpi_(std::clamp(dpi, kMinDpi, kMaxDpi)) {
    for (int i = worker_count(); i > 0; --i) workers_.emplace_back([this] { work(); });
}

PngWriter::~PngWriter() {
    finish();
}

void PngWriter::begin_page(const PageGeometry& page) {
    page_ = page;
    page_dots_.begin(page);
    runs_.clear();
    in_page_ = true;
}

void PngWriter::dots(const DotBand& band) {
    if (in_page_) page_dots_.add(band);
}

void PngWriter::text(const TextRun& run) {
    if (in_page_) runs_.push_back(run);
}

void PngWriter::end_page() {
    if (!in_page_) return;
    in_page_ = false;
    ++pages_;
    dropped_ += page_dots_.dropped_bands();
    if (!ok()) return;
    auto page = std::make_unique<PngPage>();
    page->geometry = page_;
    page->grids = page_dots_.take_grids();
    page->runs = std::move(runs_);
    runs_.clear();
    page->number = pages_;
    page->fd = files_.open(pages_, &page->path);
    if (page->fd < 0) {
        fail(pages_, page->path + ": " + std::strerror(errno));
        return;
    }
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return queue_.size() < workers_.size(); });
    queue_.push_back(std::move(page));
    ready_.notify_one();
}

void PngWriter::work() {
    GlyphCache glyphs(dpi_);
    for (;;) {
        std::unique_ptr<PngPage> page;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return closing_ || !queue_.empty(); });
            if (queue_.empty()) return;
            page = std::move(queue_.front());
            queue_.pop_front();
            room_.notify_one();
        }
        // After a failure the pages queued behind the failed one are given up.
        bool wanted = false;
        {
            std::lock_guard lock(mutex_);
            wanted = page->number < failed_page_;
        }
        std::string error = "given up";
        if (wanted)
            error = write_page(*page, dpi_, glyphs);
        else
            close(page->fd);
        if (files_.done) files_.done(page->number, error.empty());
        if (wanted && !error.empty()) fail(page->number, std::move(error));
    }
}

void PngWriter::fail(int page, std::string error) {
    std::lock_guard lock(mutex_);
    if (page < failed_page_) failed_page_ = page;
    if (error_.empty()) error_ = std::move(error);
}

bool PngWriter::finish() {
    if (in_page_) end_page();
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
    workers_.clear();
    return ok();
}

bool PngWriter::ok() const {
    std::lock_guard lock(mutex_);
    return error_.empty();
}

std::string PngWriter::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace vexalo::render
