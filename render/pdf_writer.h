// A PageSink that writes one PDF document, a PDF page for each page: the
// dots as 1-bit stencil images at the stream's own dot grid (one image per
// grid and page, compressed), the printed text as real text.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <string>

#include "render/dot_grids.h"
#include "render/page_sink.h"

namespace vexalo::render {

class PdfWriter : public PageSink {
  public:
    // Receives the document's bytes in order; false when they could not be
    // written, which ends the document.
    using Output = std::function<bool(const unsigned char* bytes, std::size_t n)>;

    explicit PdfWriter(Output out);
    ~PdfWriter() override;
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    void begin_page(const PageGeometry& page) override;
    void dots(const DotBand& band) override;
    void text(const TextRun& run) override;
    void end_page() override;

    // Completes the document (nothing is written when no page began);
    // false when writing failed, error() says why.
    bool finish();
    int pages() const { return pages_; }
    int dropped_bands() const { return dropped_; }
    const std::string& error() const { return error_; }

  private:
    static cairo_status_t write_chunk(void* closure, const unsigned char* data, unsigned length);
    void draw_grid(const DotGrid& grid);
    void check(const char* what);

    Output out_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    PageDots page_dots_;
    bool in_page_ = false;
    bool failed_ = false;
    int pages_ = 0;
    int dropped_ = 0;
    std::string error_;
};

}  // namespace vexalo::render
