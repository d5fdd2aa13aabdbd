// Every shipped printer definition, every demo library: the catalogue that
// vexalo-catalog prints, rendered back, has each picture's dots where the
// catalogue put them and each caption centred under its picture, page for
// page. The stream decoder says what the catalogue sent; the layout below
// says where a printer puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/renderer.h"
#include "render/units.h"
#include "tests/render/recording_sink.h"
#include "tests/support/demo_folder.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shipped_printers.h"
#include "tests/support/stream_decoder.h"
#include "tests/tools/tool_run.h"

namespace vexalo::render {
namespace {

const std::string& kCfp = SHIPPED_CFP;

// Where a catalogue's pictures land on the page: the first picture's top
// left dot cell, the distance between rows and between pictures, the dots'
// pitch, and how many times the printer prints each dot row.
struct Layout {
    Unit x0, y0, row_pitch, picture_width, dx, dy;
    int repeat = 1;
};

Layout layout_of(Language language) {
    // Column printers: 11 condensed blanks (17.14 cpi) before the
    // pictures; the header's six lines of 1/6 inch and the row's opening
    // line feed above the first pass; a row is 8 passes, the caption line
    // and the next row's opening line feed at the pass spacing.
    const Unit margin = 11 * kCondensedPica, first = 7 * kSixthInch;
    switch (language) {
        case Language::epson_24pin:  // ESC 3 24: 24/180 inch, dots 1/60 inch apart
            return {margin,        first,       10 * 24 * per_inch(180), 120 * per_inch(120),
                    per_inch(120), per_inch(60)};
        case Language::hp_pcl: {
            // The logical page starts 75/300 inch in and half an inch down,
            // the first line 3/4 of a line below that. The header's six line
            // feeds at 1/6 inch and three margins of ESC *p+30Y, the row's
            // line feed; a row is 64 dot rows at 150 dpi, each printed
            // twice, the caption line's ESC *p+30Y and the next row's line
            // feed; ESC *p382X.
            const Unit y0 =
                kInch / 2 + kSixthInch * 3 / 4 + 7 * kSixthInch + 3 * 30 * per_inch(300);
            return {75 * per_inch(300) + 382 * per_inch(300),
                    y0,
                    2 * 64 * per_inch(150) + 30 * per_inch(300) + kSixthInch,
                    120 * per_inch(150),
                    per_inch(150),
                    per_inch(150),
                    2};
        }
        default:  // 9-pin: ESC A 8 or ESC 3 24 of 1/216 inch, dots 1/72 inch apart
            return {margin,        first,       10 * 8 * per_inch(72), 120 * per_inch(120),
                    per_inch(120), per_inch(72)};
    }
}

struct Library {
    const char* family;
    const char* name;
};

const Library kLibraries[] = {{"printshop", "SHAPES"},     {"printshop", "ARROWS"},
                              {"pog", "FIGURES"},          {"png", "FIGURES"},
                              {"printmaster", "PMSHAPES"}, {"newsmaster", "NMSIGNS"}};

using Dots = std::set<std::pair<Unit, Unit>>;

Dots expected_dots(const PrintedPage& page, const Layout& l) {
    Dots dots;
    for (size_t r = 0; r < page.rows.size(); ++r)
        for (size_t k = 0; k < page.rows[r].cells.size(); ++k) {
            const Bitmap& cell = page.rows[r].cells[k];
            for (int y = 0; y < cell.height; ++y)
                for (int x = 0; x < cell.width; ++x)
                    for (int again = 0; again < l.repeat && cell.get(x, y); ++again)
                        dots.emplace(
                            l.x0 + static_cast<Unit>(k) * l.picture_width + x * l.dx + l.dx / 2,
                            l.y0 + static_cast<Unit>(r) * l.row_pitch +
                                (y * l.repeat + again) * l.dy + l.dy / 2);
        }
    return dots;
}

void check_page(const PrintedPage& sent, const RecordedPage& got, const Layout& l) {
    const auto centres = got.dot_centres();
    const Dots rendered(centres.begin(), centres.end());
    const Dots expected = expected_dots(sent, l);
    EXPECT_EQ(rendered.size(), expected.size());
    EXPECT_TRUE(rendered == expected) << "the dots differ";

    // The header centred over the grid of seven pictures, within half a
    // character (odd and even padding) and 1/40 inch.
    const Unit grid_centre = l.x0 + 7 * l.picture_width / 2;
    for (const std::string& line : page_text(sent)) {
        const TextRun* header = nullptr;
        for (const TextRun& run : got.text)
            if (run.cp437 == line) header = &run;
        ASSERT_TRUE(header) << "header line \"" << line << "\"";
        const std::string text = trimmed(line);
        const Unit text_centre =
            header->x + header->advance * static_cast<Unit>(line.find(text) * 2 + text.size()) / 2;
        EXPECT_LE(std::llabs(text_centre - grid_centre), header->advance / 2 + per_inch(40))
            << "header \"" << text << "\" at " << text_centre << ", grid centre " << grid_centre;
    }
    for (size_t r = 0; r < sent.rows.size(); ++r) {
        const Unit bottom = l.y0 + static_cast<Unit>(r) * l.row_pitch + 64 * l.repeat * l.dy;
        for (size_t k = 0; k < sent.rows[r].captions.size(); ++k) {
            const std::string caption = trimmed(sent.rows[r].captions[k]);
            const Unit centre = l.x0 + static_cast<Unit>(k) * l.picture_width + l.picture_width / 2;
            const TextRun* match = nullptr;
            for (const TextRun& run : got.text)
                if (run.cp437 == caption && run.baseline > bottom &&
                    run.baseline < bottom + l.row_pitch / 2)
                    match = &run;
            ASSERT_TRUE(match) << "caption \"" << caption << "\" under row " << r;
            const Unit text_centre =
                match->x + match->advance * static_cast<Unit>(caption.size()) / 2;
            // centred within half a character (odd and even padding) and a
            // graphics column (the caption gap)
            EXPECT_LE(std::llabs(text_centre - centre), match->advance / 2 + per_inch(120))
                << "caption \"" << caption << "\" at " << text_centre << ", picture centre "
                << centre;
        }
    }
}

TEST(CatalogueRoundTrip, EveryShippedPrinterEveryDemoLibrary) {
    const std::vector<printer_def> printers = shipped_printers();
    ASSERT_GE(printers.size(), 9u);
    ScratchFolder work("vexalo-round-trip");
    for (const Library& lib : kLibraries) ASSERT_TRUE(copy_demo_library(lib.name, work.path()));
    for (const printer_def& def : printers) {
        const std::optional<Language> language = language_of_printer(def.name);
        ASSERT_TRUE(language) << def.name;
        const Layout layout = layout_of(*language);
        for (const Library& lib : kLibraries) {
            SCOPED_TRACE(std::string(def.name) + ", " + lib.family + " " + lib.name);
            const std::string stream = work.file("round-trip.prn");
            const ToolResult r = run_tool(
                "vexalo-catalog", {"-f", lib.family, "-p", def.name, "--cfp", kCfp, lib.name},
                work.path().string(), stream);
            ASSERT_EQ(r.exit_code, 0) << r.err;
            const std::vector<uint8_t> bytes = read_file_bytes(stream);
            const Printout sent = decode_stream(def, bytes);
            ASSERT_FALSE(sent.pages.empty());

            RecordingSink sink;
            RenderOptions options;
            options.language = language;
            StreamRenderer renderer(sink, options);
            renderer.feed(bytes.data(), bytes.size());
            const RenderReport report = renderer.finish();
            EXPECT_EQ(report.error, "");
            EXPECT_EQ(report.skipped_total(), 0);
            EXPECT_TRUE(sink.faults.empty()) << sink.faults.front();
            ASSERT_EQ(sink.pages.size(), sent.pages.size());
            for (size_t p = 0; p < sent.pages.size(); ++p) {
                SCOPED_TRACE("page " + std::to_string(p + 1));
                check_page(sent.pages[p], sink.pages[p], layout);
            }
            // Fed in chunks that split commands and data anywhere, the pages
            // are the same.
            RecordingSink chunked;
            StreamRenderer in_chunks(chunked, options);
            for (size_t at = 0; at < bytes.size(); at += 777)
                in_chunks.feed(bytes.data() + at, std::min<size_t>(777, bytes.size() - at));
            in_chunks.finish();
            ASSERT_EQ(chunked.pages.size(), sink.pages.size());
            for (size_t p = 0; p < sink.pages.size(); ++p) {
                EXPECT_EQ(chunked.pages[p].dot_centres(), sink.pages[p].dot_centres());
                EXPECT_EQ(all_text({chunked.pages[p]}), all_text({sink.pages[p]}));
            }
            // Detected from the stream alone, the language is the same.
            RecordingSink detected_sink;
            StreamRenderer detecting(detected_sink, RenderOptions{});
            detecting.feed(bytes.data(), bytes.size());
            const RenderReport detected = detecting.finish();
            EXPECT_EQ(detected.language, *language);
            std::remove(stream.c_str());
        }
    }
}

}  // namespace
}  // namespace vexalo::render
