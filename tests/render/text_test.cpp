// Text on the column printers: each case a small stream and the runs it
// must print, with their place and pitch.
#include <gtest/gtest.h>

#include <ostream>

#include "render/units.h"
#include "tests/render/render_helpers.h"

namespace vexalo::render {
namespace {

using std::string;

// Renders small streams and compares the text runs that come out with expected ones, field by
// field and in order. Places are written as multiples of the pitch, so a case reads as columns on
// the paper. The table covers pitch, style, movement and overprinting, and becomes one
// parametrised test per row. Two separate tests then check the height of the capitals and the
// limit on characters a page keeps.
const Language FX = Language::epson_9pin, LQ = Language::epson_24pin,
               IBM = Language::ibm_proprinter;

// The advance is the width of one character with double width already counted in, so the next run
// on a line starts at x plus the number of characters times the advance. The two flags default to
// false; a row that sets only underline must still spell out bold.
struct Run {
    string text;
    Unit x, advance;
    bool bold = false;
    bool underline = false;
};

struct TextCase {
    const char* name;
    Language language;
    string bytes;
    std::vector<Run> runs;
};

// Test names and failures show the case by its name, not its bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

const TextCase kText[] = {
    {"pica by default", FX, "AB", {{"AB", 0, kPica}}},
    {"ESC M elite, ESC P back to pica",
     FX,
     esc("M"_b) + "A" + esc("P"_b) + "B",
     {{"A", 0, kElite}, {"B", kElite, kPica}}},
    {"SI condensed (17.14 cpi), DC2 ends it",
     FX,
     "\x0f"
     "AB\x12"
     "C",
     {{"AB", 0, kCondensedPica}, {"C", 2 * kCondensedPica, kPica}}},
    {"elite wins over condensed on a 9-pin printer",
     FX,
     esc("M"_b) + "\x0f"
                  "A",
     {{"A", 0, kElite}}},
    {"elite condensed is 20 cpi on a 24-pin printer",
     LQ,
     esc("M"_b) + "\x0f"
                  "A",
     {{"A", 0, kCondensedElite}}},
    {"ESC g 15 cpi", LQ, esc("g"_b) + "A", {{"A", 0, kFifteen}}},
    {"ESC W 1 doubles the width until ESC W 0",
     FX,
     esc("W\x01"_b) + "A\r\n" + "B" + esc("W0"_b) + "C",
     {{"A", 0, 2 * kPica}, {"B", 0, 2 * kPica}, {"C", 2 * kPica, kPica}}},
    {"SO doubles one line only",
     FX,
     "\x0e"
     "A\r\nB",
     {{"A", 0, 2 * kPica}, {"B", 0, kPica}}},
    {"DC4 ends SO",
     FX,
     "\x0e"
     "A\x14"
     "B",
     {{"A", 0, 2 * kPica}, {"B", 2 * kPica, kPica}}},
    {"ESC E and ESC G are bold",
     FX,
     esc("E"_b) + "A" + esc("F"_b) + "B" + esc("G"_b) + "C",
     {{"A", 0, kPica, true}, {"B", kPica, kPica}, {"C", 2 * kPica, kPica, true}}},
    {"ESC ! 1 elite, ESC ! 36 condensed and double width",
     FX,
     esc("!\x01"_b) + "A" + esc("!\x24"_b) + "B",
     {{"A", 0, kElite}, {"B", kElite, 2 * kCondensedPica}}},
    {"ESC - 1 underlines, blanks too, until ESC - 0",
     FX,
     esc("-1"_b) + "A " + esc("-\x00"_b) + "B",
     {{"A ", 0, kPica, false, true}, {"B", 2 * kPica, kPica}}},
    {"BS steps back one character", FX, "AB\bC", {{"AB", 0, kPica}, {"C", kPica, kPica}}},
    {"HT to the next 8th column", FX, "A\tB", {{"A", 0, kPica}, {"B", 8 * kPica, kPica}}},
    {"ESC D sets tab stops in columns",
     FX,
     esc("D\x03\x06"_b) + "\x00\t\tA"_b,
     {{"A", 6 * kPica, kPica}}},
    {"ESC $ absolute in 1/60 inch",
     FX,
     "A" + esc("$\x78\x00"_b) + "B",
     {{"A", 0, kPica}, {"B", 2 * kInch, kPica}}},
    {"ESC \\ relative in 1/120 inch, backwards too",
     FX,
     "AB" + esc("\\\xf4\xff"_b) + "C",  // -12/120 inch
     {{"AB", 0, kPica}, {"C", kPica, kPica}}},
    {"ESC \\ relative in 1/180 inch on 24-pin",
     LQ,
     esc("\\\x12\x00"_b) + "C",
     {{"C", 18 * per_inch(180), kPica}}},
    {"ESC l left margin, CR returns to it",
     FX,
     esc("l\x05"_b) + "A\rB",
     {{"A", 5 * kPica, kPica}, {"B", 5 * kPica, kPica}}},
    {"blanks at either end of a run print nothing", FX, "  A B  ", {{"A B", 2 * kPica, kPica}}},
    {"bytes above 127 are characters", FX, "\x82\xe1", {{"\x82\xe1", 0, kPica}}},
    {"Proprinter ESC : elite, DC2 back to pica",
     IBM,
     esc(":"_b) + "A\x12"
                  "B",
     {{"A", 0, kElite}, {"B", kElite, kPica}}},
    {"Proprinter ESC \\ prints characters from the chart",
     IBM,
     esc("\\\x02\x00"_b) + "\x0c\x1b"
                           "A",
     {{"\x0c\x1b"
       "A",
       0, kPica}}},
    {"Proprinter ESC ^ prints one character", IBM, esc("^\x0d"_b), {{"\x0d", 0, kPica}}},
    {"a line printed over itself is drawn once", FX, "ABC\rABC\rAB", {{"ABC", 0, kPica}}},
    {"over a line only the characters not there yet are drawn",
     FX,
     "ABC\rAXCD",
     {{"ABC", 0, kPica}, {"X", kPica, kPica}, {"D", 3 * kPica, kPica}}},
    {"the same characters at another pitch are drawn",
     FX,
     "AB\r\x0f"
     "AB",
     {{"AB", 0, kPica}, {"AB", 0, kCondensedPica}}},
};

// The parametrised cases are registered as Commands/Text, so the plain tests named Text further
// down form a suite of their own and do not use this class.
class Text : public ::testing::TestWithParam<TextCase> {};

TEST_P(Text, PrintsItsRunsInPlace) {
    const TextCase& c = GetParam();
    for (size_t chunk : {size_t{0}, size_t{1}}) {
        const Rendered r = render_bytes(c.language, c.bytes, chunk);
        ASSERT_EQ(r.pages().size(), 1u) << c.name;
        const auto& runs = r.pages()[0].text;
        // The count must match before the loop, which indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name << ": " << all_text(r.pages());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].cp437, c.runs[i].text) << c.name;
            EXPECT_EQ(runs[i].x, c.runs[i].x) << c.name << " run " << i;
            EXPECT_EQ(runs[i].advance, c.runs[i].advance) << c.name << " run " << i;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.name << " run " << i;
            EXPECT_EQ(runs[i].underline, c.runs[i].underline) << c.name << " run " << i;
        }
        // The right text is not enough: a command passed over as unknown could leave the same
        // runs, so nothing may have been skipped and the sink may have noted no fault.
        EXPECT_TRUE(r.report.skipped.empty()) << c.name;
        EXPECT_TRUE(r.sink.faults.empty()) << c.name;
    }
}

// Each row is a test of its own, so a failed assertion ends that row only.
INSTANTIATE_TEST_SUITE_P(Commands, Text, ::testing::ValuesIn(kText));

// The capitals hang from the head's line: seven pins of 1/72 inch on a
// 9-pin printer, 18 of 1/180 on a 24-pin one, twice as many double height.
TEST(Text, TheCapitalsReachFromTheHeadsLineToTheBaseline) {
    const struct {
        Language language;
        std::string bytes;
        Unit caps;
    } cases[] = {
        {FX, "\r\nA", 7 * per_inch(72)},
        {IBM, "\r\nA", 7 * per_inch(72)},
        {LQ, "\r\nA", 18 * per_inch(180)},
        {FX, "\r\n" + esc("w\x01"_b) + "A", 14 * per_inch(72)},
    };
    for (const auto& c : cases) {
        const Rendered r = render_bytes(c.language, c.bytes);
        ASSERT_EQ(r.pages().size(), 1u);
        ASSERT_EQ(r.pages()[0].text.size(), 1u);
        const TextRun& run = r.pages()[0].text[0];
        EXPECT_EQ(run.cap_height, c.caps) << language_name(c.language);
        // Capitals grow downwards from the line, which stays at 1/6 inch. With 10800 units an inch
        // the 9-pin baseline is 1800 + 7 x 150 = 2850, and at double height 1800 + 14 x 150 =
        // 3900.
        EXPECT_EQ(run.baseline, kSixthInch + c.caps) << language_name(c.language);
    }
}

// A page keeps a bounded number of characters whatever the stream prints
// on it; the rest are counted as left out.
TEST(Text, APageHoldsAtMostItsLimitOfCharacters) {
    std::string line;
    // The characters run from ! to z without a blank, because blanks at the ends of a run are not
    // drawn and would upset the count. 130 condensed characters take about 7.6 inches.
    for (int c = 0; c < 130; ++c) line += static_cast<char>('!' + c % 90);
    std::string bytes = "\x0f" + esc("3\x01"_b);  // condensed, lines 1/216 inch apart
    // 800 lines of 1/216 inch are about 3.7 inches, so all of them stay on one page, and no line
    // lies on another where its characters could be taken for an overprint. In all 800 x 130 =
    // 104000 characters are sent.
    const int lines = 800;
    for (int i = 0; i < lines; ++i) bytes += line + "\r\n";
    const Rendered r = render_bytes(FX, bytes);
    ASSERT_EQ(r.pages().size(), 1u);
    size_t drawn = 0;
    for (const TextRun& run : r.pages()[0].text) drawn += run.cp437.size();
    EXPECT_EQ(drawn, PageModel::kMostCharacters);
    // Drawn and dropped together make up the 104000 sent, so none may vanish uncounted.
    EXPECT_EQ(r.report.dropped_characters,
              static_cast<long>(lines * line.size() - PageModel::kMostCharacters));
}

}  // namespace
}  // namespace vexalo::render
