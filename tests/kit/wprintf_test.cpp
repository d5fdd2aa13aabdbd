/*
 * Writes text into one open window and reads the screen cells back to check characters,
 * attributes, the cursor and error codes. The fixture opens the window afresh for each test, and
 * its helpers add the window's origin, so expectations use interior coordinates counted from 0.
 * The table tests call wcclear before a case, which also brings the cursor home; otherwise a case
 * would start where the last one ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"

namespace {

// A window whose interior is 5 rows by 20 columns at screen row 6, column 11.
constexpr int TOP = 6, LEFT = 11, COLS = 20;

class WindowText : public ::testing::Test {
  protected:
    // The corners include the border: rows 5 to 11 and columns 10 to 31 leave rows 6 to 10 and
    // columns 11 to 30 inside. TOP, LEFT and COLS must change along with them.
    void SetUp() override { ASSERT_NE(wopen(5, 10, 11, 31, BOX_SINGLE, 0x1F, 0x1E), 0); }
    static std::string row(int r) { return screen_text(TOP + r, LEFT, COLS); }
    static Cell cell(int r, int c) { return screen_cell(TOP + r, LEFT + c); }
    static std::pair<int, int> cursor() {
        int r, c;
        wreadcur(&r, &c);
        return {r, c};
    }
    HeadlessKit kit;
};

// The text may have at most COLS characters: the subtraction is unsigned, so 21 would ask for a
// huge string.
std::string padded(const std::string& text) {
    return text + std::string(COLS - text.size(), ' ');
}

TEST_F(WindowText, ControlCharactersWrappingAndScrolling) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> rows;  // the interior rows from the top
        std::pair<int, int> cursor;
    };
    const std::string full_row(COLS, '#');
    // Filling the last column leaves the wrap pending until something follows: a full bottom row
    // stays put with the cursor reported at column 19, and a line feed after it scrolls once, not
    // twice. In the tab case the stop after column 19 is 24, past the edge, so z lands at row 1,
    // column 0.
    const Case cases[] = {
        {"backspace moves back without erasing", "ab\bc", {"ac"}, {0, 2}},
        {"backspace stops at column 0", "\b\bx", {"x"}, {0, 1}},
        {"tab to the next multiple of 8", "a\tb\tc", {"a       b       c"}, {0, 17}},
        {"carriage return", "abc\rX", {"Xbc"}, {0, 1}},
        {"line feed starts the next row at column 0", "ab\ncd", {"ab", "cd"}, {1, 2}},
        {"bell writes nothing", "a\ab", {"ab"}, {0, 2}},
        {"other control bytes are glyphs", "\x01\x0C\x1A", {"\x01\x0C\x1A"}, {0, 3}},
        {"wraps at the right edge", full_row + "xyz", {full_row, "xyz"}, {1, 3}},
        {"a tab past the edge wraps with the next character",
         std::string(19, '-') + "\tz",
         {std::string(19, '-'), "z"},
         {1, 1}},
        {"scrolls at the bottom", "1\n2\n3\n4\n5\n6", {"2", "3", "4", "5", "6"}, {4, 1}},
        {"a line feed on the last row scrolls at once",
         "1\n2\n3\n4\n5\n",
         {"2", "3", "4", "5", ""},
         {4, 0}},
        {"a line feed after filling the last row scrolls once",
         "1\n2\n3\n4\n" + full_row + "\n",
         {"2", "3", "4", full_row, ""},
         {4, 0}},
        {"filling the last cell does not scroll",
         "1\n2\n3\n4\n" + full_row,
         {"1", "2", "3", "4", full_row},
         {4, 19}},
        {"each further line at the bottom scrolls one row",
         "1\n2\n3\n4\n5\n\nx",
         {"3", "4", "5", "", "x"},
         {4, 1}},
    };
    for (const Case& t : cases) {
        wcclear(0x1E);
        EXPECT_EQ(wputs(t.text.c_str()), 0) << t.what;
        for (size_t r = 0; r < t.rows.size(); ++r)
            EXPECT_EQ(row(static_cast<int>(r)), padded(t.rows[r])) << t.what << ", row " << r;
        EXPECT_EQ(cursor(), t.cursor) << t.what;
    }
}

TEST_F(WindowText, EscapeSequencesSetAttributeAndPosition) {
    struct Case {
        const char* what;
        std::string text;
        int attr;
    };
    // From 0x9C, F replaces the low three bits: 0x98 with 2 gives 0x9A, and 0x0F counts as 7. B
    // replaces bits 4 to 6: 0x8C with 0x30 gives 0xBC, and the bare number 5 is moved up to 0x50,
    // giving 0xDC. The literals are split because a hex escape would swallow a following A, B or
    // F.
    const Case cases[] = {
        {"A sets the attribute",
         "\x1b"
         "A\x4Ex",
         0x4E},
        {"F keeps background, intensity and blink",
         "\x1b"
         "F\x02x",
         0x9A},
        {"F takes only the colour bits",
         "\x1b"
         "F\x0Fx",
         0x9F},
        {"B takes a background attribute",
         "\x1b"
         "B\x30x",
         0xBC},
        {"B takes a colour number",
         "\x1b"
         "B\x05x",
         0xDC},
    };
    for (const Case& t : cases) {
        wcclear(0x1E);
        wtextattr(0x9C);
        EXPECT_EQ(wputs(t.text.c_str()), 0) << t.what;
        EXPECT_EQ(cell(0, 0), (Cell{'x', static_cast<uint8_t>(t.attr)})) << t.what;
        EXPECT_EQ(cursor(), std::make_pair(0, 1)) << t.what;
    }
    // The value byte comes through %c, zero included.
    wcclear(0x1E);
    // A C string given to wputs ends at its first zero byte, so row, column and attribute 0 are
    // sent as arguments here.
    EXPECT_EQ(wprintf("\033R%c\033C%cab\033R%c\033C%c\033A%cc", 3, 17, 0, 0, 0x70), 0);
    EXPECT_EQ(row(3), padded(std::string(17, ' ') + "ab"));
    EXPECT_EQ(cell(0, 0), (Cell{'c', 0x70}));
    EXPECT_EQ(wprintf("\033A%cz", 0), 0);
    EXPECT_EQ(cell(0, 1), (Cell{'z', 0x00}));
}

TEST_F(WindowText, BadEscapesAreReportedAndTheRestIsWritten) {
    struct Case {
        std::string text;
        int error;
        std::string row0;
    };
    // A bad escape still uses up its value byte, so only the b after it is printed. Rows end at 4
    // and columns at 19, making 5 and 0x14 the first values out of range.
    const Case cases[] = {
        {"a\x1bQ\x01"
         "b",
         W_INVFORMT, "ab"},
        {"a\x1bR\x05"
         "b",
         W_INVCOORD, "ab"},
        {"a\x1b"
         "C\x14"
         "b",
         W_INVCOORD, "ab"},
        {"a\x1bR", W_INVFORMT, "a"},
    };
    for (const Case& t : cases) {
        wcclear(0x1E);
        EXPECT_EQ(wputs(t.text.c_str()), t.error) << t.row0;
        EXPECT_EQ(werrno(), t.error);
        EXPECT_EQ(row(0), padded(t.row0));
    }
}

TEST_F(WindowText, BellBeepsTheBackend) {
    wprintf("\a%s\a", "x");
    EXPECT_EQ(kit.backend().beeps(), 2);
}

TEST_F(WindowText, CentredAndPlacedTextsAreWrittenRawWithoutMovingTheCursor) {
    wgotoxy(4, 3);
    // (20 - 5) / 2 puts the five letters at column 7.
    EXPECT_EQ(wcenters(1, 0x1A, "Press"), 0);
    EXPECT_EQ(row(1), padded("       Press"));
    EXPECT_EQ(cell(1, 7).attr, 0x1A);
    EXPECT_EQ(wprints(2, 2, 0x1B,
                      "a\nb\x1b"
                      "Ac"),
              0);
    EXPECT_EQ(row(2), padded("  a\nb\x1b"
                             "Ac"));
    // Five cells are left from column 15, so the text is cut there and the error still returned.
    EXPECT_EQ(wprints(3, 15, 0x1B, "toolong"), W_STRLONG);
    EXPECT_EQ(row(3), padded(std::string(15, ' ') + "toolo"));
    EXPECT_EQ(cell(3, 19).ch, 'o');
    EXPECT_EQ(screen_cell(TOP + 3, LEFT + COLS).ch, 0xB3) << "the border is left alone";
    EXPECT_EQ(wcenters(5, 0x1A, "x"), W_INVCOORD);
    EXPECT_EQ(wprints(0, 20, 0x1A, "x"), W_INVCOORD);
    EXPECT_EQ(cursor(), std::make_pair(4, 3));
}

TEST_F(WindowText, ClearingTheInteriorAndTheRestOfARow) {
    wputs("abcdef\nghij");
    wgotoxy(0, 2);
    // The erased cells take this attribute, while the two letters left of the cursor keep theirs.
    wtextattr(0x2F);
    EXPECT_EQ(wclreol(), 0);
    EXPECT_EQ(row(0), padded("ab"));
    EXPECT_EQ(cell(0, 19), (Cell{' ', 0x2F}));
    EXPECT_EQ(cell(0, 1).attr, 0x1E);
    EXPECT_EQ(wcclear(0x4F), 0);
    EXPECT_EQ(row(1), padded(""));
    EXPECT_EQ(cell(4, 19), (Cell{' ', 0x4F}));
    EXPECT_EQ(cursor(), std::make_pair(0, 0));
    EXPECT_EQ(screen_cell(TOP - 1, LEFT).ch, 0xC4);
}

}  // namespace
