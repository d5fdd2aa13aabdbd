// vexalo-catalog's catalogues as pages: with --output FILE.pdf or FILE.png
// the catalogues' bytes go through the renderer into that file, one
// bookmark per library, instead of to a port target.
#pragma once

#include <memory>
#include <string>

#include "platform/byte_sink.h"
#include "render/paper.h"

// Whether the output names pages (ends in .pdf or .png, any case).
bool is_page_output(const std::string& output);

class PageOutput {
  public:
    // Loads the page renderer and opens the output; ok() says whether it
    // could, error() why not.
    PageOutput(const std::string& output, const std::string& printer_name,
               const vexalo::render::PaperSettings& paper, int dpi);
    ~PageOutput();
    PageOutput(const PageOutput&) = delete;
    PageOutput& operator=(const PageOutput&) = delete;

    bool ok() const { return pages_ != nullptr; }
    const std::string& error() const { return error_; }
    // The sink of the next library's catalogue, whose first page is
    // bookmarked with title.
    ByteSink& library(const std::string& title);
    // Completes the file (stopped: leaves none); true when it is written.
    // Each message goes to say.
    bool finish(bool stopped, void (*say)(const char* message));

  private:
    class Sink;
    void* module_ = nullptr;
    const struct vexalo_pages_api* api_ = nullptr;
    struct vexalo_pages* pages_ = nullptr;
    std::unique_ptr<Sink> sink_;
    std::string error_;
};
