// The same spacing bytes on the three kinds of column printers: the line
// each one reaches, and the pitch of its dots.
#include "render/units.h"

#include <gtest/gtest.h>

#include "tests/render/render_helpers.h"

namespace vexalo::render {
namespace {

// Line feeds at ESC A 8 and at ESC 3 24, a feed of ESC J 10 and ESC + 20,
// then one 8-dot column.
const std::string kMoves = esc("A\x08"_b) + "\n" + esc("3\x18"_b) + "\n" + esc("J\x0a"_b) +
                           esc("2"_b) + "\n" + esc("L\x01\x00\x80"_b);

struct UnitsCase {
    Language language;
    Unit line;  // where the column's top dot lies
    Unit dot_pitch;
};

TEST(Units, NinePinAndTwentyFourPinReadTheSameBytesInTheirOwnUnits) {
    const UnitsCase cases[] = {
        // 8/72 + 24/216 + 10/216 + 1/6
        {Language::epson_9pin, 8 * 150 + 24 * 50 + 10 * 50 + 1800, 150},
        // 8/60 + 24/180 + 10/180 + 1/6
        {Language::epson_24pin, 8 * 180 + 24 * 60 + 10 * 60 + 1800, 180},
        // ESC A only stores 8/72 for ESC 2: 1/6 + 24/216 + 10/216 + 8/72
        {Language::ibm_proprinter, 1800 + 24 * 50 + 10 * 50 + 8 * 150, 150},
        {Language::okidata_epson, 8 * 150 + 24 * 50 + 10 * 50 + 1800, 150},
    };
    for (const UnitsCase& c : cases) {
        const Rendered r = render_bytes(c.language, kMoves);
        ASSERT_EQ(r.pages().size(), 1u) << language_name(c.language);
        ASSERT_EQ(r.pages()[0].bands.size(), 1u);
        EXPECT_EQ(r.pages()[0].bands[0].y, c.line) << language_name(c.language);
        EXPECT_EQ(r.pages()[0].bands[0].dy, c.dot_pitch) << language_name(c.language);
    }
}

TEST(Units, FixedSpacingsAreTheSameOnEveryColumnPrinter) {
    for (Language l : {Language::epson_9pin, Language::epson_24pin, Language::ibm_proprinter}) {
        // ESC 0 = 1/8 inch, ESC 1 = 7/72 inch, ESC 2 = 1/6 inch (on the
        // Proprinter the 1/6 inch it holds until ESC A stores another)
        const Rendered r = render_bytes(
            l, esc("0"_b) + "\n" + esc("1"_b) + "\n" + esc("2"_b) + "\n" + esc("L\x01\x00\x80"_b));
        ASSERT_EQ(r.pages().size(), 1u);
        EXPECT_EQ(r.pages()[0].bands[0].y, per_inch(8) + 7 * per_inch(72) + kSixthInch)
            << language_name(l);
    }
}

TEST(Units, EscPlusIsIn360thsOnTwentyFourPinPrinters) {
    const Rendered r =
        render_bytes(Language::epson_24pin, esc("+\x14"_b) + "\n" + esc("L\x01\x00\x80"_b));
    ASSERT_EQ(r.pages().size(), 1u);
    EXPECT_EQ(r.pages()[0].bands[0].y, 20 * per_inch(360));
}

TEST(Units, AnFxPageOfEightCatalogueRowsFitsElevenInchesWhereTwentyFourPinUnitsOverflow) {
    // The header's six lines at 1/6 inch, then 8 rows of 10 lines at ESC A 8.
    std::string page = esc("2"_b) + "\r\n\r\n\r\n\r\n\r\n\r\n" + esc("A\x08"_b);
    for (int row = 0; row < 8; ++row) {
        for (int pass = 0; pass < 9; ++pass) page += esc("L\x01\x00\xff"_b) + "\r\n";
        page += "\r\n";
    }
    page += "\x0c";
    EXPECT_EQ(render_bytes(Language::epson_9pin, page).report.pages, 1);
    EXPECT_EQ(render_bytes(Language::epson_24pin, page).report.pages, 2);
}

}  // namespace
}  // namespace vexalo::render
