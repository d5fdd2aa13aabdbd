// The PDF and PNG writers fed a page sequence as an interpreter makes it,
// checked with the readers people open the files with.
#include <cairo-pdf.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "render/cairo_text.h"
#include "render/dot_grids.h"
#include "render/pdf_writer.h"
#include "render/png_writer.h"
#include "tests/render/real_readers.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace vexalo::render;
using render_test::pdf_words;
using render_test::run;
using render_test::Word;

// Plays the part of an interpreter: it sends begin_page, text, dots and end_page to the PDF and
// PNG writers and checks the files with outside programs such as pdfinfo, qpdf, pdfimages and
// pdftoppm. print_document makes two catalogue pages from one shared bitmap, and print_styles adds
// a page of unusual text. The function that draws the bitmap also tells the tests which dots must
// be black. A sink built on cairo draws the same pages as a reference for the PDF writer. Failures
// are read from finish and error after the pages have been sent, and the last test makes a page
// fail while others are still queued.
constexpr Unit kInch = kUnitsPerInch;
constexpr Unit kPica = kInch / 10;            // 10 characters an inch
constexpr Unit kCondensed = kInch * 7 / 120;  // 17.14 characters an inch
// With 10800 units an inch these are 90 and 150 units, both whole, and the margin below is 11 x
// 630 = 6930 units, exactly 77 dots. No rounding enters the positions compared later.
constexpr Unit kDotX = kInch / 120, kDotY = kInch / 72;
constexpr Unit kMargin = 11 * kCondensed;

// Three 120 x 64 pictures side by side, as eight passes of 8-dot columns:
// a frame, a diagonal and a disc, each unlike the others.
struct Row {
    static constexpr int kPictures = 3, kColumns = 120 * kPictures, kRows = 64;
    // 360 columns are 45 bytes a row, so 64 rows take 2880 bytes.
    std::vector<std::uint8_t> bits = std::vector<std::uint8_t>(kColumns / 8 * kRows);

    // Used twice: to fill the bitmap, and by the PNG test as the answer for each dot. A change to
    // a shape therefore changes picture and expectation together.
    static bool ink(int c, int r) {
        const int picture = c / 120, x = c % 120;
        switch (picture) {
            case 0:
                return x < 3 || x > 116 || r < 2 || r > 61;
            case 1:
                return std::abs(x * 64 / 120 - r) < 2;
            default:
                // Dividing by 4 makes the disc wider in dots, as dots lie closer together across
                // than down: it reaches 48 dots to each side (48 x 48 / 4 = 576) and 24 rows up
                // and down, about 0.4 by 0.33 inch.
                return (x - 60) * (x - 60) / 4 + (r - 32) * (r - 32) < 600;
        }
    }
    Row() {
        // The leftmost dot is the highest bit of its byte: column 10 goes to byte 1 as 80 hex
        // shifted right by 2, which is 20 hex.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (ink(c, r))
                    bits[static_cast<size_t>(r * kColumns / 8 + c / 8)] |= 0x80 >> (c % 8);
    }
};

struct Caption {
    std::string cp437;
    int picture;
};

constexpr Unit kRowTop = 2 * kInch;
// Lives for the whole run, because the bands handed to the sinks point straight into its bytes.
const Row kRow;

TextRun text_at(Unit x, Unit baseline, Unit advance, std::string cp437) {
    TextRun run;
    run.x = x;
    run.baseline = baseline;
    run.advance = advance;
    // Seven pins of 1/72 inch, the capitals of a 9-pin head at normal height.
    run.cap_height = 7 * kInch / 72;
    run.cp437 = std::move(cp437);
    return run;
}

// Header, one row of pictures in 8 passes, the captions in condensed
// characters each centred in 17 cells, as a catalogue prints them.
void print_page(PageSink& sink, const std::string& header, const std::vector<Caption>& captions) {
    sink.begin_page({kInch * 17 / 2, kInch * 11});
    TextRun head = text_at(0, kInch / 2, kPica, header);
    head.bold = true;
    sink.text(head);
    for (int pass = 0; pass < 8; ++pass) {
        DotBand band;
        band.x = kMargin;
        band.y = kRowTop + pass * 8 * kDotY;
        band.dx = kDotX;
        band.dy = kDotY;
        band.columns = Row::kColumns;
        band.rows = 8;
        band.stride = Row::kColumns / 8;
        // Each pass covers 8 rows of 45 bytes, so pass 3 starts at byte 1080 and its top dot lies
        // 24 rows below kRowTop.
        band.bits = kRow.bits.data() + static_cast<size_t>(pass) * 8 * band.stride;
        sink.dots(band);
    }
    for (const Caption& c : captions) {
        // SQUARE gets (17 - 6) / 2 = 5 blanks; an odd remainder is rounded down. A caption may
        // have at most 17 characters, since the subtraction is unsigned and would wrap. The 17
        // cells are 10710 units, just inside the one inch of a picture.
        const std::string padded = std::string((17 - c.cp437.size()) / 2, ' ') + c.cp437;
        sink.text(text_at(kMargin + c.picture * kInch, kRowTop + 64 * kDotY + kInch / 6, kCondensed,
                          padded));
    }
    sink.end_page();
}

const std::vector<Caption> kFirst = {{"SQUARE", 0}, {"LINE", 1}, {"DISC", 2}};
// One byte is one printed cell here, so size() counts cells, which would not hold for the same
// words in UTF-8. The literals are split because E and 5 would otherwise be read as part of the
// hex escape.
const std::vector<Caption> kSecond = {{"M\x9ANZE", 0},
                                      {"STRA\xE1"
                                       "E",
                                       1},
                                      {"\x9C"
                                       "5",
                                       2}};

void print_document(PageSink& sink) {
    print_page(sink, "LIBRARY: SHAPES", kFirst);
    print_page(sink,
               "LIBRARY: M\x99"
               "BEL",
               kSecond);
}

// A page of every kind of text a stream prints: italic, bold italic,
// underlined, twice as tall, a line longer than any buffer of glyphs, runs
// far apart and close together on one line, and the code page's drawing
// characters.
void print_styles(PageSink& sink) {
    sink.begin_page({kInch * 17 / 2, kInch * 11});
    TextRun italic = text_at(kMargin, kInch, kPica, "ITALIC text");
    italic.italic = true;
    sink.text(italic);
    TextRun both = text_at(kMargin + 3 * kInch, kInch, kPica, "BOLD ITALIC");
    both.bold = both.italic = true;
    sink.text(both);
    TextRun under = text_at(kMargin, kInch * 3 / 2, kCondensed, "UNDERLINED caption");
    under.underline = true;
    sink.text(under);
    sink.text(text_at(kMargin + kInch * 2, kInch * 3 / 2, kCondensed, "beside it"));
    TextRun tall = text_at(kMargin, kInch * 2, kPica, "DOUBLE HEIGHT");
    // Both fields are needed to describe a tall run: the flag, and capitals of 14/72 inch. The
    // advance stays that of pica.
    tall.cap_height *= 2;
    tall.double_height = true;
    sink.text(tall);
    std::string line;
    // 230 characters at 1/120 inch each take just under two inches, so the line is long in
    // characters but not on the paper.
    for (int i = 0; i < 230; ++i) line += static_cast<char>('A' + i % 26);
    sink.text(text_at(0, kInch * 5 / 2, kInch / 120, line));
    sink.text(text_at(kMargin, kInch * 3, kPica, "\xC9\xCD\xCD\xBB \x01\x02 \xB0\xB1\xB2\xDB"));
    // Every character of the code page, each a glyph of the face's own.
    for (int row = 0; row < 4; ++row) {
        std::string chars;
        // Four rows of 64 give all 256 codes, NUL and the control codes included. Appending them
        // one at a time keeps the NUL, which a C string literal would end at.
        for (int c = 0; c < 64; ++c) chars += static_cast<char>(row * 64 + c);
        sink.text(text_at(kMargin, kInch * 7 / 2 + row * kInch / 4, kCondensed, chars));
    }
    sink.end_page();
}

class Writers : public ::testing::Test {
  protected:
    // Must stay declared before pdf_, whose initialiser asks this folder for its path.
    ScratchFolder dir_{"vexalo-render-writers"};
    std::string pdf_ = dir_.file("catalog.pdf");

    void write_pdf() {
        std::FILE* file = std::fopen(pdf_.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        PdfWriter writer(
            [&](const unsigned char* b, size_t n) { return std::fwrite(b, 1, n, file) == n; });
        print_document(writer);
        // The file may be closed only after finish, since the writer hands its bytes to the lambda
        // above that writes to it. A short fwrite makes the lambda return false, which the writer
        // has to report here.
        EXPECT_TRUE(writer.finish()) << writer.error();
        EXPECT_EQ(writer.pages(), 2);
        std::fclose(file);
    }
    std::vector<std::string> write_png(int dpi) {
        std::vector<std::string> paths;
        PngWriter writer(
            [&](int page) {
                // Paths are kept in the order in which the writer asks for them, and the caller
                // takes pages[page - 1], so this relies on pages being opened in order.
                paths.push_back(dir_.file("page-" + std::to_string(page) + ".png"));
                return paths.back();
            },
            dpi);
        print_document(writer);
        EXPECT_TRUE(writer.finish()) << writer.error();
        return paths;
    }
};

TEST_F(Writers, PdfIsOneValidDocumentOfLetterPages) {
    write_pdf();
    EXPECT_EQ(render_test::pdfinfo_field(pdf_, "Pages"), "2");
    EXPECT_EQ(render_test::pdfinfo_field(pdf_, "Page size"), "612 x 792 pts (letter)");
    // qpdf also exits with a non-zero status for mere warnings, so 0 asks for more than a file
    // that can be opened.
    const auto check = run("qpdf --check " + render_test::quoted(pdf_));
    EXPECT_EQ(check.status, 0) << check.out;
}

TEST_F(Writers, PdfTextIsFoundWithCodePageCharactersAtThePrintersPitch) {
    write_pdf();
    const std::vector<std::vector<std::string>> expected = {
        {"LIBRARY:", "SHAPES", "SQUARE", "LINE", "DISC"},
        {"LIBRARY:", "MÖBEL", "MÜNZE", "STRAßE", "£5"}};
    for (int page = 1; page <= 2; ++page) {
        const auto words = pdf_words(pdf_, page);
        std::vector<std::string> texts;
        for (const auto& w : words) texts.push_back(w.text);
        EXPECT_EQ(texts, expected[static_cast<size_t>(page - 1)]) << "page " << page;
        // Each word spans exactly its characters' cells, from where the
        // printer put the first one.
        const auto& captions = page == 1 ? kFirst : kSecond;
        // The first two words are the header, hence the offset of 2. The second condition keeps a
        // missing word from being read past the end; the comparison of texts above has then
        // already failed.
        for (size_t i = 0; i < captions.size() && i + 2 < words.size(); ++i) {
            const Word& w = words[i + 2];
            const double cell = points(kCondensed);
            // Mirrors the centring in print_page. A cell is 4.2 points and the margin 46.2, so
            // SQUARE with its 5 blanks starts at 67.2 and is 6 x 4.2 = 25.2 points wide. The
            // division stays in whole numbers before the cast, as it did when the caption was
            // padded.
            const double left = points(kMargin + captions[i].picture * kInch) +
                                static_cast<double>((17 - captions[i].cp437.size()) / 2) * cell;
            EXPECT_NEAR(w.x_min, left, 0.05) << w.text;
            EXPECT_NEAR(w.x_max - w.x_min, cell * static_cast<double>(captions[i].cp437.size()),
                        0.05)
                << w.text;
        }
        EXPECT_NEAR(words[0].x_max - words[0].x_min, points(kPica) * 8, 0.05);
    }
}

TEST_F(Writers, PdfHoldsTheDotsAsOneStencilImagePerPageAtTheDotGrid) {
    write_pdf();
    const auto list = run("pdfimages -list " + render_test::quoted(pdf_));
    ASSERT_EQ(list.status, 0) << list.out;
    // page num type width height color comp bpc enc interp ...
    std::istringstream lines(list.out);
    std::string line;
    // The first line read holds the column titles and the next one the rule beneath them.
    std::getline(lines, line);
    std::getline(lines, line);
    int images = 0;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        int page, num, width, height, comp, bpc, object, generation, ppi_x, ppi_y;
        std::string type, color, enc, interp, size, ratio;
        f >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >>
            object >> generation >> ppi_x >> ppi_y >> size >> ratio;
        ++images;
        EXPECT_EQ(type, "stencil") << line;
        EXPECT_EQ(width, Row::kColumns) << line;  // 120 dots an inch: 3 inches
        EXPECT_EQ(height, Row::kRows) << line;
        EXPECT_EQ(bpc, 1) << line;
        EXPECT_EQ(ppi_x, 120) << line;
        EXPECT_EQ(ppi_y, 72) << line;
        EXPECT_EQ(interp, "no") << line;
        // The last column reads like 12%, and stoi stops at the percent sign.
        EXPECT_LT(std::stoi(ratio), 50) << line;  // compressed
    }
    // Each page was sent as eight bands, so one image a page means that the writer joined them.
    EXPECT_EQ(images, 2);
}

TEST_F(Writers, PngPagesRecordTheirResolutionAndAgreeWithThePdfAsRendered) {
    write_pdf();
    constexpr int dpi = 300;
    const auto pages = write_png(dpi);
    ASSERT_EQ(pages.size(), 2u);
    const std::string prefix = dir_.file("pdf");
    // pdftoppm names its files by the prefix, a dash and the page number, without padding for so
    // few pages; the loop builds the same names.
    const auto raster = run("pdftoppm -r 300 -gray -png " + render_test::quoted(pdf_) + " " +
                            render_test::quoted(prefix));
    ASSERT_EQ(raster.status, 0) << raster.out;
    for (int page = 1; page <= 2; ++page) {
        const auto ours = render_test::read_png(pages[static_cast<size_t>(page - 1)]);
        const auto theirs = render_test::read_png(prefix + "-" + std::to_string(page) + ".png");
        ASSERT_EQ(ours.width, dpi * 17 / 2);
        ASSERT_EQ(ours.height, dpi * 11);
        EXPECT_EQ(ours.bit_depth, 1);
        // PNG stores whole pixels per metre, so 300 dpi becomes 11811 and reads back a trace
        // lower; hence a tolerance and not equality.
        EXPECT_NEAR(ours.dpi_x, dpi, 0.05);
        EXPECT_NEAR(ours.dpi_y, dpi, 0.05);
        ASSERT_EQ(theirs.width, ours.width);
        ASSERT_EQ(theirs.height, ours.height);
        // At every dot's centre both are inked exactly where the picture is.
        int wrong = 0;
        for (int r = 0; r < Row::kRows; ++r) {
            for (int c = 0; c < Row::kColumns; ++c) {
                // Half a dot is added to reach the centre. A dot is 2.5 by about 4.2 pixels at 300
                // dpi: column 0 covers 192.5 to 195 and its centre at 193.75 gives pixel 193, well
                // inside the dot, so rounding at the edges cannot matter.
                const double x = static_cast<double>(kMargin + c * kDotX + kDotX / 2) * dpi / kInch;
                const double y = static_cast<double>(kRowTop + r * kDotY + kDotY / 2) * dpi / kInch;
                const bool ink = Row::ink(c, r);
                const int px = static_cast<int>(x), py = static_cast<int>(y);
                wrong += (ours.at(px, py) < 128) != ink;
                wrong += (theirs.at(px, py) < 128) != ink;
            }
        }
        EXPECT_EQ(wrong, 0) << "page " << page;
        // Elsewhere they differ only at the edges of glyphs.
        long differing = 0, inked = 0;
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width; ++x) {
                const bool a = ours.at(x, y) < 128, b = theirs.at(x, y) < 128;
                differing += a != b;
                inked += a;
            }
        EXPECT_GT(inked, 10000);
        // Our page has only black and white while pdftoppm smooths its glyphs to grey, so edge
        // pixels may fall on either side of 128. The floor on inked pixels keeps the limit from
        // resting on a nearly blank page.
        EXPECT_LT(differing, inked / 3) << "page " << page;
    }
}

// Paints a grid's 1-bit image, a pixel a dot, where the grid lies on the
// page, and releases the image.
void paint_grid_image(cairo_t* cr, const DotGrid& grid, cairo_surface_t* image) {
    cairo_save(cr);
    cairo_translate(cr, points(grid.x0 + static_cast<Unit>(grid.first_byte) * 8 * grid.dx),
                    points(grid.y0 + static_cast<Unit>(grid.first_row) * grid.dy));
    // After scaling, one unit is one dot, so each pixel of the image covers one dot although dots
    // are not square. The shift above has to come first, as it is given in points.
    cairo_scale(cr, points(grid.dx), points(grid.dy));
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(image);
    // Nearest keeps the dots hard-edged when enlarged; a smoothing filter would blur them and the
    // comparison with the writer's pages would fail.
    cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

// The pages as cairo draws them, text and dots: what the writer's pages
// must look like to any reader.
class CairoReference : public PageSink {
  public:
    explicit CairoReference(const std::string& path)
        : surface_(cairo_pdf_surface_create(path.c_str(), 612, 792)), cr_(cairo_create(surface_)) {}
    ~CairoReference() override {
        // The context goes before the surface it draws on. Destroying the surface completes the
        // PDF, so the file can be read only once this object is gone.
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    void begin_page(const PageGeometry& page) override { dots_.begin(page); }
    void dots(const DotBand& band) override { dots_.add(band); }
    void text(const TextRun& run) override { draw_text_run(cr_, run); }
    void end_page() override {
        // Text was drawn as it arrived, but dots wait until here, because bands sent one after
        // another are first gathered into grids for the page.
        for (const DotGrid& grid : dots_.grids()) draw(grid);
        cairo_show_page(cr_);
    }

  private:
    void draw(const DotGrid& grid) {
        const int width = static_cast<int>((grid.last_byte - grid.first_byte + 1) * 8);
        const int height = grid.last_row - grid.first_row + 1;
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                const auto& row = grid.bits[static_cast<size_t>(grid.first_row + r)];
                const size_t byte = grid.first_byte + static_cast<size_t>(c / 8);
                // A row without dots may be an empty vector and must be tested before it is
                // indexed. The bit order also turns round: the grid has its leftmost dot in the
                // highest bit of a byte, cairo on a little-endian machine in the lowest bit of a
                // 32-bit word. Column 10 is read with 20 hex from the second byte and written as
                // bit 10.
                if (!row.empty() && (row[byte] & (0x80 >> (c % 8))))
                    reinterpret_cast<uint32_t*>(data + r * stride)[c / 32] |= 1u << (c % 32);
            }
        // Cairo has to be told that the pixels were changed behind its back, or it may go on using
        // what it held before.
        cairo_surface_mark_dirty(image);
        paint_grid_image(cr_, grid, image);
    }
    cairo_surface_t* surface_;
    cairo_t* cr_;
    PageDots dots_;
};

// The writer sets its pages itself; rasterised, they are those cairo makes
// of the same text and dots, byte for byte, packed quick or small, and the
// small document is smaller.
TEST_F(Writers, PdfPagesRasteriseAsCairoDrawsTheSamePixels) {
    const std::string reference = dir_.file("reference.pdf");
    {
        // The inner scope ends the sink before the file is rasterised, since its destructor
        // finishes the PDF.
        CairoReference sink(reference);
        print_document(sink);
        print_styles(sink);
    }
    const auto rasterise = [&](const std::string& pdf, const std::string& prefix) {
        const auto raster = run("pdftoppm -r 150 -gray -png " + render_test::quoted(pdf) + " " +
                                render_test::quoted(prefix));
        ASSERT_EQ(raster.status, 0) << raster.out;
    };
    rasterise(reference, dir_.file("cairo"));
    long sizes[2] = {};
    for (const Packing packing : {Packing::quick, Packing::small}) {
        SCOPED_TRACE(packing == Packing::quick ? "quick" : "small");
        std::FILE* file = std::fopen(pdf_.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        PdfWriter writer(
            [&](const unsigned char* b, size_t n) { return std::fwrite(b, 1, n, file) == n; },
            packing);
        print_document(writer);
        print_styles(writer);
        EXPECT_TRUE(writer.finish()) << writer.error();
        // Index 0 holds the quick size and 1 the small one. The position is taken after finish,
        // when the whole document has gone out, and before the file is closed.
        sizes[packing == Packing::small] = std::ftell(file);
        std::fclose(file);
        rasterise(pdf_, dir_.file("ours"));
        for (int page = 1; page <= 3; ++page) {
            const std::string n = "-" + std::to_string(page) + ".png";
            const auto ours = render_test::read_png(dir_.file("ours") + n);
            const auto theirs = render_test::read_png(dir_.file("cairo") + n);
            ASSERT_EQ(ours.width, theirs.width);
            ASSERT_EQ(ours.height, theirs.height);
            long differing = 0, inked = 0;
            for (int y = 0; y < ours.height; ++y)
                for (int x = 0; x < ours.width; ++x) {
                    differing += ours.at(x, y) != theirs.at(x, y);
                    inked += ours.at(x, y) < 128;
                }
            EXPECT_GT(inked, 5000) << "page " << page;
            // No difference at all is allowed here, unlike in the PNG test, because both files are
            // PDFs turned into pixels by the same program at the same resolution.
            EXPECT_EQ(differing, 0) << "page " << page;
        }
    }
    EXPECT_LT(sizes[1], sizes[0]);
}

TEST_F(Writers, NoPageWritesNothing) {
    std::string bytes;
    PdfWriter writer([&](const unsigned char* b, size_t n) {
        bytes.append(reinterpret_cast<const char*>(b), n);
        return true;
    });
    EXPECT_TRUE(writer.finish());
    EXPECT_EQ(writer.pages(), 0);
    // Not even a PDF header may go out, so the writer must hold everything back until there is a
    // first page.
    EXPECT_TRUE(bytes.empty());
}

// The sink calls return nothing, so a caller goes on sending pages after a failure. Both writers
// must take the rest of the document and keep the error until finish.
TEST_F(Writers, AFailedWriteIsReported) {
    PdfWriter pdf([](const unsigned char*, size_t) { return false; });
    print_document(pdf);
    EXPECT_FALSE(pdf.finish());
    EXPECT_FALSE(pdf.error().empty());

    PngWriter png([&](int) { return dir_.file("no-such-folder/page.png"); }, 72);
    print_document(png);
    EXPECT_FALSE(png.finish());
    EXPECT_NE(png.error().find("no-such-folder/page.png"), std::string::npos) << png.error();
}

// A page that cannot be opened gives up the pages behind it, never those
// before it still waiting for a worker: the pages kept run on without a gap.
TEST_F(Writers, AFailedPageKeepsEveryPageBeforeIt) {
    // hardware_concurrency may also return 0 when the number is unknown, and the test is skipped
    // then too.
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "needs two workers";
    // These are declared outside the writer's block because its callbacks use them for as long as
    // the writer lives.
    std::mutex mutex;
    std::condition_variable failed_cv;
    bool failed = false;
    std::map<int, bool> done;
    {
        PngWriter writer(
            PngWriter::PageFiles{[&](int page, std::string* name) {
                                     *name = dir_.file("page-" + std::to_string(page) + ".png");
                                     if (page < 5)
                                         return ::open(name->c_str(), O_WRONLY | O_CREAT, 0666);
                                     std::lock_guard lock(mutex);
                                     failed = true;
                                     failed_cv.notify_all();
                                     errno = EINTR;
                                     return -1;
                                 },
                                 // Both workers hold their first page until page 5 has
                                 // failed, so pages 3 and 4 are still queued then.
                                 [&](int page, bool written) {
                                     std::unique_lock lock(mutex);
                                     done[page] = written;
                                     // Waiting releases the mutex, so the callback for page 5 can
                                     // take it and set the flag. Testing the flag also covers a
                                     // page that ends after the failure: it does not wait for a
                                     // signal already given.
                                     failed_cv.wait(lock, [&] { return failed; });
                                 }},
            PngWriter::kMinDpi);
        for (int page = 0; page < 6; ++page) print_page(writer, "LIBRARY: SHAPES", kFirst);
        EXPECT_FALSE(writer.finish());
        EXPECT_NE(writer.error().find("page-5.png"), std::string::npos) << writer.error();
    }
    // Neither page 5, which failed to open, nor page 6 behind it may appear, not even as false.
    // The map is read without the lock, so this has to come after the writer is gone.
    const std::map<int, bool> expected = {{1, true}, {2, true}, {3, true}, {4, true}};
    EXPECT_EQ(done, expected);
}

}  // namespace
