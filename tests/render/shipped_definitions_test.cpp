// Every printer definition we ship, with every demo library: the catalogue
// that vexalo-catalog prints, rendered back to a PDF, must hold every
// caption and header as text, each caption centred under its picture's
// cell. This checks the definitions as much as the renderer: a caption
// field wider than the picture, or a step between captions that differs
// from the pictures', shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "render/cairo_text.h"
#include "render/pdf_writer.h"
#include "render/renderer.h"
#include "tests/render/real_readers.h"
#include "tests/render/recording_sink.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace vexalo::render;
using render_test::quoted;
using render_test::Word;

constexpr int kCellColumns = 120;  // a picture's cell, in graphics columns

// Both sinks get every call.
class Tee : public PageSink {
  public:
    Tee(PageSink& a, PageSink& b) : a_(a), b_(b) {}
    void begin_page(const PageGeometry& p) override { a_.begin_page(p), b_.begin_page(p); }
    void dots(const DotBand& d) override { a_.dots(d), b_.dots(d); }
    void text(const TextRun& t) override { a_.text(t), b_.text(t); }
    void end_page() override { a_.end_page(), b_.end_page(); }

  private:
    // Held by reference and not owned, so both sinks must outlive the Tee.
    PageSink &a_, &b_;
};

// The 9 is the length of the prefix up to and including the opening quote. In a line naming "AB"
// the closing quote is at index 11, so the name is 11 - 9 = 2 characters long.
std::vector<std::string> shipped_printers() {
    std::ifstream source(VEXALO_SOURCE_DIR "/data/printers.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(source, line);)
        if (line.rfind("printer \"", 0) == 0) names.push_back(line.substr(9, line.rfind('"') - 9));
    return names;
}

struct Library {
    const char* family;
    const char* base;
};
// The family goes to vexalo-catalog as its --family option, and the base names a library in the
// build's demo folder.
const Library kLibraries[] = {{"printshop", "SHAPES"},     {"printshop", "ARROWS"},
                              {"pog", "FIGURES"},          {"png", "FIGURES"},
                              {"printmaster", "PMSHAPES"}, {"newsmaster", "NMSIGNS"}};

// A row of pictures: the bands that touch, and the cells they make.
struct PictureRow {
    // All in page units; cell is the width of one picture, taken from the dot step of the row's
    // first band.
    Unit left = 0, top = 0, bottom = 0, cell = 0;
    int cells = 0;
};

// Sweeps down the page, growing the current row until a band starts more than a tenth of an inch
// below it.
std::vector<PictureRow> picture_rows(const RecordedPage& page) {
    std::vector<RecordedBand> bands = page.bands;
    // Sorting by y lets each band be compared with the last row only, and makes the first band of
    // a row its top.
    std::sort(bands.begin(), bands.end(), [](auto& a, auto& b) { return a.y < b.y; });
    std::vector<PictureRow> rows;
    for (const RecordedBand& b : bands) {
        const Unit bottom = b.y + b.rows * b.dy;
        // A caption line lies between two rows; inside a row no gap is as
        // tall as a tenth of an inch.
        if (rows.empty() || b.y > rows.back().bottom + kUnitsPerInch / 10)
            rows.push_back({b.x, b.y, bottom, kCellColumns * b.dx, 0});
        PictureRow& row = rows.back();
        // Bands are ordered by their top alone, so a later one may still begin further left or
        // reach lower than those before it.
        row.left = std::min(row.left, b.x);
        row.bottom = std::max(row.bottom, bottom);
        // Rounds up, so that a last picture cut short still counts as a cell: 250 columns make
        // (250 + 119) / 120 = 3 cells. The widest band decides for the row.
        row.cells = std::max(row.cells, (b.columns + kCellColumns - 1) / kCellColumns);
    }
    return rows;
}

// Splits the runs at blanks, as pdftotext reports single words, and converts them to UTF-8 to
// compare with its output. A multiset keeps repeats, so a word printed twice must be found twice.
std::multiset<std::string> words_of(const std::vector<TextRun>& runs) {
    std::multiset<std::string> words;
    for (const TextRun& run : runs) {
        std::istringstream in(cp437_utf8(run.cp437));
        for (std::string w; in >> w;) words.insert(w);
    }
    return words;
}

class ShippedDefinition : public ::testing::TestWithParam<std::string> {
  protected:
    ScratchFolder dir_{"vexalo-render-definitions"};
};

// Prints a catalogue of each library, renders the stream once into a recorder and a PDF together,
// then compares what pdftotext reads in the PDF with the recorded runs and dots. The recorder
// supplies the place of the pictures, the PDF that of the words.
TEST_P(ShippedDefinition, EveryCaptionIsTextCentredUnderItsPicture) {
    const std::string printer = GetParam();
    const auto language = language_of_printer(printer);
    ASSERT_TRUE(language) << "no language for " << printer;
    for (const Library& lib : kLibraries) {
        SCOPED_TRACE(std::string(lib.family) + " " + lib.base);
        const std::string stream = dir_.file("catalog.prn"), pdf = dir_.file("catalog.pdf");
        const auto printed = render_test::run(
            "cd " + quoted(dir_.path().string()) +
            " && " VEXALO_BIN_DIR "/vexalo-catalog --family " + lib.family + " " +
            quoted(VEXALO_BUILD_DIR "/demo/" + std::string(lib.base)) + " --printer " +
            quoted(printer) + " --cfp " VEXALO_BUILD_DIR "/share/vexalo/VEXALO.CFP --output " +
            quoted(stream));
        ASSERT_EQ(printed.status, 0) << printed.out;

        RecordingSink recorded;
        std::FILE* out = std::fopen(pdf.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        // A short write returns false, which is how a failure to write reaches the PdfWriter.
        PdfWriter writer(
            [&](const unsigned char* b, size_t n) { return std::fwrite(b, 1, n, out) == n; });
        Tee both(recorded, writer);
        RenderOptions options;
        options.language = language;
        std::FILE* in = std::fopen(stream.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        const RenderReport report = render_file(in, both, options);
        std::fclose(in);
        // The writer's callback uses out, so finish must come before fclose; and the file must be
        // closed before pdfinfo and pdftotext read it, or buffered bytes could be missing.
        ASSERT_TRUE(writer.finish()) << writer.error();
        std::fclose(out);
        EXPECT_EQ(report.error, "");
        // A definition may send only commands that the renderer knows for its language.
        EXPECT_EQ(report.skipped_total(), 0);
        ASSERT_GT(recorded.pages.size(), 0u);
        EXPECT_EQ(render_test::pdfinfo_field(pdf, "Pages"), std::to_string(recorded.pages.size()));

        for (size_t p = 0; p < recorded.pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const RecordedPage& page = recorded.pages[p];
            const std::vector<Word> words = render_test::pdf_words(pdf, static_cast<int>(p + 1));
            std::multiset<std::string> found;
            for (const Word& w : words) found.insert(w.text);
            // Compares the words without regard to their order; a lost, added or split word fails
            // here.
            EXPECT_EQ(found, words_of(page.text));

            // Half a character and half a point. Captions are placed by whole characters, so one
            // may sit half a character off centre: at 10 characters an inch that is 7.2 / 2 + 0.5
            // = 4.1 points.
            const double tolerance =
                points(page.text.empty() ? 0 : page.text.back().advance) / 2 + 0.5;
            const auto rows = picture_rows(page);
            ASSERT_FALSE(rows.empty());
            for (size_t r = 0; r < rows.size(); ++r) {
                const PictureRow& row = rows[r];
                const double below = points(row.bottom);
                // The last row has no row beneath it; the huge value leaves the limit of 36 points
                // below the pictures to decide.
                const double next = r + 1 < rows.size() ? points(rows[r + 1].top) : 1e9;
                for (int c = 0; c < row.cells; ++c) {
                    const double left = points(row.left + c * row.cell);
                    const double right = points(row.left + (c + 1) * row.cell);
                    // Starts inside out, so that the first word sets both ends and a cell without
                    // words keeps x_min above x_max, which the assertion after the loop catches.
                    double x_min = 1e9, x_max = -1e9;
                    for (const Word& w : words) {
                        // A word belongs to the cell that holds its centre, with the right edge
                        // excluded, so a word on the border between two cells is counted once.
                        const double centre = (w.x_min + w.x_max) / 2;
                        // The caption line: below the pictures (its letters
                        // may reach up past their last dot row), above the next.
                        const double middle = (w.y_min + w.y_max) / 2;
                        if (middle >= below - 2 && middle <= std::min(next, below + 36) &&
                            centre >= left && centre < right) {
                            x_min = std::min(x_min, w.x_min);
                            x_max = std::max(x_max, w.x_max);
                        }
                    }
                    ASSERT_LT(x_min, x_max)
                        << "no caption under row " << r + 1 << " picture " << c + 1;
                    EXPECT_NEAR((x_min + x_max) / 2, (left + right) / 2, tolerance)
                        << "row " << r + 1 << " picture " << c + 1;
                    // Being centred is not enough: a caption wider than its picture could pass
                    // that check, so both of its ends must also stay within the cell.
                    EXPECT_GE(x_min, left - tolerance) << "row " << r + 1 << " picture " << c + 1;
                    EXPECT_LE(x_max, right + tolerance) << "row " << r + 1 << " picture " << c + 1;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPrinter, ShippedDefinition, ::testing::ValuesIn(shipped_printers()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "Panasonic KX-P1124 (Epson)" becomes Panasonic_KX_P1124__Epson_.
                             // The results must stay unique: two printers that differ in
                             // punctuation alone would clash.
                             std::string name;
                             for (char ch : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

}  // namespace
