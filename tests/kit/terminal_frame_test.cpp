#include "kit/terminal_frame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

// Last: it defines every capability's long name as a macro.
#include <term.h>

namespace {

// Strings that name themselves, so that a frame reads as what it does.
FrameStrings named_strings() {
    FrameStrings s;
    s.cup = "<%p1%d,%p2%d>";
    s.setaf = "<f%p1%d>";
    s.setab = "<b%p1%d>";
    s.clear = "<C>";
    s.sgr0 = "<0>";
    s.bold = "<B>";
    s.blink = "<K>";
    s.reverse = "<R>";
    s.civis = "<hide>";
    s.cnorm = "<show>";
    s.cvvis = "<block>";
    s.rmam = "<am->";
    s.smam = "<am+>";
    return s;
}

std::string frame_of(FrameWriter& w, int row, int col, const std::vector<Cell>& cells,
                     int rows = 25, int cols = 80) {
    w.begin(false);
    w.cells(row, col, cells.data(), static_cast<int>(cells.size()), rows, cols);
    return w.finish();
}

// Yellow on blue is curses colours 11 on 4; bright white on red, 15 on 1.
TEST(TerminalFrame, AnAttributeIsSentWhereItChangesAndTurnedOffOnlyByAReset) {
    const struct {
        const char* what;
        TerminalBackend::ColorMode mode;
        std::vector<Cell> cells;
        const char* bytes;
    } cases[] = {
        {"one attribute, one change",
         TerminalBackend::COLOR16,
         {{'a', 0x1E}, {'b', 0x1E}, {'c', 0x1E}},
         "<3,4><f11><b4>abc<0>"},
        {"only the colour that changes",
         TerminalBackend::COLOR16,
         {{'a', 0x1E}, {'b', 0x4E}, {'c', 0x4F}},
         "<3,4><f11><b4>a<b1>b<f15>c<0>"},
        {"blink off resets and sends the colours again",
         TerminalBackend::COLOR16,
         {{'a', 0x9E}, {'b', 0x1E}},
         "<3,4><K><f11><b4>a<0><f11><b4>b<0>"},
        {"bright as bold with eight colours",
         TerminalBackend::COLOR8,
         {{'a', 0x1E}, {'b', 0x16}},
         "<3,4><B><f3><b4>a<0><f3><b4>b<0>"},
        {"grey on grey hides its glyph with eight colours",
         TerminalBackend::COLOR8,
         {{'x', 0x77}, {'y', 0x7F}},
         "<3,4><f0><b7> <B>y<0>"},
        {"light backgrounds reversed without colours",
         TerminalBackend::MONO,
         {{'a', 0x70}, {'b', 0x07}, {'c', 0x0F}},
         "<3,4><R>a<0>b<B>c<0>"},
        {"a PC glyph in UTF-8",
         TerminalBackend::MONO,
         {{0xC9, 0x07}, {0x01, 0x07}},
         "<3,4>\u2554\u263A"},
    };
    for (const auto& c : cases) {
        FrameWriter w(named_strings(), c.mode);
        EXPECT_EQ(frame_of(w, 3, 4, c.cells), c.bytes) << c.what;
    }
}

TEST(TerminalFrame, WhatTheTerminalCannotDoIsLeftOut) {
    FrameStrings no_bold_with_colour = named_strings();
    no_bold_with_colour.colour_cancels = A_BOLD;
    FrameWriter plain(no_bold_with_colour, TerminalBackend::COLOR8);
    EXPECT_EQ(frame_of(plain, 0, 0, {{'a', 0x1E}}), "<0,0><f3><b4>a<0>");

    // A terminal that may not move in standout mode is reset before a move.
    FrameStrings no_msgr = named_strings();
    no_msgr.move_in_standout = false;
    FrameWriter careful(no_msgr, TerminalBackend::MONO);
    careful.begin(false);
    const Cell bold{'a', 0x0F};
    careful.cells(0, 0, &bold, 1, 25, 80);
    careful.cells(1, 0, &bold, 1, 25, 80);
    EXPECT_EQ(careful.finish(), "<0,0><B>a<0><1,0><B>a<0>");
}

// The bottom-right cell of a terminal that wraps there would scroll the
// screen: it is drawn with the margins off, or not at all.
TEST(TerminalFrame, TheCornerCellNeverScrollsTheScreen) {
    const std::vector<Cell> row_end{{'y', 0x07}, {'z', 0x07}};
    FrameStrings wraps = named_strings();
    wraps.wraps_at_corner = true;
    FrameWriter with_margins(wraps, TerminalBackend::MONO);
    EXPECT_EQ(frame_of(with_margins, 24, 78, row_end), "<24,78>y<am->z<am+>");
    EXPECT_EQ(frame_of(with_margins, 23, 78, row_end), "<23,78>yz") << "only the last row";
    EXPECT_EQ(frame_of(with_margins, 24, 78, row_end, 30, 80), "<24,78>yz") << "a taller terminal";

    wraps.rmam.clear();
    FrameWriter without(wraps, TerminalBackend::MONO);
    EXPECT_EQ(frame_of(without, 24, 78, row_end), "<24,78>y");

    FrameWriter narrow(named_strings(), TerminalBackend::MONO);
    EXPECT_EQ(frame_of(narrow, 0, 78, row_end, 25, 79), "<0,78>y") << "cut at the width";
}

// A long run of one blank is erased in the colours it has, where the
// terminal erases in colour; never in reverse video, which erasing drops.
TEST(TerminalFrame, LongRunsOfABlankAreErasedInTheirColours) {
    FrameStrings s = named_strings();
    s.ech = "<X%p1%d>";
    s.el = "<EL>";
    s.erases_in_colour = true;
    const auto blanks = [](int n, uint8_t attr) { return std::vector<Cell>(n, Cell{' ', attr}); };
    std::vector<Cell> middle = blanks(20, 0x1F);
    middle.push_back({'x', 0x1F});
    std::vector<Cell> row = blanks(6, 0x1F);
    row.insert(row.end(), 70, Cell{0, 0x1F});  // 0x00 is drawn blank too, but is another cell
    const struct {
        const char* what;
        TerminalBackend::ColorMode mode;
        int col;
        std::vector<Cell> cells;
        const char* bytes;
    } cases[] = {
        {"to the line's end", TerminalBackend::COLOR16, 76, blanks(4, 0x1F),
         "<2,76><f15><b4><EL><0>"},
        {"in the middle, then a move", TerminalBackend::COLOR16, 0, middle,
         "<2,0><f15><b4><X20><2,20>x<0>"},
        {"short runs are written", TerminalBackend::COLOR16, 60, blanks(15, 0x1F),
         "<2,60><f15><b4>               <0>"},
        {"runs of different cells apart", TerminalBackend::COLOR16, 4, row,
         "<2,4><f15><b4>      <EL><0>"},
        {"not in reverse video", TerminalBackend::MONO, 70, blanks(10, 0x70),
         "<2,70><R>          <0>"},
    };
    for (const auto& c : cases) {
        FrameWriter w(s, c.mode);
        EXPECT_EQ(frame_of(w, 2, c.col, c.cells), c.bytes) << c.what;
    }
    s.erases_in_colour = false;
    FrameWriter without_bce(s, TerminalBackend::COLOR16);
    EXPECT_EQ(frame_of(without_bce, 2, 76, blanks(4, 0x1F)), "<2,76><f15><b4>    <0>");
}

TEST(TerminalFrame, AWholeFrameClearsInGreyOnBlackAndTheCursorShapeIsSentOnChange) {
    FrameStrings s = named_strings();
    s.frame_begin = "[";
    s.frame_end = "]";
    FrameWriter w(s, TerminalBackend::COLOR16);
    w.begin(true);
    w.cursor(5, 6, CursorShape::NORMAL);
    EXPECT_EQ(w.finish(), "[<0><f7><b0><C><5,6><show><0>]");
    w.begin(false);
    w.cursor(7, 8, CursorShape::NORMAL);
    w.cursor(7, 8, CursorShape::HIDDEN);
    EXPECT_EQ(w.finish(), "[<7,8><hide>]") << "a hidden cursor is not moved";
    EXPECT_EQ(w.release_cursor(), "<show>");
    w.begin(false);
    w.cursor(1, 1, CursorShape::BLOCK);
    EXPECT_EQ(w.finish(), "[<1,1><block>]") << "the shape is sent again after a release";
    EXPECT_EQ(w.release_cursor(), "<show>");
    w.begin(false);
    w.cursor(1, 1, CursorShape::NORMAL);
    w.finish();
    EXPECT_EQ(w.release_cursor(), "") << "already shown";

    w.begin(false);
    w.text(1, 70, "Please enlarge", 80);
    EXPECT_EQ(w.finish(), "[<f7><b0><1,70>Please enl<0>]");
}

// A terminal whose strings carry delays (the VT100's $<5>) gets the strings
// without them: curses pads or waits, a terminal would show them as text.
TEST(TerminalFrame, TheDelaysInATerminalsStringsAreNotSent) {
    int err = 0;
    ASSERT_EQ(setupterm(const_cast<char*>("vt100"), STDERR_FILENO, &err), OK);
    FrameStrings s;
    ASSERT_TRUE(frame_strings_read(TerminalBackend::MONO, &s));
    del_curterm(cur_term);
    EXPECT_EQ(s.clear, "\033[H\033[J");
    EXPECT_EQ(s.bold, "\033[1m");
    s.frame_begin = s.frame_end = "";  // they follow $TERM, not the entry read here
    FrameWriter w(s, TerminalBackend::MONO);
    EXPECT_EQ(frame_of(w, 2, 3, {{'a', 0x0F}}), "\033[3;4H\033[1ma\033[m\017");
}

}  // namespace
