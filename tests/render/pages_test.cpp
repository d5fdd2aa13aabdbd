// The paper: form feeds, forms of other lengths, bands across a page's
// end, and which pages are delivered.
#include <gtest/gtest.h>

#include "render/units.h"
#include "tests/render/render_helpers.h"

namespace vexalo::render {
namespace {

const Language FX = Language::epson_9pin;

struct PageCountCase {
    const char* name;
    std::string bytes;
    int pages;
};

const PageCountCase kCounts[] = {
    {"one page without a form feed", "A", 1},
    {"a form feed after the last page adds no blank page", "A\x0c", 1},
    {"two form feeds and spacing after the last page", "A\x0c\x0c" + esc("2"_b) + "\x12", 1},
    {"three pages",
     "A\x0c"
     "B\x0c"
     "C\x0c",
     3},
    {"a blank sheet between two pages is kept",
     "A\x0c\x0c"
     "B",
     3},
    {"paper fed before the first mark gives no page",
     "\x0c\r\n\x0c"
     "A",
     1},
    {"line feeds past the form's end go on to the next page", "A" + std::string(66, '\n') + "B", 2},
    {"ESC C 2 after ESC 2: forms of 2 lines", esc("C\x02"_b) + "A\n\nB\n\nC", 3},
    {"ESC C on a page begun ends it", "A" + esc("C\x02"_b) + "B\n\nC", 3},
    {"ESC C 0 1: forms of one inch", esc("C\x00\x01"_b) + "A" + esc("3\xd8"_b) + "\nB", 2},
    {"nothing but commands", esc("@"_b) + esc("A\x08"_b) + "\r\n\x0c", 0},
};

TEST(Pages, CountAsThePaperMoves) {
    for (const PageCountCase& c : kCounts) {
        const Rendered r = render_bytes(FX, c.bytes);
        EXPECT_EQ(r.report.pages, c.pages) << c.name;
        EXPECT_EQ(static_cast<int>(r.pages().size()), c.pages) << c.name;
        EXPECT_TRUE(r.sink.faults.empty()) << c.name;
        EXPECT_FALSE(r.sink.open) << c.name;
    }
}

TEST(Pages, FormsAndBlankSheetsStayWithinBounds) {
    // ESC C 1 at a spacing of 0 would be a form of no length: it is 1/6
    // inch, so 1,000 line feeds of 1/6 inch pass 1,000 forms, not millions.
    std::string bytes =
        "A" + esc("3\x00"_b) + esc("C\x01"_b) + esc("2"_b) + std::string(1000, '\n') + "B";
    const Rendered r = render_bytes(FX, bytes);
    ASSERT_EQ(r.pages().size(), 102u);  // at most 100 blank sheets between two pages
    EXPECT_EQ(r.pages()[0].geometry.height, 11 * kInch);  // begun before ESC C
    EXPECT_EQ(r.pages()[1].geometry.height, kSixthInch);
    EXPECT_EQ(render_bytes(FX, "A" + std::string(5000, '\x0c') + "B").report.pages, 102);
}

TEST(Pages, TextCarriedPastTheFormsEndLandsOnAFormOfTheNewLength) {
    // "A" on a line 600 units above the end: its baseline is on the next
    // form, which ESC C 0 1 makes one inch long before anything is on it.
    const std::string bytes =
        esc("3\xd8"_b) + std::string(10, '\n') + esc("3\xcc"_b) + "\nA" + esc("C\x00\x01"_b) + "B";
    const Rendered r = render_bytes(FX, bytes);
    ASSERT_EQ(r.pages().size(), 1u);
    EXPECT_EQ(r.pages()[0].geometry.height, kInch);
    ASSERT_EQ(r.pages()[0].text.size(), 2u);
    EXPECT_EQ(r.pages()[0].text[0].cp437, "A");
    EXPECT_EQ(r.pages()[0].text[0].baseline, 7 * per_inch(72) - 600);
    EXPECT_TRUE(r.sink.faults.empty()) << r.sink.faults.front();
}

TEST(Pages, AFormFeedGoesToTheTopOfTheNextForm) {
    const Rendered r = render_bytes(FX,
                                    "\n\nA\x0c"
                                    "B");
    ASSERT_EQ(r.pages().size(), 2u);
    EXPECT_EQ(r.pages()[1].text[0].baseline, 7 * per_inch(72));
    EXPECT_EQ(r.pages()[0].geometry.height, 11 * kInch);
}

TEST(Pages, ABandCrossingThePageEndGoesOnOnTheNextPage) {
    // The head 5/72 inch above the end of an 11-inch form, then a column of
    // 8 dots: 5 on this page, 3 at the top of the next.
    const Unit line = 11 * kInch - 5 * per_inch(72);
    std::string bytes = esc("3\x1b"_b);  // 27/216 = 1/8 inch, 88 feeds make 11 inches
    bytes += std::string(87, '\n');
    bytes += esc("3\x0c"_b) + "\n";  // 12/216 more: 5/72 short of the end
    bytes += esc("L\x01\x00\xff"_b) + "A";
    const Rendered r = render_bytes(FX, bytes);
    ASSERT_EQ(r.pages().size(), 2u);
    ASSERT_EQ(r.pages()[0].bands.size(), 1u);
    ASSERT_EQ(r.pages()[1].bands.size(), 1u);
    const RecordedBand& top = r.pages()[0].bands[0];
    const RecordedBand& rest = r.pages()[1].bands[0];
    EXPECT_EQ(top.y, line);
    EXPECT_EQ(top.rows, 5);
    EXPECT_EQ(rest.y, 0);
    EXPECT_EQ(rest.rows, 3);
    EXPECT_EQ(rest.picture, std::vector<std::string>(3, "#"));
    // The text on the band's line has its baseline on the next page.
    EXPECT_TRUE(r.pages()[0].text.empty());
    ASSERT_EQ(r.pages()[1].text.size(), 1u);
    EXPECT_EQ(r.pages()[1].text[0].baseline, 7 * per_inch(72) - 5 * per_inch(72));
    EXPECT_TRUE(r.sink.faults.empty());
}

TEST(Pages, TheRowsOfABandAtTheStreamsEndAreDeliveredOnTheirPage) {
    const Rendered r = render_bytes(
        FX, esc("C\x00\x01"_b) + esc("3\xcf"_b) + "\n" + esc("L\x01\x00\xff"_b));  // 207/216 down
    ASSERT_EQ(r.pages().size(), 2u);
    EXPECT_EQ(r.pages()[1].bands[0].rows, 5);  // 3 rows fit above the end
}

TEST(Pages, PaperSizeAndMarginsPlaceThePage) {
    PaperSettings a4 = *paper_named("a4");
    a4.left_margin = kInch / 4;
    a4.top_margin = kInch / 2;
    const Rendered r = render_bytes(FX, "A" + esc("L\x01\x00\xff"_b), 0, a4);
    ASSERT_EQ(r.pages().size(), 1u);
    EXPECT_EQ(r.pages()[0].geometry.width, 89291);    // 210 mm
    EXPECT_EQ(r.pages()[0].geometry.height, 126283);  // 297 mm
    EXPECT_EQ(r.pages()[0].text[0].x, kInch / 4);
    EXPECT_EQ(r.pages()[0].bands[0].x, kInch / 4 + kPica);
    EXPECT_EQ(r.pages()[0].bands[0].y, kInch / 2);
}

TEST(Pages, MarksRightOfTheSheetAreCutOff) {
    PaperSettings narrow = *paper_named("2x2");
    const Rendered r = render_bytes(FX,
                                    std::string(30, 'A') + "\r" + esc("$\x6e\x00"_b) +
                                        esc("L\x1e\x00"_b) + std::string(30, '\xff'),
                                    0, narrow);
    ASSERT_EQ(r.pages().size(), 1u);
    EXPECT_EQ(r.pages()[0].text[0].cp437, std::string(20, 'A'));
    EXPECT_EQ(r.pages()[0].bands[0].columns, 20);  // from 110/60 to 2 inches at 120 dpi
    EXPECT_TRUE(r.sink.faults.empty());
}

TEST(Paper, NamesAndSizes) {
    EXPECT_EQ(paper_named("letter")->width, 91800);
    EXPECT_EQ(paper_named("Letter")->height, 118800);
    EXPECT_EQ(paper_named("8.5x11")->width, 91800);
    EXPECT_EQ(paper_named("8.5x12in")->height, 129600);
    EXPECT_EQ(paper_named("210x297mm")->width, 89291);
    for (const char* bad : {"", "x", "8.5", "8.5x", "ax4", "0.5x11", "8.5x11.5.5", "1000x11"})
        EXPECT_FALSE(paper_named(bad)) << bad;
    EXPECT_EQ(length_named("0.25"), kInch / 4);
    EXPECT_EQ(length_named("6.35mm"), 2700);
    EXPECT_FALSE(length_named("-1"));
}

}  // namespace
}  // namespace vexalo::render
