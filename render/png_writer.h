// A PageSink that writes each page as a 1-bit PNG at a chosen resolution
// (recorded in the file): the dots as the PDF holds them, each filling its
// cell, the text drawn in the same font as in the PDF. The page is drawn in
// strips, so memory stays small at any size; pages are drawn and
// compressed on worker threads while the next is read.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/dot_grids.h"
#include "render/page_sink.h"

namespace vexalo::render {

struct PngPage;

class PngWriter : public PageSink {
  public:
    // The file of page n (from 1).
    using PagePath = std::function<std::string(int page)>;
    // Where the pages go, for a caller that places the files itself: open
    // gives the descriptor page n is written into, which the writer closes,
    // and sets *name to the file's name for messages (-1 with errno set when
    // it cannot be opened); done says, once page n is written and closed or
    // has failed, whether it went in whole. done is called on the writer's
    // worker threads.
    struct PageFiles {
        std::function<int(int page, std::string* name)> open;
        std::function<void(int page, bool written)> done;
    };

    static constexpr int kMinDpi = 10, kMaxDpi = 2400;
    // Each page into the file of its name, created, or truncated when it is
    // a file; a symbolic link there is not followed.
    PngWriter(PagePath path, int dpi);
    PngWriter(PageFiles files, int dpi);
    ~PngWriter() override;
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    void begin_page(const PageGeometry& page) override;
    void dots(const DotBand& band) override;
    void text(const TextRun& run) override;
    void end_page() override;

    // Waits until every page is written; false when one could not be.
    bool finish();
    // False once a page could not be written; error() says which and why.
    bool ok() const;
    std::string error() const;
    int pages() const { return pages_; }
    int dropped_bands() const { return dropped_; }

  private:
    void work();
    void fail(int page, std::string error);

    PageFiles files_;
    int dpi_;
    PageGeometry page_;
    PageDots page_dots_;
    std::vector<TextRun> runs_;
    bool in_page_ = false;
    int pages_ = 0;
    int dropped_ = 0;

    // Finished pages, drawn and written by the workers in any order.
    mutable std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<std::unique_ptr<PngPage>> queue_;
    bool closing_ = false;
    std::string error_;
    // The lowest page that failed: pages below it are still written, so
    // the pages kept run on from the first without a gap.
    int failed_page_ = std::numeric_limits<int>::max();
    std::vector<std::thread> workers_;
};

}  // namespace vexalo::render
