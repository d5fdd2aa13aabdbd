/*
 * Checks the help compiler in both directions: source text is parsed into a HelpSource, built into
 * the bytes of a help file, read back by the file reader and printed as source again. Round trips
 * compare either the text or the rebuilt bytes, and refused sources are compared by their exact
 * message with file name and line. Later tests run the vexalo-hlp tool through the shell and apply
 * the same checks to the shipped help text, which must also hold the categories the screens open.
 */
#include "help/help_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "help/help_file.h"
#include "tests/help/help_fixture.h"

namespace {

// This text is already in the form the printer writes, so it can be compared exactly. It refers to
// Print and index before either category is declared, and in another case for index, so names are
// resolved once all categories are known. The blank line before a later @category separates the
// two and is not text. The closing @page gives Index two empty pages.
const std::string kSource =
    "@category 1 Main menu\n"
    "The menu bar: ^Print^, ^^Config^^ and ^index^.\n"
    "\tA tab and @ inside.\n"
    "@@ a line beginning with an at sign\n"
    "@page\n"
    "Second page.\n"
    "@page\n"
    "\n"
    "@category -3 Print\n"
    "See the ^Index^.\n"
    "\n"
    "@category 0 Index\n"
    "@page\n";

// Uses EXPECT because googletest's fatal assertions cannot be used in a function that returns a
// value; a refused source is reported and the build still runs.
std::string build(const std::string& source_text) {
    HelpSource source;
    std::string error;
    EXPECT_TRUE(help_source_parse(source_text, "t.txt", source, error)) << error;
    return help_file_build(source);
}

TEST(HelpCompiler, SourceToFileToSourceGivesTheSourceBack) {
    std::string bytes = build(kSource), back, error;
    ASSERT_TRUE(help_file_to_source(bytes, back, error)) << error;
    EXPECT_EQ(back, kSource);
}

TEST(HelpCompiler, TheFileReadsAsWritten) {
    MemoryFile f(build(kSource));
    // Category -3 checks that a negative number survives the index. Its text ends right after one
    // line, so the blank line that follows it in the source was not stored.
    ASSERT_TRUE(help_seek_number(f.get(), -3));
    HelpLine line;
    EXPECT_EQ(help_read_line(f.get(), line), HelpLineKind::text);
    EXPECT_STREQ(line.text, "See the ^Index^.\n");
    EXPECT_EQ(help_read_line(f.get(), line), HelpLineKind::end);
    ASSERT_TRUE(help_seek_name(f.get(), "INDEX"));
    EXPECT_EQ(help_read_line(f.get(), line), HelpLineKind::page_break);
    EXPECT_EQ(help_read_line(f.get(), line), HelpLineKind::end);
}

TEST(HelpCompiler, RefusalsNameTheFileAndTheLine) {
    const std::string head = "@category 1 One\n";
    const std::string ok_line = "line\n";
    std::string seventeen;
    for (int i = 0; i < 17; ++i) seventeen += ok_line;
    std::string thirty_one;
    for (int i = 0; i < 31; ++i) thirty_one += "^One^\n";
    // Seven tabs reach column 56 and seven digits make 63, one more than allowed. The line with
    // the long a and b references has 80 bytes, and is also too wide with references too long, so
    // the byte length must be checked first. The escape before B is split into two literals
    // because B would otherwise be read as a hex digit. The name with a null byte needs an
    // explicit length, or the string would end there.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {head + seventeen, "t.txt:18: the page has more than 16 lines"},
        {head + std::string(63, 'w') + "\n", "t.txt:2: the line is wider than 62 columns"},
        {head + "\t\t\t\t\t\t\t1234567\n", "t.txt:2: the line is wider than 62 columns"},
        {head + "x\n^" + std::string(30, 'r') + "^\n",
         "t.txt:3: reference \"" + std::string(30, 'r') + "\" is longer than 29 characters"},
        {head + "see ^Nothing^\n", "t.txt:2: reference \"Nothing\" names no category"},
        {head + "@page\n" + thirty_one, "t.txt:33: more than 30 references on one page"},
        {head + "^" + std::string(39, 'a') + "^ ^" + std::string(36, 'b') + "^\n",
         "t.txt:2: the line is longer than 78 bytes, carets included"},
        {head + "see ^One\n", "t.txt:2: a reference is not closed on its line"},
        {head + "*page\n",
         "t.txt:2: a text line beginning *P or *E would be read as a page break or an end"},
        {head + "caf\xc3\xa9\n",
         "t.txt:2: the line holds a byte that is not printable ASCII or a tab"},
        {head + "@Category 2 Two\n",
         "t.txt:2: unknown directive @Category (a text line beginning with @ is written @@)"},
        {"text\n" + head, "t.txt:1: text before the first @category"},
        {head + "@category 1 Two\n", "t.txt:2: category number 1 is already used on line 1"},
        {head + "@category 2 ONE\n", "t.txt:2: category name \"ONE\" is already used on line 1"},
        {"@category 99999 Big\n",
         "t.txt:1: @category needs a number from -32768 to 32767, then a name"},
        {"@category 4\n", "t.txt:1: @category 4 has no name"},
        {"@category 4 A\x1B"
         "B\n",
         "t.txt:1: the category name holds a byte that is not printable ASCII or a tab"},
        {"@category 4 \r\r\r\n",
         "t.txt:1: the category name holds a byte that is not printable ASCII or a tab"},
        {std::string("@category 4 A\0B\n", 17),
         "t.txt:1: the category name holds a byte that is not printable ASCII or a tab"},
        {"@category 4 Bell\a\n",
         "t.txt:1: the category name holds a byte that is not printable ASCII or a tab"},
        {"@category 4 caf\xc3\xa9\n",
         "t.txt:1: the category name holds a byte that is not printable ASCII or a tab"},
        {"@category 4 " + std::string(30, 'n') + "\n",
         "t.txt:1: category name \"" + std::string(30, 'n') + "\" is longer than 29 characters"},
    };
    for (const auto& c : cases) {
        HelpSource source;
        std::string error;
        EXPECT_FALSE(help_source_parse(c.text, "t.txt", source, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(HelpCompiler, LimitsThemselvesAreAccepted) {
    // The first page has 16 lines of 62 columns. The second has 15 lines with two references each,
    // which makes 30, every one 29 characters long. The carets do not count towards the width:
    // such a line has 63 bytes but shows 59 columns.
    std::string text = "@category 1 " + std::string(29, 'n') + "\n";
    for (int i = 0; i < 16; ++i) text += std::string(62, 'w') + "\n";
    text += "@page\n";
    for (int i = 0; i < 15; ++i)
        text += "^" + std::string(29, 'n') + "^ ^" + std::string(29, 'N') + "^\n";
    HelpSource source;
    std::string error;
    EXPECT_TRUE(help_source_parse(text, "t.txt", source, error)) << error;
}

// Whatever the compiler accepts comes back from its file as a source that
// compiles to the same bytes.
TEST(HelpCompiler, CompilePrintBackCompileGivesTheSameBytes) {
    // The comparison is between bytes, not texts, because several spellings give the same file: +7
    // is stored as 7, -0 as 0, and a carriage return before the line feed is not printed back.
    const std::string sources[] = {
        kSource,
        "@category +7 Spaced  \t name\t\n  indented, trailing blanks  \n\n\n@page\n\n",
        "@category 1 A\r\n@@@x\r\n@@\r\n@@#not a comment\r\n@page\r\n@page\r\n",
        "\n  \n@category -0 Z\n*I is text\n^^x^^ and ^Z^\n@# a comment\nno final line feed",
        "@category 1 One\n@category 2 Two\n^one^ ^TWO^\n",
    };
    for (const std::string& text : sources) {
        SCOPED_TRACE(text);
        const std::string first = build(text);
        std::string back, error;
        ASSERT_TRUE(help_file_to_source(first, back, error)) << error;
        EXPECT_EQ(build(back), first) << back;
    }
}

TEST(HelpCompiler, ForeignFilesPrintBackOrAreRefused) {
    std::string text, error;
    EXPECT_FALSE(help_file_to_source("not help", text, error));
    EXPECT_FALSE(help_file_to_source("", text, error));
    // A long line in pieces is printed back whole; a text without *E ends
    // with the file.
    std::string long_line(100, 'z');
    // With its line ending the long line has 102 bytes, so the reader delivers 79 and then 23, and
    // the printer has to join them. Offset 99999 lies past the end of the file, which gives a
    // category without text rather than a refusal.
    std::string bytes = help_bytes({{9, "Nine", long_line + "\r\nlast\n"}, {8, "Far", "", 99999}});
    ASSERT_TRUE(help_file_to_source(bytes, text, error));
    EXPECT_EQ(text, "@category 9 Nine\n" + long_line + "\nlast\n\n@category 8 Far\n");
    // A name the compiler would refuse is not printed back raw.
    EXPECT_FALSE(help_file_to_source(help_bytes({{3, "A\x1B[2J", "x\n"}}), text, error));
    EXPECT_EQ(error, "the name of category 3 holds a byte that is not printable ASCII or a tab");
}

// The shipped source compiles, and the tool refuses a broken one on its
// standard error with the file and the line.
TEST(HelpCompiler, ToolCompilesTheShippedSourceAndRefusesABrokenOne) {
    std::string bin = VEXALO_BIN_DIR "/vexalo-hlp";
    std::string out = testing::TempDir() + "help_test.hlp";
    std::string cmd = bin + " " VEXALO_SOURCE_DIR "/data/help/vexalo_help.txt -o " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string bad = testing::TempDir() + "bad_help.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool opens it.
    std::ofstream(bad) << "@category 1 One\nsee ^Two^\n";
    std::string err = testing::TempDir() + "bad_help.err";
    cmd = bin + " " + bad + " -o " + out + " 2>" + err;
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::stringstream s;
    s << std::ifstream(err).rdbuf();
    // Comparing the whole of standard error also shows that the tool prints nothing else there.
    EXPECT_EQ(s.str(), bad + ":2: reference \"Two\" names no category\n");

    std::string usage = testing::TempDir() + "help_usage.out";
    EXPECT_EQ(std::system((bin + " --help >" + usage).c_str()), 0);
    std::stringstream u;
    u << std::ifstream(usage).rdbuf();
    // rfind from position 0 can match just at the start, so this tests for a prefix.
    EXPECT_EQ(u.str().rfind("usage: vexalo-hlp", 0), 0u) << u.str();
    EXPECT_NE(std::system((bin + " 2>/dev/null").c_str()), 0);
}

}  // namespace

namespace {

// The shipped texts: every category a screen asks for, and the index one
// reference away from every page.
TEST(ShippedHelp, EveryScreenHasItsCategoryAndEveryPageReachesTheIndex) {
    std::stringstream s;
    s << std::ifstream(VEXALO_SOURCE_DIR "/data/help/vexalo_help.txt").rdbuf();
    HelpSource source;
    std::string error;
    ASSERT_TRUE(help_source_parse(s.str(), "vexalo_help.txt", source, error)) << error;
    // Printed back and compiled again, it gives the same file.
    std::string bytes = help_file_build(source), back;
    ASSERT_TRUE(help_file_to_source(bytes, back, error)) << error;
    HelpSource again;
    ASSERT_TRUE(help_source_parse(back, "back.txt", again, error)) << error;
    EXPECT_EQ(help_file_build(again), bytes);
    // The numbers are those the screens ask for; removing or renumbering one of these categories
    // in the help text fails here.
    std::vector<int> numbers;
    for (const auto& c : source.categories) numbers.push_back(c.number);
    for (int wanted : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 32})
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), wanted), numbers.end()) << wanted;
    for (const auto& c : source.categories) {
        if (c.name == "Index") continue;
        for (size_t p = 0; p < c.pages.size(); ++p) {
            bool reaches = false;
            // The search is for the exact spelling ^Index^, so a page that writes the reference in
            // another case fails although the compiler would accept it. A page without lines fails
            // too.
            for (const auto& line : c.pages[p])
                reaches = reaches || line.text.find("^Index^") != std::string::npos;
            EXPECT_TRUE(reaches) << c.name << " page " << p + 1;
        }
    }
}

}  // namespace

namespace {

// The build compiles the shipped help with the tool, so a category the
// screens open that the source lacks stops the build with its name.
TEST(HelpTopics, TheCompilerRefusesASourceWithoutACategoryAScreenOpens) {
    std::stringstream s;
    s << std::ifstream(VEXALO_SOURCE_DIR "/data/help/vexalo_help.txt").rdbuf();
    HelpSource source;
    std::string error;
    ASSERT_TRUE(help_source_parse(s.str(), "vexalo_help.txt", source, error)) << error;
    EXPECT_TRUE(help_source_has_topics(source, "vexalo_help.txt", error)) << error;

    const std::string text = "@category 1 Main menu\nThe menu.\n";
    // The same HelpSource is parsed into again. The shipped category 3 must be gone afterwards, so
    // a parse has to replace what the object held and not add to it.
    ASSERT_TRUE(help_source_parse(text, "short.txt", source, error)) << error;
    EXPECT_FALSE(help_source_has_topics(source, "short.txt", error));
    EXPECT_EQ(error, "short.txt: no category 3, which the Exit items of the pull-downs opens");

    const std::string path = testing::TempDir() + "short_help.txt";
    std::ofstream(path) << text;
    const std::string err = testing::TempDir() + "short_help.err";
    // The tool must make this check itself, after a parse that succeeds, and fail with the message
    // on standard error, starting with the path it was given.
    const std::string cmd = std::string(VEXALO_BIN_DIR "/vexalo-hlp ") + path + " -o " +
                            testing::TempDir() + "short.hlp 2>" + err;
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::stringstream e;
    e << std::ifstream(err).rdbuf();
    EXPECT_EQ(e.str(), path + ": no category 3, which the Exit items of the pull-downs opens\n");
}

}  // namespace
