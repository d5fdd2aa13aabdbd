// Printed text stands in the printer's character cell, for every shipped
// printer: capitals as tall as the printer's, hanging from the head's line
// (a dot-matrix printer prints nothing above its top pin), at the pitch the
// stream chose; and in a catalogue no caption reaches into the pictures
// above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "render/png_writer.h"
#include "render/renderer.h"
#include "render/units.h"
#include "tests/render/real_readers.h"
#include "tests/render/recording_sink.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shipped_printers.h"
#include "tests/tools/tool_run.h"

namespace vexalo::render {
namespace {

const std::string kBuild = VEXALO_BUILD_DIR;

std::string bytes_of(const prn_command& c) {
    return std::string(reinterpret_cast<const char*>(c.bytes), command_length(c));
}

Unit caps_of(Language language) {
    return language == Language::epson_24pin ? 18 * per_inch(180) : 7 * per_inch(72);
}

// The rows and columns of ink within rows [top, bottom) of a page.
struct Ink {
    int top = -1, bottom = -1, left = -1, right = -1;
};

Ink ink_within(const render_test::Gray& page, int top, int bottom) {
    Ink ink;
    for (int y = std::max(top, 0); y < std::min(bottom, page.height); ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) < 128) {
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

TEST(CaptionCell, CapitalsHangFromTheLineAtEachPitchOfEveryColumnPrinter) {
    constexpr int dpi = 720;
    ScratchFolder dir("vexalo-caption-cell");
    for (const printer_def& def : shipped_printers()) {
        const std::optional<Language> language = language_of_printer(def.name);
        ASSERT_TRUE(language) << def.name;
        if (*language == Language::hp_pcl) continue;  // text stands on PCL's cursor, not a head
        SCOPED_TRACE(def.name);
        struct Pitch {
            std::string on, off;
            Unit advance;
        };
        std::vector<Pitch> pitches = {
            {bytes_of(def.pica_pitch), "", kPica},
            {bytes_of(def.condensed_on), bytes_of(def.condensed_off), kCondensedPica}};
        if (command_length(def.elite_pitch) > 0)
            pitches.push_back({bytes_of(def.elite_pitch), bytes_of(def.pica_pitch), kElite});
        std::string stream = bytes_of(def.text_spacing) + "\r\n";
        for (const Pitch& p : pitches) stream += p.on + "HHHHHHHH" + p.off + "\r\n\n";

        PngWriter png([&](int) { return dir.file("cell.png"); }, dpi);
        RenderOptions options;
        options.language = language;
        options.follow_stream = false;
        options.paper.width = 2 * kInch;
        options.paper.height = 2 * kInch;
        StreamRenderer renderer(png, options);
        renderer.feed(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
        ASSERT_EQ(renderer.finish().error, "");
        ASSERT_TRUE(png.finish()) << png.error();
        const render_test::Gray page = render_test::read_png(dir.file("cell.png"));
        ASSERT_GT(page.width, 0);

        const Unit caps = caps_of(*language);
        for (std::size_t k = 0; k < pitches.size(); ++k) {
            SCOPED_TRACE("line " + std::to_string(k));
            const Unit line = static_cast<Unit>(1 + 2 * k) * kSixthInch;
            const auto px = [&](Unit u) { return static_cast<int>(u * dpi / kInch); };
            const Ink ink = ink_within(page, px(line - kSixthInch / 2), px(line + kSixthInch));
            ASSERT_GE(ink.top, 0);
            EXPECT_NEAR(ink.top, px(line), 1);
            EXPECT_NEAR(ink.bottom + 1, px(line + caps), 1);
            // Eight capitals in eight cells of the pitch.
            EXPECT_GE(ink.left, 0);
            EXPECT_LE(ink.right, px(8 * pitches[k].advance));
            EXPECT_GT(ink.right, px(7 * pitches[k].advance + pitches[k].advance / 2));
        }
    }
}

// The tallest shapes fill their 64 rows: the captions under them stay below
// the last row of dots, on every shipped printer.
TEST(CaptionCell, NoCaptionReachesIntoThePicturesAbove) {
    for (const printer_def& def : shipped_printers()) {
        SCOPED_TRACE(def.name);
        const std::string stream = kBuild + "/caption-cell.prn";
        const ToolResult r =
            run_tool("vexalo-catalog",
                     {"-f", "printmaster", "-p", def.name, "--cfp", SHIPPED_CFP, "PMSHAPES"},
                     kBuild + "/demo", stream);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const std::vector<std::uint8_t> bytes = read_file_bytes(stream);
        std::remove(stream.c_str());
        RecordingSink sink;
        RenderOptions options;
        options.language = language_of_printer(def.name);
        StreamRenderer renderer(sink, options);
        renderer.feed(bytes.data(), bytes.size());
        ASSERT_EQ(renderer.finish().error, "");
        int captions = 0;
        for (const RecordedPage& page : sink.pages)
            for (const TextRun& run : page.text) {
                // The lowest dot cell that starts above the caption's baseline.
                Unit above = -1;
                for (const RecordedBand& b : page.bands)
                    for (int row = 0; row < b.rows; ++row) {
                        const Unit top = b.y + row * b.dy;
                        if (top < run.baseline &&
                            b.picture[static_cast<size_t>(row)].find('#') != std::string::npos)
                            above = std::max(above, top + b.dy);
                    }
                if (above < 0) continue;  // the header
                ++captions;
                EXPECT_GE(run.baseline - run.cap_height, above) << run.cp437;
            }
        EXPECT_GT(captions, 10);
    }
}

}  // namespace
}  // namespace vexalo::render
