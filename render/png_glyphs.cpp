/*
 * Turns runs of text into horizontal spans of ink, using cairo only for a character not met before
 * in that style, size and pixel phase. draw works out each character's whole pixel and phase,
 * glyph gives the spans relative to that pixel, and draw shifts them into place and adds the
 * underline. The cache takes no lock, so each thread needs its own.
 */
#include "render/png_glyphs.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "render/cairo_text.h"

namespace vexalo::render {

namespace {

// Cairo packs A1 pixels in the machine's byte order, so on a little-endian one the leftmost pixel
// is the lowest bit.
constexpr bool kLowBitFirst = std::endian::native == std::endian::little;

bool inked(const unsigned char* row, int x) {
    const unsigned char byte = row[x >> 3];
    return kLowBitFirst ? (byte >> (x & 7)) & 1 : (byte >> (7 - (x & 7))) & 1;
}

}  // namespace

const std::vector<GlyphCache::Span>& GlyphCache::glyph(const TextRun& run, std::uint8_t byte,
                                                       int qx, int qy) {
    // Holds what changes the drawn shape; the run's position is left out, apart from its phase.
    // References into a std::map stay valid as it grows, so the spans can be returned by
    // reference.
    const Key key{run.bold, run.italic, run.double_height, run.advance, run.cap_height, byte,
                  qx,       qy};
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    std::vector<Span>& spans = glyphs_[key];

    // Room for the character's cell and whatever reaches out of it: the
    // origin twice the capitals' height in from the left and four down from
    // the top (room for accents above and descenders below).
    const double scale = dpi_ / 72.0;
    const double body = 2 * points(run.cap_height) * scale;
    // Two pixels more than the rounded-up body, for the phase and rounding. A body of 20 pixels
    // gives a pad of 22, a height of 66 and an origin 44 rows down.
    const int pad = static_cast<int>(std::ceil(body)) + 2;
    const int width = static_cast<int>(std::ceil(points(run.advance) * scale)) + 2 * pad;
    const int height = 3 * pad;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, pad + static_cast<double>(qx) / kSteps,
                    2 * pad + static_cast<double>(qy) / kSteps);
    cairo_scale(cr, scale, scale);
    // The one character is drawn at the origin, as the translation already places it; the
    // underline belongs to the whole run and is left to draw.
    TextRun one = run;
    one.x = 0;
    one.baseline = 0;
    one.underline = false;
    one.cp437.assign(1, static_cast<char>(byte));
    draw_text_run(cr, one);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            if (!inked(row, x)) continue;
            const int from = x;
            while (x + 1 < width && inked(row, x + 1)) ++x;
            // Both ends are inked pixels, counted from the origin, so they can be negative for ink
            // left of it or above the baseline.
            spans.push_back({y - 2 * pad, from - pad, x - pad});
        }
    }
    cairo_surface_destroy(surface);
    return spans;
}

void GlyphCache::draw(const TextRun& run, const std::function<void(int, int, int)>& ink) {
    if (run.advance <= 0 || run.cap_height <= 0) return;
    const double per_unit = dpi_ / static_cast<double>(kUnitsPerInch);
    const double y = static_cast<double>(run.baseline) * per_unit, fy = std::floor(y);
    // A baseline at 12.8 pixels gives row 12 and phase 3, as 0.8 * 4 is cut to 3. A tiny negative
    // y can round to a fraction of exactly 1, which would give phase 4 without the limit.
    const int qy = std::min(kSteps - 1, static_cast<int>((y - fy) * kSteps));
    for (std::size_t i = 0; i < run.cp437.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(run.cp437[i]);
        if (byte == ' ') continue;
        const double x = static_cast<double>(run.x + static_cast<Unit>(i) * run.advance) * per_unit;
        const double fx = std::floor(x);
        const int qx = std::min(kSteps - 1, static_cast<int>((x - fx) * kSteps));
        for (const Span& s : glyph(run, byte, qx, qy))
            ink(static_cast<int>(fy) + s.dy, static_cast<int>(fx) + s.x0,
                static_cast<int>(fx) + s.x1);
    }
    if (run.underline) {
        // As the PDF draws it.
        const int top = static_cast<int>(std::floor(underline_top(run) * per_unit));
        // A thin underline at a low resolution would round to no rows, so one is always drawn.
        const int rows =
            std::max(1, static_cast<int>(std::lround(underline_thickness(run) * per_unit)));
        const int x0 = static_cast<int>(std::floor(static_cast<double>(run.x) * per_unit));
        // The last pixel, included: a right edge at 20.3 gives 20, one at exactly 20 gives 19.
        const int x1 =
            static_cast<int>(std::ceil(
                static_cast<double>(run.x + static_cast<Unit>(run.cp437.size()) * run.advance) *
                per_unit)) -
            1;
        for (int r = 0; r < rows; ++r) ink(top + r, x0, x1);
    }
}

}  // namespace vexalo::render
