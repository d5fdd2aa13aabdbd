/*
 * Checks the window calls by what they leave in the screen cells. Each test builds a HeadlessKit,
 * so that it starts from its own screen, then opens windows and compares single cells, screen text
 * or whole snapshots with what is expected. Calls such as wshadow, wprintf, wtitle and wclose take
 * no handle and act on the active window, which makes the order of calls part of what is tested.
 * Most failures are read back twice, once from the return value and once from werrno.
 */
#include "kit/window.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/headless.h"
#include "kit/help_category.h"
#include "kit/screen.h"
#include "kit/werror.h"

namespace {

using Snapshot = std::vector<Cell>;

// Copies the screen row by row, so cell (r, c) sits at index r * SCREEN_COLS + c and two snapshots
// are equal when the whole screens are.
Snapshot snapshot() {
    Snapshot cells;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) cells.push_back(screen_cell(r, c));
    return cells;
}

// A background where every cell differs from its neighbours, so a cell given
// back in the wrong place shows.
void patterned_screen() {
    // One step right moves the letter by 1 and one step down by 7, modulo 26. Cell (5, 11) gets
    // 'A' + 46 % 26 = 'U' with attribute 17. The + 1 keeps the attribute from being 0.
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c)
            screen_put(r, c,
                       Cell{static_cast<uint8_t>('A' + (r * 7 + c) % 26),
                            static_cast<uint8_t>((r + c) % 0x7F + 1)});
}

struct Rect {
    int srow, scol, erow, ecol, btype;
    bool shadow;
};

// Uses one attribute for border and interior. The shadow comes right after wopen because wshadow
// works on the window just made active. The checks are EXPECT and not ASSERT, since ASSERT needs a
// function that returns void.
WINDOW_HANDLE open(const Rect& r, int attr = 0x1E) {
    WINDOW_HANDLE h = wopen(r.srow, r.scol, r.erow, r.ecol, r.btype, attr, attr);
    EXPECT_NE(h, 0) << werrmsg();
    if (r.shadow) {
        EXPECT_EQ(wshadow(7), 0);
    }
    // Gives the window contents of its own, which later windows cover and must give back.
    wprintf("window %02X", attr);
    return h;
}

TEST(Windows, NestedWindowsGiveBackWhatTheyCoveredShadowsIncluded) {
    HeadlessKit kit;
    patterned_screen();
    // Overlapping each other's shadows, one with its shadow off the screen's
    // bottom-right edge, a borderless one and a solid box.
    const std::vector<Rect> windows = {
        {2, 3, 12, 40, BOX_DOUBLE, true},  {8, 30, 18, 70, BOX_SINGLE, true},
        {13, 39, 17, 50, BOX_NONE, true},  {20, 60, 24, 79, BOX_BLOCK, true},
        {0, 0, 24, 79, BOX_SNGDBL, false}, {11, 10, 13, 41, BOX_DBLSNG, true},
    };
    // before[i] is the screen just before windows[i] opened, so it is what closing that window
    // must bring back.
    std::vector<Snapshot> before;
    for (const Rect& r : windows) {
        before.push_back(snapshot());
        // The snapshot is already pushed, so size() runs from 1 to 6 and the attributes from 0x11
        // to 0x16, different for each window.
        open(r, 0x10 + static_cast<int>(before.size()));
    }
    // Counts 5 down to 0 in reverse order of opening. The test comes before the decrement because
    // a size_t is never below 0.
    for (size_t i = windows.size(); i-- > 0;) {
        ASSERT_EQ(wclose(), 0);
        EXPECT_EQ(snapshot(), before[i]) << "after closing window " << i;
    }
    EXPECT_EQ(wcount(), 0);
    EXPECT_EQ(wclose(), W_NOACTIVE);
    EXPECT_EQ(werrno(), W_NOACTIVE);
}

TEST(Windows, ActivatingAWindowBringsItOnTopAndClosingItLeavesTheOthers) {
    const Rect a{3, 5, 12, 40, BOX_SINGLE, true};
    const Rect b{6, 20, 15, 60, BOX_DOUBLE, true};
    const Rect c{9, 35, 20, 75, BOX_SINGLE, true};
    // The reference picture comes from a run in which a is never opened. The inner block ends that
    // kit before the second one is built.
    Snapshot base, only_b_and_c;
    {
        HeadlessKit kit;
        patterned_screen();
        base = snapshot();
        open(b, 0x2F);
        open(c, 0x3F);
        only_b_and_c = snapshot();
    }
    HeadlessKit kit;
    patterned_screen();
    const WINDOW_HANDLE ha = open(a, 0x1E);
    open(b, 0x2F);
    open(c, 0x3F);
    // The stack goes from a, b, c to b, c, a, so the next wclose closes a although it was opened
    // first.
    ASSERT_EQ(wactiv(ha), 0);
    EXPECT_EQ(whandle(), ha);
    // Cell (12, 40) is the bottom-right corner of a and lies inside the rectangles of both b and
    // c, so it shows 0xD9 only if a was redrawn over them.
    EXPECT_EQ(screen_cell(12, 40).ch, 0xD9) << "window a is drawn whole on top";
    ASSERT_EQ(wclose(), 0);
    const Snapshot now = snapshot();
    EXPECT_EQ(now, only_b_and_c);
    wclose();
    wclose();
    EXPECT_EQ(snapshot(), base);
    // A handle is no longer found once its window is closed.
    EXPECT_EQ(wactiv(ha), W_NOTFOUND);
}

TEST(Windows, BoxTypesDrawTheirCharactersAndTheFillCharacterFillsTheInterior) {
    // One character serves both vertical sides. Top and bottom are separate because the solid box
    // uses 0xDC above and 0xDF below.
    struct Case {
        int btype;
        uint8_t tl, top, tr, left, bl, bottom, br;
    };
    const Case cases[] = {
        {BOX_SINGLE, 0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xC4, 0xD9},
        {BOX_DOUBLE, 0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xCD, 0xBC},
        {BOX_SNGDBL, 0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xC4, 0xBD},
        {BOX_DBLSNG, 0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xCD, 0xBE},
        {BOX_BLOCK, 0xDC, 0xDC, 0xDC, 0xDB, 0xDF, 0xDF, 0xDF},
    };
    for (const Case& t : cases) {
        HeadlessKit kit;
        // Must come before wopen, as the interior is checked without anything being written to it.
        setfillch(176);
        ASSERT_NE(wopen(2, 2, 6, 9, t.btype, 0x1F, 0x4E), 0);
        EXPECT_EQ(screen_cell(2, 2), (Cell{t.tl, 0x1F})) << "box " << t.btype;
        EXPECT_EQ(screen_cell(2, 5), (Cell{t.top, 0x1F})) << "box " << t.btype;
        EXPECT_EQ(screen_cell(2, 9), (Cell{t.tr, 0x1F})) << "box " << t.btype;
        EXPECT_EQ(screen_cell(4, 2), (Cell{t.left, 0x1F})) << "box " << t.btype;
        EXPECT_EQ(screen_cell(4, 9).ch, t.left) << "box " << t.btype;
        EXPECT_EQ(screen_cell(6, 2), (Cell{t.bl, 0x1F})) << "box " << t.btype;
        EXPECT_EQ(screen_cell(6, 5), (Cell{t.bottom, 0x1F})) << "box " << t.btype;
        EXPECT_EQ(screen_cell(6, 9), (Cell{t.br, 0x1F})) << "box " << t.btype;
        EXPECT_EQ(screen_cell(3, 3), (Cell{176, 0x4E})) << "box " << t.btype;
        EXPECT_EQ(screen_cell(5, 8), (Cell{176, 0x4E})) << "box " << t.btype;
        // The border takes one cell on each side: 6 - 2 - 1 = 3 rows and 9 - 2 - 1 = 6 columns.
        EXPECT_EQ(wrows(), 3);
        EXPECT_EQ(wcols(), 6);
    }
    HeadlessKit kit;
    // Without a border a single row is enough and all 80 columns are interior. The cells hold
    // blanks again, so the fill character 176 did not carry over from the kits in the loop.
    ASSERT_NE(wopen(24, 0, 24, 79, BOX_NONE, 0, 0x30), 0);
    EXPECT_EQ(screen_cell(24, 0), (Cell{' ', 0x30}));
    EXPECT_EQ(screen_cell(24, 79), (Cell{' ', 0x30}));
    EXPECT_EQ(wcols(), 80);
    EXPECT_EQ(wtitle("x", TCENTER, 7), W_NOBORDER);
}

TEST(Windows, RefusesBadRectanglesAndBoxTypes) {
    HeadlessKit kit;
    struct Case {
        int srow, scol, erow, ecol, btype, error;
    };
    // Row 25 and column 80 are the first ones off the screen. The last case is a bordered window
    // of one row, which has no space for two border lines.
    const Case cases[] = {
        {0, 0, 5, 5, 6, W_INVBTYPE},           {0, 0, 5, 5, -1, W_INVBTYPE},
        {-1, 0, 5, 5, BOX_SINGLE, W_INVCOORD}, {0, 0, 25, 5, BOX_SINGLE, W_INVCOORD},
        {0, 0, 5, 80, BOX_SINGLE, W_INVCOORD}, {5, 0, 4, 5, BOX_NONE, W_INVCOORD},
        {3, 3, 3, 9, BOX_SINGLE, W_INVCOORD},
    };
    for (const Case& t : cases) {
        EXPECT_EQ(wopen(t.srow, t.scol, t.erow, t.ecol, t.btype, 7, 7), 0);
        EXPECT_EQ(werrno(), t.error) << t.srow << "," << t.scol << "-" << t.erow << "," << t.ecol;
    }
    EXPECT_EQ(wcount(), 0);
    EXPECT_EQ(wprintf("x"), W_NOACTIVE);
    EXPECT_EQ(wgotoxy(0, 0), W_NOACTIVE);
    ASSERT_NE(wopen(0, 0, 4, 9, BOX_SINGLE, 7, 7), 0);
    // A successful wopen clears the error left by the calls before it.
    EXPECT_EQ(werrno(), 0);
    // The interior is 3 rows by 8 columns, so (2, 7) is the last position that is accepted.
    EXPECT_EQ(wgotoxy(3, 0), W_INVCOORD);
    EXPECT_EQ(wgotoxy(2, 8), W_INVCOORD);
    EXPECT_EQ(wgotoxy(2, 7), 0);
}

TEST(Windows, TitlesAndBorderMessages) {
    // draw is a plain function pointer, which lambdas without captures convert to. It delays the
    // call until the loop has opened the window. Columns count from the window's left edge: the
    // centred title starts at 8 + (64 - 8) / 2 = 36, and the message at 58 starts at 66, leaving 5
    // cells before the corner at 71.
    struct Case {
        const char* what;
        int (*draw)();
        int row, col;
        const char* text;
        int result;
    };
    // Window on rows 3 to 21, columns 8 to 71 (64 wide).
    const Case cases[] = {
        {"centred", [] { return wtitle("[ Help ]", TCENTER, 0x1F); }, 3, 36, "[ Help ]", 0},
        {"left", [] { return wtitle("[ L ]", TLEFT, 0x1F); }, 3, 9, "[ L ]", 0},
        {"right", [] { return wtitle("[ R ]", TRIGHT, 0x1F); }, 3, 66, "[ R ]", 0},
        {"at a column", [] { return wtitle_at("abc", 10, 0x1F); }, 3, 18, "abc", 0},
        {"bottom", [] { return wmessage("[Esc]=Exit Help", BBOTTOM, 3, 0x1F); }, 21, 11,
         "[Esc]=Exit Help", 0},
        {"top message", [] { return wmessage("top", BTOP, 5, 0x1F); }, 3, 13, "top", 0},
        {"clipped at the corner", [] { return wmessage("PgUp/PgDn", BBOTTOM, 58, 0x1F); }, 21, 66,
         "PgUp/", W_STRLONG},
    };
    for (const Case& t : cases) {
        HeadlessKit kit;
        ASSERT_NE(wopen(3, 8, 21, 71, BOX_SINGLE, 0x17, 0x17), 0);
        EXPECT_EQ(t.draw(), t.result) << t.what;
        const std::string text = t.text;
        EXPECT_EQ(screen_text(t.row, t.col, static_cast<int>(text.size())), text) << t.what;
        EXPECT_EQ(screen_cell(t.row, t.col).attr, 0x1F) << t.what;
        // The cell before the text keeps the border's attribute, so the text neither starts early
        // nor recolours the line.
        EXPECT_EQ(screen_cell(t.row, t.col - 1).attr, 0x17) << t.what;
        EXPECT_EQ(screen_cell(t.row, 71).ch, t.row == 3 ? 0xBF : 0xD9) << t.what << ": corner kept";
    }
}

TEST(Windows, BorderMessagesShareALineAndATooLongTitleKeepsTheCorners) {
    HeadlessKit kit;
    ASSERT_NE(wopen(0, 0, 4, 11, BOX_DOUBLE, 7, 7), 0);
    wmessage("ab", BBOTTOM, 2, 7);
    wmessage("cd", BBOTTOM, 6, 7);
    // The literals are split because a hex escape takes in all hex digits that follow: "\xCDab"
    // would be read as one character.
    EXPECT_EQ(screen_text(4, 0, 12),
              "\xC8\xCD"
              "ab\xCD\xCD"
              "cd\xCD\xCD\xCD\xBC");
    // Twelve columns less two corners leave 10 characters, "[ A much t".
    EXPECT_EQ(wtitle("[ A much too long title ]", TCENTER, 7), W_STRLONG);
    EXPECT_EQ(screen_text(0, 0, 12), "\xC9[ A much t\xBB");
}

TEST(Windows, TheShadowKeepsTheCharactersAndTakesAttributeSeven) {
    HeadlessKit kit;
    patterned_screen();
    // Read before the window opens, as the shadow changes the attributes. The pattern gives the
    // three shadowed cells checked below attributes 18, 10 and 19, so a 7 there can come only from
    // the shadow.
    const Cell right = screen_cell(5, 11), below = screen_cell(6, 3), corner = screen_cell(1, 11);
    const Cell left_below = screen_cell(6, 2);
    ASSERT_NE(wopen(1, 2, 5, 10, BOX_SINGLE, 0x1F, 0x1F), 0);
    wshadow(7);
    EXPECT_EQ(screen_cell(5, 11), (Cell{right.ch, 7}));
    EXPECT_EQ(screen_cell(6, 3), (Cell{below.ch, 7}));
    EXPECT_EQ(screen_cell(6, 11).attr, 7);
    EXPECT_EQ(screen_cell(1, 11), corner) << "the top row casts no shadow to its right";
    EXPECT_EQ(screen_cell(6, 2), left_below) << "the left column casts none below";
}

TEST(Windows, TheWindowBelowGivesItsHelpCategoryWhenItBecomesActive) {
    HeadlessKit kit;
    const WINDOW_HANDLE a = wopen(0, 0, 5, 20, BOX_SINGLE, 7, 7);
    wsethelpcat(a, 8);
    const WINDOW_HANDLE b = wopen(2, 2, 8, 30, BOX_SINGLE, 7, 7);
    const WINDOW_HANDLE c = wopen(4, 4, 9, 40, BOX_SINGLE, 7, 7);
    wsethelpcat(b, 0);
    wsethelpcat(c, 9);
    // Set after the windows are open, so the 8 expected below must come from activating a.
    set_current_help_category(5);
    EXPECT_EQ(wgethelpcat(a), 8);
    ASSERT_EQ(wactiv(a), 0);
    EXPECT_EQ(current_help_category(), 8);
    ASSERT_EQ(wactiv(b), 0);
    EXPECT_EQ(current_help_category(), 8) << "category 0 leaves the current one";
    ASSERT_EQ(wactiv(c), 0);  // the stack is a, b, c again
    EXPECT_EQ(current_help_category(), 9);
    // Closes c and makes b active. Its category 0 changes nothing, so the 9 from c stays until a
    // comes up.
    wclose();
    EXPECT_EQ(whandle(), b);
    EXPECT_EQ(current_help_category(), 9) << "b has category 0";
    wclose();
    EXPECT_EQ(whandle(), a);
    EXPECT_EQ(current_help_category(), 8);
    // A closed handle also gives 0, the value b really had, so werrno is needed to tell the two
    // apart.
    EXPECT_EQ(wgethelpcat(b), 0);
    EXPECT_EQ(werrno(), W_NOTFOUND);
}

TEST(Windows, CursorFollowsTheActiveWindowAndComesBackOnClose) {
    HeadlessKit kit;
    gotoxy_(20, 70);
    ASSERT_NE(wopen(2, 10, 8, 30, BOX_SINGLE, 7, 7), 0);
    int row, col;
    readcur(&row, &col);
    // Packs row and column into one number, which works while columns stay below 100. The cursor
    // starts at the first interior cell, (3, 11).
    EXPECT_EQ(row * 100 + col, 3 * 100 + 11);
    wgotoxy(2, 5);
    readcur(&row, &col);
    // Window position (2, 5) is added to that origin: row 3 + 2 and column 11 + 5.
    EXPECT_EQ(row * 100 + col, 5 * 100 + 16);
    wclose();
    readcur(&row, &col);
    // Closing the last window puts the cursor back where it was before wopen.
    EXPECT_EQ(row * 100 + col, 20 * 100 + 70);
}

}  // namespace
