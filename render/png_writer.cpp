#include "render/png_writer.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "render/cairo_text.h"

namespace vexalo::render {

namespace {

constexpr bool kLowBitFirst = std::endian::native == std::endian::little;
constexpr std::size_t kStripBytes = std::size_t{1} << 20;

// Pixels of a 1-bit cairo image, in its bit order.
struct Strip {
    unsigned char* data;
    int stride, width, top, height;

    void set_span(int y, int x0, int x1) const {
        if (y < top || y >= top + height) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width - 1);
        unsigned char* row = data + static_cast<std::ptrdiff_t>(y - top) * stride;
        for (int x = x0; x <= x1; ++x)
            row[x >> 3] |=
                static_cast<unsigned char>(kLowBitFirst ? 1 << (x & 7) : 0x80 >> (x & 7));
    }
};

// Units to pixels as exact fractions, rounded down.
struct Scale {
    int dpi;
    long long px(Unit u) const {
        return static_cast<long long>(std::floor(static_cast<double>(u) * dpi / kUnitsPerInch));
    }
    double fpx(Unit u) const { return static_cast<double>(u) * dpi / kUnitsPerInch; }
};

// A round dot as pixel spans about its centre, quantised to 1/8 pixel.
class RoundDot {
  public:
    RoundDot(double diameter_px) : radius_(std::max(diameter_px / 2, 0.5)) {}

    void stamp(const Strip& strip, double cx, double cy) const {
        const int y0 = static_cast<int>(std::floor(cy - radius_));
        const int y1 = static_cast<int>(std::ceil(cy + radius_));
        for (int y = y0; y <= y1; ++y) {
            const double d = y + 0.5 - cy;
            const double h2 = radius_ * radius_ - d * d;
            if (h2 < 0) continue;
            const double h = std::sqrt(h2);
            const int x0 = static_cast<int>(std::ceil(cx - h - 0.5));
            const int x1 = static_cast<int>(std::floor(cx + h - 0.5));
            if (x1 >= x0) strip.set_span(y, x0, x1);
        }
    }

  private:
    double radius_;
};

void draw_grid(const Strip& strip, const DotGrid& grid, const Scale& s) {
    if (grid.first_row > grid.last_row) return;
    const double reach = std::max(s.fpx(grid.dot_diameter), s.fpx(grid.dy)) + 1;
    const RoundDot dot(s.fpx(grid.dot_diameter));
    for (int r = grid.first_row; r <= grid.last_row; ++r) {
        const auto& row = grid.bits[static_cast<std::size_t>(r)];
        if (row.empty()) continue;
        const Unit top = grid.y0 + r * grid.dy;
        const double cy = s.fpx(top) + s.fpx(grid.dy) / 2;
        if (cy + reach < strip.top || cy - reach > strip.top + strip.height) continue;
        const int first = static_cast<int>(grid.first_byte * 8);
        const int last = std::min(grid.columns - 1, static_cast<int>(grid.last_byte * 8 + 7));
        for (int c = first; c <= last; ++c) {
            if (!row[static_cast<std::size_t>(c >> 3)]) {
                c |= 7;
                continue;
            }
            if (!bit_at(row.data(), c)) continue;
            const Unit left = grid.x0 + c * grid.dx;
            if (grid.round_dots) {
                dot.stamp(strip, s.fpx(left) + s.fpx(grid.dx) / 2, cy);
            } else {
                const int x0 = static_cast<int>(s.px(left)),
                          x1 = static_cast<int>(s.px(left + grid.dx)) - 1;
                const int y0 = static_cast<int>(s.px(top)),
                          y1 = static_cast<int>(s.px(top + grid.dy)) - 1;
                for (int y = y0; y <= std::max(y0, y1); ++y)
                    strip.set_span(y, x0, std::max(x0, x1));
            }
        }
    }
}

struct PngFile {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }
};

void png_failed(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

}  // namespace

PngWriter::PngWriter(PagePath path, int dpi)
    : path_(std::move(path)), dpi_(std::clamp(dpi, kMinDpi, kMaxDpi)) {}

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
    const Scale s{dpi_};
    const int width = static_cast<int>(std::max<long long>(1, s.px(page_.width)));
    const int height = static_cast<int>(std::max<long long>(1, s.px(page_.height)));
    const std::string path = path_(pages_);

    PngFile out;
    std::string png_error;
    out.file = std::fopen(path.c_str(), "wb");
    if (!out.file) {
        error_ = path + ": " + std::strerror(errno);
        return;
    }
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &png_error, png_failed, nullptr);
    if (out.png) out.info = png_create_info_struct(out.png);
    if (!out.png || !out.info) {
        error_ = path + ": no memory for the PNG writer";
        return;
    }
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A1, width);
    const int strip_rows =
        std::clamp(static_cast<int>(kStripBytes / static_cast<std::size_t>(stride)), 1, height);
    std::unique_ptr<unsigned char[]> pixels(
        new unsigned char[static_cast<std::size_t>(stride) * strip_rows]);
    if (setjmp(png_jmpbuf(out.png))) {
        error_ = path + ": " + (png_error.empty() ? "cannot write the PNG" : png_error);
        return;
    }
    png_init_io(out.png, out.file);
    png_set_IHDR(out.png, out.info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const auto per_metre = static_cast<png_uint_32>(std::lround(dpi_ / 0.0254));
    png_set_pHYs(out.png, out.info, per_metre, per_metre, PNG_RESOLUTION_METER);
    png_set_compression_level(out.png, 3);
    png_set_filter(out.png, 0, PNG_FILTER_NONE);
    png_write_info(out.png, out.info);
    // Ink is 1 in cairo's mask and 0 (black) in a grey PNG.
    png_set_invert_mono(out.png);
    if (kLowBitFirst) png_set_packswap(out.png);

    for (int top = 0; top < height; top += strip_rows) {
        const int rows = std::min(strip_rows, height - top);
        std::memset(pixels.get(), 0, static_cast<std::size_t>(stride) * rows);
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(pixels.get(), CAIRO_FORMAT_A1, width, rows, stride);
        const Strip strip{pixels.get(), stride, width, top, rows};
        for (const DotGrid& grid : page_dots_.grids()) draw_grid(strip, grid, s);
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, 0, -top);
        cairo_scale(cr, dpi_ / 72.0, dpi_ / 72.0);
        for (const TextRun& run : runs_) draw_text_run(cr, run);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        for (int r = 0; r < rows; ++r)
            png_write_row(out.png, pixels.get() + static_cast<std::ptrdiff_t>(r) * stride);
    }
    png_write_end(out.png, out.info);
    const bool written = !std::ferror(out.file);
    if (std::fclose(out.file) != 0 || !written) error_ = path + ": " + std::strerror(errno);
    out.file = nullptr;
}

}  // namespace vexalo::render
