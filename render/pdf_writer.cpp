#include "render/pdf_writer.h"

#include <cairo-pdf.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/cairo_text.h"
#include "render/pdf_flate.h"

namespace vexalo::render {

namespace {

constexpr std::size_t kOutputChunk = 64 * 1024;

}  // namespace

PdfWriter::PdfWriter(Output out) : out_(std::move(out)) {}

PdfWriter::~PdfWriter() {
    stop();
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void PdfWriter::start() {
    if (compressing_.joinable()) return;
    compressing_ = std::thread([this] { compress_pages(); });
    drawing_ = std::thread([this] { draw_pages(); });
}

// Lets the threads finish the pages they were given, and waits for them.
void PdfWriter::stop() {
    if (!compressing_.joinable()) return;
    to_compress_.close();
    compressing_.join();
    drawing_.join();
}

cairo_status_t PdfWriter::write_chunk(void* closure, const unsigned char* data, unsigned length) {
    auto* self = static_cast<PdfWriter*>(closure);
    if (self->failed_) return CAIRO_STATUS_WRITE_ERROR;
    self->names_.feed(data, length, self->ready_);
    // cairo hands over a few bytes at a time: they go out in large writes.
    if (self->ready_.size() >= kOutputChunk && !self->pass_on()) return CAIRO_STATUS_WRITE_ERROR;
    return CAIRO_STATUS_SUCCESS;
}

bool PdfWriter::pass_on() {
    const auto* bytes = reinterpret_cast<const unsigned char*>(ready_.data());
    if (!failed_ && !ready_.empty() && !out_(bytes, ready_.size())) failed_ = true;
    ready_.clear();
    return !failed_;
}

void PdfWriter::check(const char* what) {
    if (!error_.empty() || !cr_) return;
    const cairo_status_t status = cairo_status(cr_);
    if (status != CAIRO_STATUS_SUCCESS)
        error_ = std::string(what) + ": " + cairo_status_to_string(status);
}

void PdfWriter::begin_page(const PageGeometry& page) {
    start();
    page_ = Page{};
    page_.geometry = page;
    page_dots_.begin(page);
    in_page_ = true;
}

void PdfWriter::dots(const DotBand& band) {
    if (in_page_) page_dots_.add(band);
}

void PdfWriter::text(const TextRun& run) {
    if (in_page_) page_.texts.push_back(run);
}

void PdfWriter::outline(const std::string& title) {
    if (in_page_) page_.outlines.push_back(title);
}

void PdfWriter::end_page() {
    if (!in_page_) return;
    page_.grids = page_dots_.take_grids();
    dropped_ += page_dots_.dropped_bands();
    page_dots_.begin({});
    to_compress_.push(std::move(page_));
    in_page_ = false;
    ++pages_;
}

void PdfWriter::compress_pages() {
    while (std::optional<Page> page = to_compress_.pop()) {
        page->flate.resize(page->grids.size());
        for (std::size_t i = 0; i < page->grids.size(); ++i)
            if (!compressor_.compress(page->grids[i], page->flate[i])) page->flate[i].clear();
        to_draw_.push(std::move(*page));
    }
    to_draw_.close();
}

void PdfWriter::draw_pages() {
    while (std::optional<Page> page = to_draw_.pop())
        if (!failed_) draw_page(*page);
}

void PdfWriter::draw_page(Page& page) {
    const double w = points(page.geometry.width), h = points(page.geometry.height);
    if (!surface_) {
        surface_ = cairo_pdf_surface_create_for_stream(&PdfWriter::write_chunk, this, w, h);
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "vexalo-render");
        cr_ = cairo_create(surface_);
    } else {
        cairo_pdf_surface_set_size(surface_, w, h);
    }
    for (const TextRun& run : page.texts) draw_text_run(cr_, run);
    for (std::size_t i = 0; i < page.grids.size(); ++i) draw_grid(page.grids[i], page.flate[i]);
    cairo_show_page(cr_);
    ++drawn_;
    const std::string link = "page=" + std::to_string(drawn_);
    for (const std::string& title : page.outlines)
        cairo_pdf_surface_add_outline(surface_, CAIRO_PDF_OUTLINE_ROOT, title.c_str(), link.c_str(),
                                      CAIRO_PDF_OUTLINE_FLAG_OPEN);
    check("writing a page");
}

void PdfWriter::draw_grid(const DotGrid& grid, std::vector<std::uint8_t>& flate) {
    if (grid.first_row > grid.last_row) return;
    const int width = static_cast<int>((grid.last_byte - grid.first_byte + 1) * 8);
    const int height = grid.last_row - grid.first_row + 1;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS || flate.empty()) {
        if (error_.empty()) error_ = "no memory for a page image";
        cairo_surface_destroy(image);
        return;
    }
    // The image's pixels are never read: cairo embeds the bytes given here
    // (see pdf_flate.h), which FlateNameFix names as they are.
    auto* bytes = new std::vector<std::uint8_t>(std::move(flate));
    auto* params = new std::string(fax_params(width, height));
    cairo_surface_mark_dirty(image);
    cairo_surface_set_mime_data(
        image, CAIRO_MIME_TYPE_CCITT_FAX, bytes->data(), bytes->size(),
        [](void* p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, bytes);
    cairo_surface_set_mime_data(
        image, CAIRO_MIME_TYPE_CCITT_FAX_PARAMS,
        reinterpret_cast<const unsigned char*>(params->data()), params->size(),
        [](void* p) { delete static_cast<std::string*>(p); }, params);
    paint_grid_image(cr_, grid, image);
}

void paint_grid_image(cairo_t* cr, const DotGrid& grid, cairo_surface_t* image) {
    cairo_save(cr);
    cairo_translate(cr, points(grid.x0 + static_cast<Unit>(grid.first_byte) * 8 * grid.dx),
                    points(grid.y0 + static_cast<Unit>(grid.first_row) * grid.dy));
    cairo_scale(cr, points(grid.dx), points(grid.dy));
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

bool PdfWriter::finish() {
    if (in_page_) end_page();
    stop();
    if (!surface_) return error_.empty();
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    names_.finish(ready_);
    pass_on();
    const cairo_status_t status = cairo_surface_status(surface_);
    if (error_.empty() && (status != CAIRO_STATUS_SUCCESS || failed_))
        error_ = std::string("writing the PDF: ") +
                 cairo_status_to_string(failed_ ? CAIRO_STATUS_WRITE_ERROR : status);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    return error_.empty() && !failed_;
}

}  // namespace vexalo::render
