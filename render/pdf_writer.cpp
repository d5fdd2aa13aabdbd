/*
 * Turns pages into a PDF through cairo, which hands the document's bytes to `out_` by way of
 * write_chunk. Text is drawn as it arrives, but dots gather in `page_dots_` and are painted in
 * end_page, over the text. Text and dots that come outside a page are ignored. The first error is
 * kept in `error_`, and finish must be called to learn whether the document was written.
 */
#include "render/pdf_writer.h"

#include <cairo-pdf.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "render/cairo_text.h"

namespace vexalo::render {

namespace {

// cairo's 1-bit images hold the leftmost pixel in the lowest bit of a
// 32-bit word, in the machine's byte order.
constexpr bool kLowBitFirst = std::endian::native == std::endian::little;

// Each byte with its bits in the opposite order, worked out at compile time: 0x06 becomes 0x60.
constexpr std::array<std::uint8_t, 256> kReversed = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        int r = 0;
        for (int b = 0; b < 8; ++b)
            if (i & (1 << b)) r |= 0x80 >> b;
        t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(r);
    }
    return t;
}();

}  // namespace

PdfWriter::PdfWriter(Output out) : out_(std::move(out)) {}

PdfWriter::~PdfWriter() {
    // Without finish, destroying the surface still makes cairo write, so it must happen here,
    // while `out_` exists.
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

cairo_status_t PdfWriter::write_chunk(void* closure, const unsigned char* data, unsigned length) {
    auto* self = static_cast<PdfWriter*>(closure);
    // Once a write has failed `out_` is not called again, so no bytes follow a gap.
    if (self->failed_) return CAIRO_STATUS_WRITE_ERROR;
    if (!self->out_(data, length)) {
        self->failed_ = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

// A cairo context keeps its error status, so one look per page also finds a failure in an earlier
// drawing call.
void PdfWriter::check(const char* what) {
    if (!error_.empty() || !cr_) return;
    const cairo_status_t status = cairo_status(cr_);
    if (status != CAIRO_STATUS_SUCCESS)
        error_ = std::string(what) + ": " + cairo_status_to_string(status);
}

void PdfWriter::begin_page(const PageGeometry& page) {
    const double w = points(page.width), h = points(page.height);
    // The surface needs the first page's size to be made; a later page's size must be set before
    // anything is drawn on it.
    if (!surface_) {
        surface_ = cairo_pdf_surface_create_for_stream(&PdfWriter::write_chunk, this, w, h);
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "vexalo-render");
        cr_ = cairo_create(surface_);
    } else {
        cairo_pdf_surface_set_size(surface_, w, h);
    }
    page_dots_.begin(page);
    in_page_ = true;
}

void PdfWriter::dots(const DotBand& band) {
    if (in_page_) page_dots_.add(band);
}

void PdfWriter::text(const TextRun& run) {
    if (in_page_) draw_text_run(cr_, run);
}

void PdfWriter::draw_grid(const DotGrid& grid) {
    if (grid.first_row > grid.last_row) return;
    const int width = static_cast<int>((grid.last_byte - grid.first_byte + 1) * 8);
    const int height = grid.last_row - grid.first_row + 1;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        if (error_.empty()) error_ = "no memory for a page image";
        cairo_surface_destroy(image);
        return;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const std::size_t bytes = grid.last_byte - grid.first_byte + 1;
    for (int r = 0; r < height; ++r) {
        const std::vector<std::uint8_t>& row =
            grid.bits[static_cast<std::size_t>(grid.first_row + r)];
        unsigned char* out = data + static_cast<std::ptrdiff_t>(r) * stride;
        // A new cairo image is all zero, so an empty row stays blank.
        if (row.empty()) continue;
        for (std::size_t i = 0; i < bytes; ++i) {
            const std::uint8_t v = row[grid.first_byte + i];
            out[i] = kLowBitFirst ? kReversed[v] : v;
        }
    }
    cairo_surface_mark_dirty(image);

    cairo_save(cr_);
    // The image starts at the grid's first used byte and row: with first_byte 2 it lies 16 dots
    // right of x0. The scale then makes one pixel one dot.
    cairo_translate(cr_, points(grid.x0 + static_cast<Unit>(grid.first_byte) * 8 * grid.dx),
                    points(grid.y0 + static_cast<Unit>(grid.first_row) * grid.dy));
    cairo_scale(cr_, points(grid.dx), points(grid.dy));
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    // Set bits let the black through and clear ones leave the page as it was, so text underneath
    // still shows.
    cairo_mask(cr_, mask);
    cairo_pattern_destroy(mask);
    cairo_restore(cr_);
    cairo_surface_destroy(image);
}

void PdfWriter::end_page() {
    if (!in_page_) return;
    for (const DotGrid& grid : page_dots_.grids()) draw_grid(grid);
    dropped_ += page_dots_.dropped_bands();
    cairo_show_page(cr_);
    check("writing a page");
    page_dots_.begin({});
    in_page_ = false;
    ++pages_;
}

bool PdfWriter::finish() {
    if (in_page_) end_page();
    if (!surface_) return error_.empty();
    cairo_destroy(cr_);
    cr_ = nullptr;
    // Finishing writes the rest of the document through write_chunk, so the status is read only
    // after it.
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    if (error_.empty() && status != CAIRO_STATUS_SUCCESS)
        error_ = std::string("writing the PDF: ") + cairo_status_to_string(status);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    return error_.empty() && !failed_;
}

}  // namespace vexalo::render
