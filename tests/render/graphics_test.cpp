// Bit-image commands of the column printers: each case a small stream and
// the one band it must print, with its place, pitch and dots.
#include <gtest/gtest.h>

#include <ostream>

#include "render/units.h"
#include "tests/render/render_helpers.h"

namespace vexalo::render {
namespace {

using std::string;

// Places and pitches are in units of 1/10800 inch, so a dx of 90 is 120 dpi and a dy of 150 is
// 1/72 inch. In the picture '#' is a printed dot and '.' a blank one, one character a column.
struct BandCase {
    const char* name;
    Language language;
    string bytes;
    Unit x, y, dx, dy;
    std::vector<string> picture;  // the band's rows, top first
};

// Takes ints so that 0x00 and values above 0x7F can stand beside characters: a zero byte doesn't
// end the string, and no hex escape runs on into the next letter.
string s(std::initializer_list<int> bytes) {
    string out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

const Language FX = Language::epson_9pin, LQ = Language::epson_24pin,
               IBM = Language::ibm_proprinter, OKI = Language::okidata_epson;

// The picture of an 8-dot band with marks in its outer rows only. The high bit is the top dot, so
// the columns 0x80 0x01 give "#." on top and ".#" at the bottom. Both strings need the same width.
std::vector<string> eight(const string& top, const string& bottom) {
    std::vector<string> rows(8, string(top.size(), '.'));
    rows[0] = top;
    rows[7] = bottom;
    return rows;
}

// Test names and failures show the case by its name, not its bytes.
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}

// Column counts come low byte first, after the mode byte where the command has one: '*', 4, 2, 0
// is mode 4 with two columns. Where the data are FF, CR and ESC, 0x0C sets rows 4 and 5, 0x0D rows
// 4, 5 and 7, and 0x1B rows 3, 4, 6 and 7, counted from 0. In the Okidata case the count of 2 is
// of columns after 3 3 has become one, so 0x80 is still data.
const BandCase kBands[] = {
    {"ESC K: 60 dpi, 1/72-inch dots", FX, esc(s({'K', 2, 0, 0x80, 0x01})), 0, 0, 180, 150,
     eight("#.", ".#")},
    {"ESC L: 120 dpi", FX, esc(s({'L', 2, 0, 0x80, 0x01})), 0, 0, 90, 150, eight("#.", ".#")},
    {"ESC Y: 120 dpi", FX, esc(s({'Y', 2, 0, 0x80, 0x01})), 0, 0, 90, 150, eight("#.", ".#")},
    {"ESC Z: 240 dpi", FX, esc(s({'Z', 2, 0, 0x80, 0x01})), 0, 0, 45, 150, eight("#.", ".#")},
    {"ESC * 4: 80 dpi", FX, esc(s({'*', 4, 2, 0, 0x80, 0x01})), 0, 0, 135, 150, eight("#.", ".#")},
    {"ESC * 5: 72 dpi", FX, esc(s({'*', 5, 2, 0, 0x80, 0x01})), 0, 0, 150, 150, eight("#.", ".#")},
    {"ESC * 6: 90 dpi", FX, esc(s({'*', 6, 2, 0, 0x80, 0x01})), 0, 0, 120, 150, eight("#.", ".#")},
    {"ESC ? L 3 makes ESC L quadruple density", FX,
     esc("?L\x03"_b) + esc(s({'L', 2, 0, 0x80, 0x01})), 0, 0, 45, 150, eight("#.", ".#")},
    {"ESC @ gives ESC L back its own density", FX,
     esc("?L\x03"_b) + esc("@"_b) + esc(s({'L', 2, 0, 0x80, 0x01})), 0, 0, 90, 150,
     eight("#.", ".#")},
    {"a data byte of FF, CR or ESC is dots",
     FX,
     esc(s({'L', 3, 0, 0x0C, 0x0D, 0x1B})),
     0,
     0,
     90,
     150,
     {"...", "...", "...", "..#", "###", "##.", "..#", ".##"}},
    {"graphics start where the text ended", FX, "AB" + esc(s({'L', 1, 0, 0xFF})), 2 * kPica, 0, 90,
     150, std::vector<string>(8, "#")},
    {"ESC L on a 24-pin printer: dots 1/60 inch apart", LQ, esc(s({'L', 2, 0, 0x80, 0x01})), 0, 0,
     90, 180, eight("#.", ".#")},
    {"ESC * 33: 24 dots of 1/180 inch, 3 bytes a column",
     LQ,
     esc(s({'*', 33, 1, 0, 0x80, 0x00, 0x01})),
     0,
     0,
     90,
     60,
     {"#", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".",
      ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", "#"}},
    {"ESC * 39: 180 dpi", LQ, esc(s({'*', 39, 1, 0, 0xFF, 0xFF, 0xFF})), 0, 0, 60, 60,
     std::vector<string>(24, "#")},
    {"ESC * 40: 360 dpi", LQ, esc(s({'*', 40, 1, 0, 0xFF, 0xFF, 0xFF})), 0, 0, 30, 60,
     std::vector<string>(24, "#")},
    {"ESC ^: nine dots, the ninth from the second byte's top bit",
     FX,
     esc(s({'^', 1, 1, 0, 0x80, 0x80})),
     0,
     0,
     90,
     150,
     {"#", ".", ".", ".", ".", ".", ".", ".", "#"}},
    {"Proprinter ESC L: 120 x 72 dpi", IBM, esc(s({'L', 2, 0, 0x80, 0x01})), 0, 0, 90, 150,
     eight("#.", ".#")},
    {"Okidata: 3 3 is one column of value 3",
     OKI,
     esc(s({'L', 2, 0, 3, 3, 0x80})),
     0,
     0,
     90,
     150,
     {".#", "..", "..", "..", "..", "..", "#.", "#."}},
    {"the band lies on the head's line", FX, esc("A\x08"_b) + "\r\n" + esc(s({'L', 1, 0, 0x80})), 0,
     1200, 90, 150, eight("#", ".")},
};

class Bands : public ::testing::TestWithParam<BandCase> {};

TEST_P(Bands, PrintTheirDotsInPlaceWholeAndByteByByte) {
    const BandCase& c = GetParam();
    // The second pass cuts commands, counts and data apart at every byte, so the result must not
    // depend on how the stream is split.
    for (size_t chunk : {size_t{0}, size_t{1}}) {
        const Rendered r = render_bytes(c.language, c.bytes, chunk);
        // ASSERT, since the lines below index the first page and band; an EXPECT would go on into
        // an empty vector.
        ASSERT_EQ(r.pages().size(), 1u) << c.name;
        ASSERT_EQ(r.pages()[0].bands.size(), 1u) << c.name;
        const RecordedBand& b = r.pages()[0].bands[0];
        EXPECT_EQ(b.x, c.x) << c.name;
        EXPECT_EQ(b.y, c.y) << c.name;
        EXPECT_EQ(b.dx, c.dx) << c.name;
        EXPECT_EQ(b.dy, c.dy) << c.name;
        EXPECT_EQ(b.picture, c.picture) << c.name;
        EXPECT_TRUE(r.report.error.empty()) << c.name << ": " << r.report.error;
        EXPECT_TRUE(r.sink.faults.empty()) << c.name;
    }
}

// Each row becomes a test of its own, numbered by its place in kBands, so a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Commands, Bands, ::testing::ValuesIn(kBands));

TEST(Graphics, TheHeadMovesPastTheColumnsAndTextFollowsThem) {
    // Three columns at 120 dpi, the last holding ESC: the text after it
    // starts 3/120 inch in.
    const Rendered r = render_bytes(FX, esc(s({'L', 3, 0, 0, 0, 0x1B})) + "X");
    ASSERT_EQ(r.pages().size(), 1u);
    ASSERT_EQ(r.pages()[0].text.size(), 1u);
    // Were the last column's 0x1B taken for a command, it would swallow the X and no text would be
    // left.
    EXPECT_EQ(r.pages()[0].text[0].cp437, "X");
    EXPECT_EQ(r.pages()[0].text[0].x, 3 * per_inch(120));
}

// Two columns of value 0 advance the head but print no dot, and neither they nor the line end may
// start a page. The sink and the report must agree on that.
TEST(Graphics, ALineOfOnlyBlankColumnsMarksNoPage) {
    const Rendered r = render_bytes(FX, esc(s({'L', 2, 0, 0, 0})) + "\r\n");
    EXPECT_TRUE(r.pages().empty());
    EXPECT_EQ(r.report.pages, 0);
}

TEST(Graphics, ModesAPrinterLacksAreSkippedWholeAndCounted) {
    // ESC * 33 on a 9-pin printer: 3 bytes a column, none printed.
    const Rendered r = render_bytes(FX, esc(s({'*', 33, 1, 0, 'A', 'B', 'C'})) + "X");
    ASSERT_EQ(r.pages().size(), 1u);
    EXPECT_TRUE(r.pages()[0].bands.empty());
    // The data are letters so that a wrong length shows: at one byte a column, B and C would come
    // out as text before the X.
    EXPECT_EQ(all_text(r.pages()), "X");
    // Counts the command once, not its bytes, under a key that includes the mode. A missing key
    // makes at() throw, which also fails the test.
    EXPECT_EQ(r.report.skipped.at("ESC * 33"), 1);
}

}  // namespace
}  // namespace vexalo::render
