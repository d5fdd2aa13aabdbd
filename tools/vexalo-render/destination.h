// Where vexalo-render's pages go: one PDF (standard output or a file) or a
// PNG file per page. Each file is written under a temporary name and renamed
// once whole, replacing (never following) what stands there, so a failed
// render leaves no damaged file: the PDF whole or absent, whole PNGs kept.
#pragma once

#include <csignal>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/safe_replace.h"
#include "render/page_sink.h"
#include "render/pdf_writer.h"
#include "render/png_writer.h"
#include "tools/vexalo-render/options.h"
#include "tools/vexalo-render/output_files.h"

class Destination {
  public:
    // stop: set by a signal that cuts the stream short; a page that ends
    // once it is set is not whole, and is not written.
    Destination(const RenderToolOptions& options, const volatile std::sig_atomic_t& stop);
    ~Destination();
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    vexalo::render::PageSink& sink();
    // Completes the output; the message when it failed, else "". A file not
    // whole is removed.
    std::string finish();
    int dropped_bands() const;
    // The files that hold pages, for messages: "x.pdf", "x-001.png to
    // x-004.png", "x-001.png, x-003.png"; "" when none.
    std::string kept() const;

  private:
    bool pdf_bytes(const unsigned char* bytes, std::size_t n);
    int open_page(int page, std::string* name);
    void page_done(int page, bool written);
    // Gives the file of page n its name; false with errno set.
    bool place(SafeReplace& file, int page);

    bool to_stdout_;
    OutputFiles files_;
    std::unique_ptr<vexalo::render::PdfWriter> pdf_;
    std::unique_ptr<vexalo::render::PngWriter> png_;
    const volatile std::sig_atomic_t& stop_;

    SafeReplace pdf_file_;
    bool pdf_started_ = false;
    int write_errno_ = 0;
    std::string open_error_;

    mutable std::mutex mutex_;  // the PNG pages' files, placed on the writer's threads
    std::map<int, std::unique_ptr<SafeReplace>> unplaced_;
    int highest_opened_ = 0;  // pages below it were drawn before any stop
    std::map<int, std::string> placed_;
    bool number_fixed_ = false;
    std::string place_error_;
};
