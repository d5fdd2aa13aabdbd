// Round trips through Netpbm's printer converters: a bitmap made into a
// stream by pbmtoepson (each density it offers, 9-pin and 24-pin) or pbmtolj
// (each resolution and compression), rendered back, gives the same dots on
// the grid the stream asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "render/renderer.h"
#include "tests/render/real_readers.h"
#include "tests/render/recording_sink.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace vexalo::render;

using Dots = std::set<std::pair<int, int>>;  // (column, row)

// 101 x 21: rows that are no multiple of 8 and a width that is no multiple
// of 8; a frame column so that no row is blank; columns and bytes that hold
// the values of FF, CR and ESC, which must never be taken for commands.
Dots source_bitmap() {
    Dots dots;
    for (int r = 0; r < 21; ++r) dots.insert({0, r});
    for (int c = 0; c < 101; c += 3) dots.insert({c, 20});
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 101; ++c)
            if ((c - 50) * (c - 50) + 4 * (r - 10) * (r - 10) < 300 && (c + r) % 4 != 0)
                dots.insert({c, r});
    // Columns of the first 8-row stripe as bytes ESC, FF, CR (top dot the
    // high bit), and a raster row holding the same bytes.
    const int column_bytes[] = {0x1B, 0x0C, 0x0D};
    for (int i = 0; i < 3; ++i)
        for (int bit = 0; bit < 8; ++bit) {
            dots.erase({10 + i, bit});
            if (column_bytes[i] & (0x80 >> bit)) dots.insert({10 + i, bit});
        }
    for (int i = 0; i < 3; ++i)
        for (int bit = 0; bit < 8; ++bit) {
            dots.erase({8 * (9 + i) + bit, 3});
            if (column_bytes[i] & (0x80 >> bit)) dots.insert({8 * (9 + i) + bit, 3});
        }
    return dots;
}

std::string pbm(const Dots& dots) {
    std::ostringstream out;
    out << "P1\n101 21\n";
    for (int r = 0; r < 21; ++r) {
        for (int c = 0; c < 101; ++c) out << (dots.count({c, r}) ? "1 " : "0 ");
        out << "\n";
    }
    return out.str();
}

struct Trip {
    std::string command;  // the converter and its options
    Language language;
    Unit dx, dy;  // the grid the stream asks for
};

constexpr Unit kInch = kUnitsPerInch;

const Trip kTrips[] = {
    {"pbmtoepson", Language::epson_9pin, kInch / 72, kInch / 72},
    {"pbmtoepson -dpi=60", Language::epson_9pin, kInch / 60, kInch / 72},
    {"pbmtoepson -dpi=72", Language::epson_9pin, kInch / 72, kInch / 72},
    {"pbmtoepson -dpi=80", Language::epson_9pin, kInch / 80, kInch / 72},
    {"pbmtoepson -dpi=90", Language::epson_9pin, kInch / 90, kInch / 72},
    {"pbmtoepson -dpi=120", Language::epson_9pin, kInch / 120, kInch / 72},
    {"pbmtoepson -dpi=144", Language::epson_9pin, kInch / 144, kInch / 72},
    {"pbmtoepson -dpi=240", Language::epson_9pin, kInch / 240, kInch / 72},
    {"pbmtoepson -nonadjacent", Language::epson_9pin, kInch / 120, kInch / 72},
    {"pbmtoepson -protocol=escp", Language::epson_24pin, kInch / 90, kInch / 60},
    {"pbmtoepson -protocol=escp -dpi=60", Language::epson_24pin, kInch / 60, kInch / 60},
    {"pbmtoepson -protocol=escp -dpi=80", Language::epson_24pin, kInch / 80, kInch / 60},
    {"pbmtoepson -protocol=escp -dpi=120", Language::epson_24pin, kInch / 120, kInch / 60},
    {"pbmtoepson -protocol=escp -dpi=240", Language::epson_24pin, kInch / 240, kInch / 60},
    {"pbmtolj -resolution=75", Language::hp_pcl, kInch / 75, kInch / 75},
    {"pbmtolj -resolution=100", Language::hp_pcl, kInch / 100, kInch / 100},
    {"pbmtolj -resolution=150", Language::hp_pcl, kInch / 150, kInch / 150},
    {"pbmtolj -resolution=300", Language::hp_pcl, kInch / 300, kInch / 300},
    {"pbmtolj -resolution=600", Language::hp_pcl, kInch / 600, kInch / 600},
    {"pbmtolj -resolution=150 -packbits", Language::hp_pcl, kInch / 150, kInch / 150},
    {"pbmtolj -resolution=300 -delta", Language::hp_pcl, kInch / 300, kInch / 300},
    {"pbmtolj -resolution=300 -compress", Language::hp_pcl, kInch / 300, kInch / 300},
};

TEST(NetpbmRoundTrip, EveryDensityAndCompressionGivesTheSourceDotsBack) {
    ScratchFolder dir("vexalo-render-netpbm");
    const Dots source = source_bitmap();
    const std::string pbm_path = dir.file("source.pbm");
    std::ofstream(pbm_path) << pbm(source);
    for (const Trip& trip : kTrips) {
        SCOPED_TRACE(trip.command);
        const std::string stream_path = dir.file("stream.prn");
        const auto made = render_test::run(trip.command + " " + pbm_path + " > " + stream_path);
        ASSERT_EQ(made.status, 0) << made.out;
        std::ifstream in(stream_path, std::ios::binary);
        const std::string stream((std::istreambuf_iterator<char>(in)), {});

        RecordingSink sink;
        RenderOptions options;
        options.language = trip.language;
        StreamRenderer renderer(sink, options);
        renderer.feed(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
        const RenderReport report = renderer.finish();
        EXPECT_EQ(report.error, "");
        ASSERT_EQ(sink.pages.size(), 1u);
        const RecordedPage& page = sink.pages[0];
        ASSERT_FALSE(page.bands.empty());

        // The dots relative to the first column and row the stream printed.
        Unit x0 = page.bands[0].x, y0 = page.bands[0].y;
        for (const RecordedBand& b : page.bands) {
            EXPECT_EQ(b.dx, trip.dx);
            EXPECT_EQ(b.dy, trip.dy);
            x0 = std::min(x0, b.x);
            y0 = std::min(y0, b.y);
        }
        Dots back;
        for (const RecordedBand& b : page.bands) {
            EXPECT_EQ((b.x - x0) % b.dx, 0);
            EXPECT_EQ((b.y - y0) % b.dy, 0);
            for (int r = 0; r < b.rows; ++r)
                for (int c = 0; c < b.columns; ++c)
                    if (b.picture[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#')
                        back.insert({static_cast<int>((b.x - x0) / b.dx) + c,
                                     static_cast<int>((b.y - y0) / b.dy) + r});
        }
        EXPECT_EQ(back, source);
    }
}

}  // namespace
