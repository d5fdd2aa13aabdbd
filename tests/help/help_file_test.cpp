/*
 * Checks the help file reader and the caret scanner on small files built in memory. help_bytes
 * lays out a file, MemoryFile holds it, a seek by number or name moves to a category's text, and
 * read_pages gathers the lines from there into pages to compare. The seek has to succeed first,
 * because the reader works from the file's current position. The caret test needs no file: it
 * hands the scanner one line and the state of a reference left open before it.
 */
#include "help/help_file.h"

#include <gtest/gtest.h>

#include "help/help_carets.h"
#include "tests/help/help_fixture.h"

namespace {

using Pages = std::vector<std::vector<std::string>>;

// Every page of the text at the file's position, as the lines read.
Pages read_pages(FILE* file) {
    // One page exists before the first line is read, so an empty text gives one empty page, and a
    // *P right before the end leaves an empty page behind it.
    Pages pages(1);
    HelpLine line;
    // The limit ends the loop even if the reader never reports an end.
    for (int guard = 0; guard < 1000; ++guard) {
        HelpLineKind kind = help_read_line(file, line);
        if (kind == HelpLineKind::end) break;
        if (kind == HelpLineKind::page_break)
            pages.emplace_back();
        else
            pages.back().emplace_back(line.text, line.len);
    }
    return pages;
}

// A number that is not found gives no pages at all, unlike a category found without text, which
// gives one empty page.
Pages pages_of(const std::string& bytes, int number) {
    MemoryFile f(bytes);
    if (!help_seek_number(f.get(), static_cast<int16_t>(number))) return {};
    return read_pages(f.get());
}

struct TextCase {
    const char* what;
    std::string text;  // the last category's text, so it may run to the end of the file
    Pages pages;
};

TEST(HelpFileText, LinesPagesAndEnds) {
    const std::string x79(79, 'x');
    // The 100-byte line is 79 x, 20 y and the line feed, so it arrives as pieces of 79 and 21
    // bytes. A last line that lacks its line feed is expected to be dropped.
    const TextCase cases[] = {
        {"markers in lower case and with trailing text",
         "one\n*pxyz\ntwo\n*e rest\nnever\n",
         {{"one\n"}, {"two\n"}}},
        {"upper-case markers", "one\n*P\ntwo\n*E\n", {{"one\n"}, {"two\n"}}},
        {"offset at *E", "*E\nnever\n", {{}}},
        {"to the end of the file with a final line feed", "a\nb\n", {{"a\n", "b\n"}}},
        {"to the end of the file without one", "a\nb", {{"a\n"}}},
        {"*P followed by *E", "a\n*P\n*E\n", {{"a\n"}, {}}},
        {"*P followed by the end of the file", "a\n*P\n", {{"a\n"}, {}}},
        {"a line of 100 bytes in pieces of 79",
         x79 + std::string(20, 'y') + "\n*E\n",
         {{x79, std::string(20, 'y') + "\n"}}},
        {"a carriage return before the line feed", "a\r\n*E\n", {{"a\r\n"}}},
        {"an empty text at the end of the file", "", {{}}},
    };
    for (const auto& c : cases) {
        // The category under test is the second record and its text follows another one, so both
        // the index walk and the stored offset have to work.
        std::string bytes = help_bytes({{1, "Other", "other\n*E\n"}, {7, "Last", c.text}});
        EXPECT_EQ(pages_of(bytes, 7), c.pages) << c.what;
    }
}

TEST(HelpFileText, OffsetsOutsideTheFileGiveOneEmptyPage) {
    // The negative offset is -5 because the fixture replaces -2 by the real position of the text.
    for (int32_t offset : {100000, -5}) {
        std::string bytes = help_bytes({{3, "Far", "", offset}});
        EXPECT_EQ(pages_of(bytes, 3), Pages{{}}) << offset;
    }
}

TEST(HelpFileLookup, FirstMatchWinsByNumberAndByName) {
    std::string bytes = help_bytes({{5, "First", "first\n*E\n"},
                                    {5, "Second", "second\n*E\n"},
                                    {6, "Same", "same one\n*E\n"},
                                    {7, "SAME", "same two\n*E\n"}});
    // One file serves all these lookups, so a seek must find the index again wherever the last
    // read stopped.
    MemoryFile f(bytes);
    ASSERT_TRUE(help_seek_number(f.get(), 5));
    EXPECT_EQ(read_pages(f.get()), Pages{{"first\n"}});
    ASSERT_TRUE(help_seek_name(f.get(), "same"));
    EXPECT_EQ(read_pages(f.get()), Pages{{"same one\n"}});
    ASSERT_TRUE(help_seek_name(f.get(), "sEcOnD"));
    EXPECT_EQ(read_pages(f.get()), Pages{{"second\n"}});
    EXPECT_FALSE(help_seek_number(f.get(), 8));
    EXPECT_FALSE(help_seek_name(f.get(), "Sam"));
    EXPECT_FALSE(help_seek_name(f.get(), ""));
}

TEST(HelpFileLookup, HeaderAndIndexBounds) {
    // The cut record keeps the 3-byte header and 20 bytes of index. The long header has 93 bytes,
    // so 14 remain after the first 79 and push the records out of place.
    const std::vector<FixtureCategory> one = {{2, "Two", "two\n*E\n"}};
    struct Case {
        const char* what;
        std::string bytes;
        bool found;
    } cases[] = {
        {"lower-case header with text behind it", help_bytes(one, "*i help file\n"), true},
        {"no *I header", help_bytes(one, "*X\n"), false},
        {"empty file", "", false},
        {"header only", "*I\n", false},
        {"index record cut short", help_bytes(one).substr(0, 3 + 20), false},
        // A header longer than 79 bytes: the rest is read as index data.
        {"long header", help_bytes(one, "*I" + std::string(90, '-') + "\n"), false},
    };
    for (const auto& c : cases) {
        MemoryFile f(c.bytes);
        EXPECT_EQ(help_seek_number(f.get(), 2), c.found) << c.what;
        EXPECT_EQ(help_seek_name(f.get(), "two"), c.found) << c.what;
    }
}

TEST(HelpFileLookup, NameFillingTheWholeFieldStaysInside) {
    help_index_entry e;
    // This leaves no null in the field, so help_entry_name must stop at the field's size and end
    // the string itself.
    std::memset(e.cat_name, 'n', sizeof e.cat_name);
    char name[HELP_NAME_MAX + 2];
    help_entry_name(e, name);
    EXPECT_EQ(std::string(name), std::string(30, 'n'));
}

struct Shown {
    std::string text;
    std::vector<std::pair<std::string, int>> references;  // text, column
};

Shown scan(const char* line, bool& open) {
    HelpScan s;
    help_scan_line(line, open, s);
    Shown shown;
    for (int i = 0; i < s.count; ++i) {
        std::string piece(line + s.pieces[i].start, s.pieces[i].len);
        // A column counts shown characters, so the carets that mark a reference take up none.
        EXPECT_EQ(s.pieces[i].column, static_cast<int>(shown.text.size())) << line;
        if (s.pieces[i].reference) shown.references.emplace_back(piece, s.pieces[i].column);
        shown.text += piece;
    }
    return shown;
}

// In the first case the doubled caret shows as one and splits the marked text, so just the c
// before the closing caret is a reference, at column 4 of "a b^c d". A reference still open at the
// end of the line is not listed but leaves open set for the next one.
TEST(HelpCarets, ShownTextAndReferences) {
    struct Case {
        const char* line;
        bool open_before, open_after;
        std::string text;
        std::vector<std::pair<std::string, int>> references;
    } cases[] = {
        {"a ^b^^c^ d\n", false, false, "a b^c d\n", {{"c", 4}}},
        {"^^x^^\n", false, false, "^x^\n", {}},
        {"^Index^ and ^Keys^\n", false, false, "Index and Keys\n", {{"Index", 0}, {"Keys", 10}}},
        {"see ^Printer\n", false, true, "see Printer\n", {}},
        {"port^ here\n", true, false, "port here\n", {{"port", 0}}},
        {"no carets", false, false, "no carets", {}},
    };
    for (const auto& c : cases) {
        bool open = c.open_before;
        Shown s = scan(c.line, open);
        EXPECT_EQ(s.text, c.text) << c.line;
        EXPECT_EQ(s.references, c.references) << c.line;
        EXPECT_EQ(open, c.open_after) << c.line;
    }
}

}  // namespace
