/*
 * Gathers one page's dots, text and bookmarks on the caller's thread, then hands the page through
 * a queue to a second thread that turns it into PDF objects. The first begin_page makes the file
 * and starts that thread. While the thread runs, the file, the faces, the bookmark state and the
 * error belong to it and take no lock, so finish() joins it before writing the faces, the page
 * tree, the bookmarks and the catalog itself. Object numbers are reserved ahead, so a page can
 * name its parent and its fonts before those objects are written.
 */
#include "render/pdf_writer.h"

#include <ctime>
#include <optional>
#include <utility>

#include "render/cairo_text.h"
#include "render/pdf_text.h"

namespace vexalo::render {

namespace {

std::string ref(int number) {
    return std::to_string(number) + " 0 R";
}

// The moment the document is made, as PDF dates say it.
std::string pdf_date() {
    // UTC, which the closing Z states. The text is 17 characters, so it fits the buffer with its
    // terminator.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "D:%Y%m%d%H%M%SZ", &utc);
    return text;
}

}  // namespace

PdfWriter::PdfWriter(Output out, Packing packing)
    : out_(std::move(out)), packing_(packing), compressor_(packing) {}

// A std::thread destroyed while still joinable ends the program, so the thread is joined here even
// when finish() was not called; the document then lacks its page tree and catalog.
PdfWriter::~PdfWriter() {
    stop();
}

// Runs at each begin_page and acts on the first alone. The file and the page tree's number must
// exist before the thread starts, as write_page uses both.
void PdfWriter::start() {
    if (writing_.joinable() || file_) return;
    file_ = std::make_unique<PdfFile>(out_, packing_);
    pages_number_ = file_->reserve();
    writing_ = std::thread([this] { write_pages(); });
}

// Lets the thread finish the pages it was given, and waits for it.
void PdfWriter::stop() {
    // Not joinable before the first page or after an earlier stop(), so the destructor may follow
    // finish().
    if (!writing_.joinable()) return;
    to_write_.close();
    writing_.join();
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
    // The queue holds one waiting page, which bounds the memory pages take when writing is slower
    // than reading. page_ is moved from here and is made afresh by begin_page; until then in_page_
    // keeps dots, text and bookmarks out of it.
    to_write_.push(std::move(page_));
    in_page_ = false;
    ++pages_;
}

// After an error pages are still taken, only not written, so that the queue goes on emptying for
// the reading side.
void PdfWriter::write_pages() {
    while (std::optional<Page> page = to_write_.pop())
        if (error_.empty() && !file_->failed()) write_page(*page);
}

// Keeps the first reason. Called on the writing thread, or by finish() once that thread has ended.
void PdfWriter::fail(const std::string& why) {
    if (error_.empty()) error_ = why;
}

// Opens a face the first time a run needs it: upright is 0, italic 1, bold 2, both 3. Only its
// number is reserved here; the font is written in finish(), after the last page has asked it for
// codes.
PdfWriter::Face* PdfWriter::face(const TextRun& run) {
    Face& f = faces_[static_cast<std::size_t>(run.bold * 2 + run.italic)];
    if (!f.font) {
        std::string why;
        f.font = PdfFont::open(run.bold, run.italic, &why);
        if (!f.font) {
            fail(why);
            return nullptr;
        }
        f.number = file_->reserve();
    }
    return &f;
}

// The text of the page in a flipped space (y down, in points from the
// top-left corner): each run at its cell, its underline a filled bar.
std::string PdfWriter::text_content(const Page& page, std::string* fonts) {
    PdfText text;
    bool used[4] = {};
    for (const TextRun& run : page.texts) {
        if (run.cp437.empty() || run.advance <= 0 || run.cap_height <= 0) continue;
        Face* f = face(run);
        if (!f) return {};
        // The slot in faces_ also names the font in the page: bold upright is slot 2, so /F2 in
        // both the content and the resources.
        const auto index = static_cast<std::size_t>(f - faces_.data());
        used[index] = true;
        text.run(run, static_cast<int>(index), f->font->metrics(), f->font->codes(run.cp437),
                 f->font->code_bytes());
        if (run.underline)
            text.drawing(pdf_number(points(run.x)) + " " +
                         pdf_number(underline_top(run) / kUnitsPerPoint) + " " +
                         pdf_number(points(run.advance) * static_cast<double>(run.cp437.size())) +
                         " " + pdf_number(underline_thickness(run) / kUnitsPerPoint) + " re f\n");
    }
    for (std::size_t i = 0; i < faces_.size(); ++i)
        if (used[i]) *fonts += "/F" + std::to_string(i) + " " + ref(faces_[i].number) + " ";
    return text.take();
}

// The grid as a stencil image painted black, a pixel a dot, where it lies.
std::string PdfWriter::image_content(const DotGrid& grid, int index, std::string* images) {
    std::vector<std::uint8_t> flate;
    // Compressing fails for an empty grid as well as for want of memory. Only a grid that has rows
    // makes it an error; an empty one just adds nothing to the page.
    if (!compressor_.compress(grid, flate)) {
        if (grid.first_row <= grid.last_row) fail("no memory for a page image");
        return {};
    }
    // The image covers only the bytes and rows from first to last, both included: bytes 2 to 5
    // make it 32 dots wide. Its corner is moved by the same number of dots below.
    const std::size_t width = (grid.last_byte - grid.first_byte + 1) * 8;
    const int height = grid.last_row - grid.first_row + 1;
    const int number = file_->reserve();
    // Under this Decode array a mask paints where a bit is 1, so set bits are ink.
    file_->stream(number,
                  "/Subtype /Image /Width " + std::to_string(width) + " /Height " +
                      std::to_string(height) +
                      " /ImageMask true /Decode [1 0] /Filter /FlateDecode",
                  flate.data(), flate.size());
    const std::string name = "/I" + std::to_string(index);
    *images += name + " " + ref(number) + " ";
    const double x = points(grid.x0 + static_cast<Unit>(grid.first_byte) * 8 * grid.dx);
    const double y = points(grid.y0 + static_cast<Unit>(grid.first_row) * grid.dy);
    const double w = static_cast<double>(width) * points(grid.dx), h = height * points(grid.dy);
    // PDF puts an image's top row at 1 of a unit square, but y runs down on this page, so the
    // height is negated and the origin set at the lower edge. With y 100 and h 50, 0 lands on 150
    // and 1 on 100. q and Q keep the matrix from the next image.
    return "q " + pdf_number(w) + " 0 0 " + pdf_number(-h) + " " + pdf_number(x) + " " +
           pdf_number(y + h) + " cm " + name + " Do Q\n";
}

void PdfWriter::write_page(const Page& page) {
    const double w = points(page.geometry.width), h = points(page.geometry.height);
    std::string fonts, images;
    std::string content = "1 0 0 -1 0 " + pdf_number(h) + " cm\n0 g\n" + text_content(page, &fonts);
    for (std::size_t i = 0; i < page.grids.size(); ++i)
        content += image_content(page.grids[i], static_cast<int>(i), &images);
    const int contents = file_->reserve();
    file_->flate_stream(contents, "", content);
    std::string resources;
    if (!fonts.empty()) resources += "/Font << " + fonts + ">> ";
    if (!images.empty()) resources += "/XObject << " + images + ">> ";
    const int number = file_->reserve();
    file_->object(number, "<< /Type /Page /Parent " + ref(pages_number_) + " /MediaBox [0 0 " +
                              pdf_number(w) + " " + pdf_number(h) + "] /Resources << " + resources +
                              ">> /Contents " + ref(contents) + " >>");
    page_numbers_.push_back(number);
    for (const std::string& title : page.outlines) add_outline(title, number);
}

// Each bookmark is written once the next one is known, with its /Next.
void PdfWriter::add_outline(const std::string& title, int page) {
    // Zero means none yet, which works because object 0 is never an ordinary object in a PDF.
    if (!outlines_) outlines_ = file_->reserve();
    const int number = file_->reserve();
    std::string body = "/Title " + pdf_text_string(title) + " /Parent " + ref(outlines_) +
                       " /Dest [" + ref(page) + " /XYZ null null 0]";
    // With bookmarks A, B and C, A is written when B arrives and B when C arrives; C waits for
    // finish_outline().
    if (last_outline_) {
        file_->object(last_outline_, "<< " + last_outline_body_ + " /Next " + ref(number) + " >>");
        body += " /Prev " + ref(last_outline_);
    } else {
        first_outline_ = number;
    }
    last_outline_ = number;
    last_outline_body_ = std::move(body);
    ++outline_count_;
}

void PdfWriter::finish_outline() {
    if (!outlines_) return;
    file_->object(last_outline_, "<< " + last_outline_body_ + " >>");
    file_->object(outlines_, "<< /Type /Outlines /First " + ref(first_outline_) + " /Last " +
                                 ref(last_outline_) + " /Count " + std::to_string(outline_count_) +
                                 " >>");
}

bool PdfWriter::finish() {
    if (in_page_) end_page();
    stop();
    if (!file_) return error_.empty();
    // Faces wait until the last page is done, and are skipped after an error. The rest of the
    // document is still written then, but the result is false.
    for (Face& f : faces_) {
        std::string why;
        if (f.font && error_.empty() && !f.font->write(*file_, f.number, &why)) fail(why);
    }
    std::string kids;
    for (int n : page_numbers_) kids += ref(n) + " ";
    file_->object(pages_number_, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                     std::to_string(page_numbers_.size()) + " >>");
    finish_outline();
    const int catalog = file_->reserve(), info = file_->reserve();
    file_->object(catalog, "<< /Type /Catalog /Pages " + ref(pages_number_) +
                               (outlines_ ? " /Outlines " + ref(outlines_) : "") + " >>");
    // Plain, so that the moment it was made can be told apart from the
    // pages by anyone comparing two renderings of one stream.
    file_->plain_object(
        info, "<< /Creator (vexalo-render) /Producer (vexalo-render) /CreationDate (" + pdf_date() +
                  ") >>");
    if (!file_->finish(catalog, info)) fail("writing the PDF failed");
    return error_.empty();
}

}  // namespace vexalo::render
