// HP PCL: raster rows in each compression, the cursor, pages and text.
#include <gtest/gtest.h>

#include "render/pcl_compression.h"
#include "render/units.h"
#include "tests/render/render_helpers.h"

namespace vexalo::render {
namespace {

const Language PCL = Language::hp_pcl;
// Where the logical page's origin lies on a letter sheet: 75/300 inch from
// the left edge, at the half-inch top margin.
constexpr Unit kLeft = 75 * per_inch(300), kTop = kInch / 2;

std::vector<std::uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(PclCompression, DecodesEachModesWorkedExamples) {
    std::vector<std::uint8_t> row;
    const auto rle = bytes_of("\x02\xaa\x00\x55\x07"_b);  // the odd last byte is ignored
    decode_run_length(rle.data(), rle.size(), row, 100);
    EXPECT_EQ(row, bytes_of("\xaa\xaa\xaa\x55"));

    const auto packed = bytes_of(
        "\xfd"
        "U"
        "\x02"
        "ATT"
        "\x80"
        "\xff"
        "\x01"_b);
    decode_packbits(packed.data(), packed.size(), row, 100);
    EXPECT_EQ(row, bytes_of("UUUUATT\x01\x01"));
    decode_packbits(packed.data(), packed.size(), row, 3);  // bounded by the limit
    EXPECT_EQ(row, bytes_of("UUU"));

    // Replace 2 bytes at offset 1, then 1 byte 1 past them; offset 31
    // followed by 255 and 2 reaches 288.
    std::vector<std::uint8_t> seed = bytes_of("abcdef");
    const auto delta = bytes_of("\x21XY\x01Z"_b);
    decode_delta_row(delta.data(), delta.size(), seed, 1000);
    EXPECT_EQ(seed, bytes_of("aXYdZf"));
    std::vector<std::uint8_t> far;
    const auto escape = bytes_of("\x1f\xff\x02Q"_b);
    decode_delta_row(escape.data(), escape.size(), far, 1000);
    ASSERT_EQ(far.size(), 289u);
    EXPECT_EQ(far[288], 'Q');
    EXPECT_EQ(far[0], 0);
}

// Two raster rows at 150 dpi, at 198/300 inch, the second row's bytes
// sent in the given compression after the first row in mode 0.
std::string two_rows(int mode, const std::string& second) {
    return esc("*p198X"_b) + esc("*t150R"_b) + esc("*r1A"_b) + esc("*b2W"_b) + "\xf0\x0f"_b +
           esc("*b" + std::to_string(mode) + "M") +
           esc("*b" + std::to_string(second.size()) + "W") + second + esc("*rB"_b);
}

TEST(PclRaster, RowsInEveryCompressionGiveTheSameDots) {
    const struct {
        int mode;
        std::string second;  // always the row 80 01
    } cases[] = {
        {0, "\x80\x01"_b},
        {1, "\x00\x80\x00\x01"_b},
        {2, "\x01\x80\x01"_b},
        {3, "\x20\x80\x01"_b},  // two bytes at offset 0, against the seed f0 0f
    };
    for (const auto& c : cases) {
        for (size_t chunk : {size_t{0}, size_t{1}}) {
            const Rendered r = render_bytes(PCL, two_rows(c.mode, c.second), chunk);
            ASSERT_EQ(r.pages().size(), 1u) << c.mode;
            ASSERT_EQ(r.pages()[0].bands.size(), 1u) << c.mode;
            const RecordedBand& b = r.pages()[0].bands[0];
            EXPECT_EQ(b.x, kLeft + 198 * per_inch(300)) << c.mode;
            EXPECT_EQ(b.y, kTop + kSixthInch * 3 / 4) << c.mode;  // the first line's cursor
            EXPECT_EQ(b.dx, per_inch(150));
            EXPECT_EQ(b.dy, per_inch(150));
            EXPECT_EQ(b.picture, (std::vector<std::string>{"####........####", "#..............#"}))
                << c.mode;
            EXPECT_TRUE(r.report.error.empty()) << r.report.error;
        }
    }
}

TEST(PclRaster, DeltaRowsBuildOnTheRowBeforeAndBlankRowsClearTheSeed) {
    // 80 00 01, then delta: byte 1 becomes FF -> 80 FF 01; *b1Y skips a row
    // and clears the seed, so the last delta row starts from zeros.
    const std::string s = esc("*t300R"_b) + esc("*r0A"_b) + esc("*b0m3W"_b) + "\x80\x00\x01"_b +
                          esc("*b3m2W"_b) + "\x01\xff"_b + esc("*b1y2W"_b) + "\x01\xff"_b +
                          esc("*rB"_b);
    const Rendered r = render_bytes(PCL, s);
    ASSERT_EQ(r.pages().size(), 1u);
    ASSERT_EQ(r.pages()[0].bands.size(), 2u);
    EXPECT_EQ(r.pages()[0].bands[0].picture,
              (std::vector<std::string>{"#......................#", "#.......########.......#"}));
    EXPECT_EQ(r.pages()[0].bands[1].y, r.pages()[0].bands[0].y + 3 * per_inch(300));
    EXPECT_EQ(r.pages()[0].bands[1].picture, (std::vector<std::string>{"........########"}));
    EXPECT_EQ(r.pages()[0].bands[0].x, kLeft);  // *r0A: at the left edge
}

TEST(PclRaster, RasterDataHoldingEscFfOrCrIsDots) {
    const Rendered r = render_bytes(PCL, esc("*r0A"_b) + esc("*b3W"_b) + "\x1b\x0c\x0d"_b + "A");
    ASSERT_EQ(r.pages().size(), 1u);
    ASSERT_EQ(r.pages()[0].bands.size(), 1u);
    EXPECT_EQ(r.pages()[0].bands[0].picture[0], "...##.##....##......##.#");
    EXPECT_EQ(all_text(r.pages()), "A");
}

TEST(PclText, CursorMovesPitchAndCaptionsAsTheShippedDefinitionSendsThem) {
    // The caption line: raster ends, the cursor drops 30/300 inch, 16.66
    // cpi; CR and 11 blanks; each caption followed by a step back.
    const std::string s = esc("*p198X"_b) + esc("*t150R"_b) + esc("*r1A"_b) + esc("*b1W"_b) +
                          "\xff"_b + esc("*rB"_b) + esc("*p+30Y"_b) + esc("(s16.66H"_b) + "\r" +
                          std::string(11, ' ') + "  ABC  " + esc("*p-66X"_b) + "DE" +
                          esc("(s10H"_b) + "F";
    const Rendered r = render_bytes(PCL, s);
    ASSERT_EQ(r.pages().size(), 1u);
    const auto& runs = r.pages()[0].text;
    ASSERT_EQ(runs.size(), 3u) << all_text(r.pages());
    const Unit raster_top = kTop + kSixthInch * 3 / 4;
    EXPECT_EQ(runs[0].cp437, "ABC");
    EXPECT_EQ(runs[0].advance, 648);  // 0.06 inch
    EXPECT_EQ(runs[0].x, kLeft + 13 * 648);
    EXPECT_EQ(runs[0].baseline, raster_top + per_inch(150) + 30 * per_inch(300));
    EXPECT_EQ(runs[1].cp437, "DE");
    EXPECT_EQ(runs[1].x, kLeft + 18 * 648 - 66 * per_inch(300));
    EXPECT_EQ(runs[2].advance, kPica);
}

TEST(PclText, LineSpacingTopMarginAndPageSize) {
    const std::string s = esc("&l26A"_b) + esc("&l8D"_b) + esc("&l2E"_b) + "A\r\nB" +
                          esc("&a10C"_b) + "C" + esc("&a720V"_b) + "D";
    const Rendered r = render_bytes(PCL, s);
    ASSERT_EQ(r.pages().size(), 1u);
    EXPECT_EQ(r.pages()[0].geometry.width, 89291);  // A4
    const auto& runs = r.pages()[0].text;
    ASSERT_EQ(runs.size(), 4u);
    const Unit vmi = per_inch(8), top = 2 * vmi, a4_left = 71 * per_inch(300);
    EXPECT_EQ(runs[0].baseline, top + vmi * 3 / 4);  // the first line below the new margin
    EXPECT_EQ(runs[0].x, a4_left);
    EXPECT_EQ(runs[1].baseline, runs[0].baseline + vmi);
    EXPECT_EQ(runs[2].x, a4_left + 10 * kPica);
    EXPECT_EQ(runs[3].baseline, top + kInch);  // 720 decipoints below the top margin
}

TEST(PclPages, FormFeedResetAndLineFeedsPastTheBottom) {
    EXPECT_EQ(render_bytes(PCL,
                           "A\x0c"
                           "B\x0c" +
                               esc("E"_b))
                  .report.pages,
              2);
    EXPECT_EQ(render_bytes(PCL, esc("E"_b) + "A" + esc("E"_b) + esc("E"_b) + "B" + esc("E"_b))
                  .report.pages,
              2);
    // 66 lines at 6 per inch pass the half-inch bottom margin of a letter page.
    EXPECT_EQ(render_bytes(PCL, "A" + std::string(66, '\n') + "B").report.pages, 2);
}

TEST(PclFaults, UnknownCommandsAreCountedAndTruncatedDataReported) {
    const Rendered r = render_bytes(PCL, "AB" + esc("*z5Q"_b) + esc("*b10W"_b) + "\xff");
    EXPECT_EQ(r.report.skipped.count("ESC *z#Q"), 1u);
    EXPECT_NE(r.report.error.find("10 data bytes announced, 1 given"), std::string::npos)
        << r.report.error;
    ASSERT_EQ(r.pages().size(), 1u);
    EXPECT_EQ(r.pages()[0].text[0].cp437, "AB");
}

TEST(PclDetection, FromAParameterizedCommand) {
    // A reset alone tells nothing: ESC E is emphasis on an Epson.
    for (const std::string& s :
         {esc("E"_b) + esc("&l0E"_b), esc("&l6D"_b) + "\r\n", "\r\n" + esc("*p198X"_b)}) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(s.data());
        EXPECT_EQ(detect_language(b, s.size()), PCL) << s;
    }
}

}  // namespace
}  // namespace vexalo::render
