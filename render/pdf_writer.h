// A PageSink that writes one PDF document, a PDF page for each page: the
// dots as 1-bit stencil images at the stream's own dot grid (one image per
// grid and page, Flate-compressed), the printed text as real text in the
// embedded face. A finished page goes on to a thread of the writer's own,
// which compresses and writes it while the stream's next page is read; the
// document's bytes reach Output from that thread, in order, until finish()
// returns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "render/dot_grids.h"
#include "render/page_queue.h"
#include "render/page_sink.h"
#include "render/pdf_file.h"
#include "render/pdf_flate.h"
#include "render/pdf_font.h"

namespace vexalo::render {

class PdfWriter : public PageSink {
  public:
    using Output = PdfFile::Output;

    // Streams packed quick unless asked for a small document.
    explicit PdfWriter(Output out, Packing packing = Packing::quick);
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
        std::vector<std::string> outlines;  // titles of bookmarks to the page
    };
    // A face of the document and the number pages name it by.
    struct Face {
        std::unique_ptr<PdfFont> font;
        int number = 0;
    };

    void start();
    void stop();
    void write_pages();
    void write_page(const Page& page);
    std::string text_content(const Page& page, std::string* fonts);
    std::string image_content(const DotGrid& grid, int index, std::string* images);
    Face* face(const TextRun& run);
    void add_outline(const std::string& title, int page);
    void finish_outline();
    void fail(const std::string& why);

    Output out_;
    // The reading side's.
    Page page_;
    PageDots page_dots_;
    bool in_page_ = false;
    int pages_ = 0;
    int dropped_ = 0;
    // Between the threads: one page waits.
    PageQueue<Page> to_write_{1};
    std::thread writing_;
    // The writing thread's, and everyone's once it has ended.
    std::unique_ptr<PdfFile> file_;
    Packing packing_;
    GridCompressor compressor_;
    std::array<Face, 4> faces_;  // by bold and italic
    int pages_number_ = 0;
    std::vector<int> page_numbers_;
    // The bookmarks: their dictionary, the one before the last's number and
    // the last, written once the next is known.
    int outlines_ = 0, outline_count_ = 0, first_outline_ = 0, last_outline_ = 0;
    std::string last_outline_body_;
    std::string error_;
};

}  // namespace vexalo::render
