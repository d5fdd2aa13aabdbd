// A PageSink that writes each page as a 1-bit PNG at a chosen resolution
// (recorded in the file): round dots of the pin's size for impact printers,
// square cells for raster printers, the text drawn in the same font as in
// the PDF. The page is drawn in strips, so memory stays small at any size.
#pragma once

#include <functional>
#include <string>

#include "render/dot_grids.h"
#include "render/page_sink.h"

namespace vexalo::render {

class PngWriter : public PageSink {
  public:
    // The file of page n (from 1).
    using PagePath = std::function<std::string(int page)>;

    static constexpr int kMinDpi = 10, kMaxDpi = 2400;
    PngWriter(PagePath path, int dpi);

    void begin_page(const PageGeometry& page) override;
    void dots(const DotBand& band) override;
    void text(const TextRun& run) override;
    void end_page() override;

    // False once a page could not be written; error() says which and why.
    bool ok() const { return error_.empty(); }
    int pages() const { return pages_; }
    int dropped_bands() const { return dropped_; }
    const std::string& error() const { return error_; }

  private:
    PagePath path_;
    int dpi_;
    PageGeometry page_;
    PageDots page_dots_;
    std::vector<TextRun> runs_;
    bool in_page_ = false;
    int pages_ = 0;
    int dropped_ = 0;
    std::string error_;
};

}  // namespace vexalo::render
