// The PDF and PNG writers, and the caption text they set, over arbitrary
// pages: any size of paper, text runs of any code page 437 bytes in any
// style and pitch, and bands of dots anywhere on the page. The PDF is a
// whole document with every page, and each PNG page is a whole file.
//
// Input: a byte giving the pages (1 to 3) and, in its high bit, the writer
// (PNG when set), then for each page its width and
// height in quarter inches and a count of items; each item a text run or a
// band of dots, placed within the page from the bytes that follow.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/pdf_writer.h"
#include "render/png_writer.h"
#include "render/units.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace vexalo::render;

// A position within extent from a byte: 0 to extent, in 256 steps.
Unit within(uint8_t b, Unit extent) {
    return extent * b / 255;
}

TextRun text_run(FuzzInput& in, const PageGeometry& page) {
    TextRun run;
    run.advance = kUnitsPerInch / (5 + in.byte() % 16);
    run.cap_height = kUnitsPerInch / (8 + in.byte() % 32);
    const uint8_t style = in.byte();
    run.bold = style & 1, run.italic = style & 2, run.underline = style & 4;
    run.double_height = style & 8;
    const size_t most = static_cast<size_t>(page.width / run.advance);
    const size_t length = std::min<size_t>(in.byte() % 40, most);
    for (size_t i = 0; i < length; ++i) run.cp437 += static_cast<char>(in.byte());
    if (run.cp437.empty()) run.cp437 = "A";
    run.x = within(in.byte(), page.width - run.advance * static_cast<Unit>(run.cp437.size()));
    run.baseline = within(in.byte(), page.height);
    return run;
}

void dot_band(FuzzInput& in, const PageGeometry& page, PageSink& sink) {
    DotBand band;
    band.dx = kUnitsPerInch / (60 + in.byte());
    band.dy = kUnitsPerInch / (60 + in.byte());
    band.columns = 1 + in.byte() % 64;
    band.rows = 1 + in.byte() % 24;
    band.columns = static_cast<int>(std::min<Unit>(band.columns, page.width / band.dx));
    if (band.columns < 1) return;
    band.x = within(in.byte(), page.width - band.columns * band.dx);
    band.y = within(in.byte(), page.height - 1);
    band.stride = (static_cast<size_t>(band.columns) + 7) / 8;
    std::vector<uint8_t> bits(band.stride * static_cast<size_t>(band.rows));
    in.take(bits.data(), bits.size());
    band.bits = bits.data();
    sink.dots(band);
}

// Draws the pages the input describes.
void draw_pages(FuzzInput in, PageSink& sink) {
    const int pages = 1 + in.byte() % 3;
    for (int p = 0; p < pages; ++p) {
        PageGeometry page;
        page.width = kUnitsPerInch / 4 * (1 + in.byte() % 16);
        page.height = kUnitsPerInch / 4 * (1 + in.byte() % 16);
        sink.begin_page(page);
        for (int items = in.byte() % 12; items > 0; --items) {
            if (in.byte() & 1)
                sink.text(text_run(in, page));
            else
                dot_band(in, page, sink);
        }
        sink.end_page();
    }
}

// The PDF writer's document, whole with every page.
void write_pdf(const FuzzInput& input, int pages) {
    std::string pdf;
    PdfWriter writer([&](const unsigned char* b, std::size_t n) {
        pdf.append(reinterpret_cast<const char*>(b), n);
        return true;
    });
    draw_pages(input, writer);
    if (!writer.finish() || writer.pages() != pages) std::abort();
    if (pdf.rfind("%PDF-", 0) != 0 || pdf.find("%%EOF") == std::string::npos) std::abort();
}

// The PNG writer's pages, each written whole into its file.
void write_png(const FuzzInput& input, int pages) {
    static ScratchFolder folder("vexalo-fuzz-pages");
    std::atomic<int> written{0};
    {
        PngWriter writer(
            PngWriter::PageFiles{[&](int page, std::string* name) {
                                     *name = folder.file("page-" + std::to_string(page));
                                     return open(name->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                                 },
                                 [&](int, bool whole) { written += whole; }},
            PngWriter::kMinDpi);
        draw_pages(input, writer);
        if (!writer.finish()) std::abort();
    }
    if (written != pages) std::abort();
}

}  // namespace

// The first byte's high bit chooses the writer; the pages are the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input{data, size};
    const int pages = 1 + (size ? data[0] : 0) % 3;
    if (size && (data[0] & 0x80))
        write_png(input, pages);
    else
        write_pdf(input, pages);
    return 0;
}
