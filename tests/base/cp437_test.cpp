/*
 * Checks the code page 437 tables in both directions and the fallbacks for narrow terminals.
 * Chosen bytes are compared with fixed glyphs, and loops over the byte range then check properties
 * that a table of samples could miss, such as repeated glyphs or control characters.
 */
#include "base/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

namespace {

TEST(Cp437, GlyphsAtTheTableBoundaries) {
    struct Case {
        int byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x0A, U'◙'},      {0x0D, U'♪'}, {0x1B, U'←'},
        {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'},      {0x7F, U'⌂'}, {0x80, U'Ç'},
        {0x9F, U'ƒ'}, {0xAF, U'»'}, {0xB0, U'░'}, {0xB2, U'▓'},      {0xB3, U'│'}, {0xBA, U'║'},
        {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDA, U'┌'},      {0xDB, U'█'}, {0xDC, U'▄'},
        {0xDF, U'▀'}, {0xE0, U'α'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437_to_unicode(static_cast<uint8_t>(c.byte)), c.glyph) << "byte " << c.byte;
    }
}

// Nothing a file holds may reach the terminal as a control: every byte is a
// distinct, printable glyph one cell wide, and reads back as itself.
TEST(Cp437, EveryByteIsADistinctPrintableSingleWidthGlyph) {
    // The name is copied into a string because a later setlocale() call may overwrite the storage
    // it returned. wcwidth() depends on LC_CTYPE, hence the switch to a UTF-8 locale for the loop.
    std::string before = setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    std::set<char32_t> seen;
    // Byte 0 is left out because it maps to a blank just as 0x20 does, and would count as a
    // repeat.
    for (int b = 1; b < 256; ++b) {
        char32_t u = cp437_to_unicode(static_cast<uint8_t>(b));
        EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u < 0xA0)) << "byte " << b << " is a control";
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(u)), 1) << "byte " << b;
        EXPECT_TRUE(seen.insert(u).second) << "byte " << b << " repeats a glyph";
        EXPECT_EQ(unicode_to_cp437(u), b);
    }
    setlocale(LC_CTYPE, before.c_str());
    // Characters without a glyph in the table give -1. A line feed is one of them, although byte
    // 0x0A has a glyph, because that glyph is another character.
    EXPECT_EQ(unicode_to_cp437(U'中'), -1);
    EXPECT_EQ(unicode_to_cp437(U'\n'), -1);
}

TEST(Cp437, NarrowFallbacksForTerminalsWithoutUtf8) {
    struct Case {
        int byte;
        NarrowGlyph::Kind kind;
        char ch;
    };
    const Case cases[] = {
        {0xC9, NarrowGlyph::ACS, 'l'},  // double lines become the single ones
        {0xDA, NarrowGlyph::ACS, 'l'},           {0xBC, NarrowGlyph::ACS, 'j'},
        {0xCD, NarrowGlyph::ACS, 'q'},           {0xBA, NarrowGlyph::ACS, 'x'},
        {0xCE, NarrowGlyph::ACS, 'n'},           {0xB0, NarrowGlyph::ACS, 'h'},
        {0xB1, NarrowGlyph::ACS, 'a'},           {0xDB, NarrowGlyph::REVERSE_BLANK, ' '},
        {0xDF, NarrowGlyph::REVERSE_BLANK, ' '}, {0x41, NarrowGlyph::ASCII, 'A'},
        {0x82, NarrowGlyph::ASCII, 'e'},         {0x00, NarrowGlyph::ASCII, ' '},
        {0x10, NarrowGlyph::ASCII, '>'},         {0xFF, NarrowGlyph::ASCII, ' '},
    };
    for (const Case& c : cases) {
        NarrowGlyph g = cp437_narrow(static_cast<uint8_t>(c.byte));
        EXPECT_EQ(g.kind, c.kind) << "byte " << c.byte;
        EXPECT_EQ(g.ch, c.ch) << "byte " << c.byte;
    }
    // The range holds for the line-drawing kind too, since its ch is a letter that names the
    // symbol, such as 'l' for a corner.
    for (int b = 0; b < 256; ++b) {
        NarrowGlyph g = cp437_narrow(static_cast<uint8_t>(b));
        EXPECT_TRUE(g.ch >= 0x20 && g.ch < 0x7F) << "byte " << b;
    }
}

}  // namespace
