// A PageSink that writes one PDF document, a PDF page for each page: the
// dots as 1-bit stencil images at the stream's own dot grid (one image per
// grid and page, Flate-compressed by libdeflate), the printed text as real
// text. A finished page goes on to two threads of the writer's own, one
// compressing its images and one drawing it with cairo, while the stream's
// next page is read; the document's bytes reach Output from the drawing
// thread, in order, until finish() returns.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "render/dot_grids.h"
#include "render/page_queue.h"
#include "render/page_sink.h"
#include "render/pdf_flate.h"

namespace vexalo::render {

// Paints a grid's 1-bit image, a pixel a dot, where the grid lies on the
// page, and releases the image.
void paint_grid_image(cairo_t* cr, const DotGrid& grid, cairo_surface_t* image);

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
    void outline(const std::string& title) override;

    // Completes the document (nothing is written when no page began);
    // false when writing failed, error() says why.
    bool finish();
    int pages() const { return pages_; }
    int dropped_bands() const { return dropped_; }
    const std::string& error() const { return error_; }

  private:
    struct Page {
        PageGeometry geometry;
        std::vector<TextRun> texts;
        std::vector<DotGrid> grids;
        std::vector<std::vector<std::uint8_t>> flate;  // each grid's image, empty if none
        std::vector<std::string> outlines;             // titles of bookmarks to the page
    };

    static cairo_status_t write_chunk(void* closure, const unsigned char* data, unsigned length);
    void start();
    void stop();
    void compress_pages();
    void draw_pages();
    void draw_page(Page& page);
    void draw_grid(const DotGrid& grid, std::vector<std::uint8_t>& flate);
    void check(const char* what);
    bool pass_on();  // ready_ to out_

    Output out_;
    // The reading side's.
    Page page_;
    PageDots page_dots_;
    bool in_page_ = false;
    int pages_ = 0;
    int dropped_ = 0;
    // Between the threads: one page waits at each step.
    PageQueue<Page> to_compress_{1}, to_draw_{1};
    std::thread compressing_, drawing_;
    GridCompressor compressor_;  // the compressing thread's
    // The drawing thread's, and everyone's once it has ended.
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int drawn_ = 0;  // pages drawn
    FlateNameFix names_;
    std::string ready_;
    bool failed_ = false;
    std::string error_;
};

}  // namespace vexalo::render
