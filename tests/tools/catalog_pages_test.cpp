// vexalo-catalog --output FILE.pdf or FILE.png: the pages are those of the
// same catalogues piped through vexalo-render, each library bookmarked at
// its first page, and a render that fails leaves no file behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/demo_folder.h"
#include "tests/support/print_env.h"
#include "tests/tools/tool_run.h"

namespace {

const std::string BIN = VEXALO_BIN_DIR;
// Three families, so the stream changes reader between the catalogues.
const std::vector<std::string> LIBRARIES = {"SHAPES", "PMSHAPES", "NMSIGNS"};

// status stays -1 when popen fails or when the shell was ended by a signal, so a check for 0 or 5
// cannot pass by mistake.
struct Shell {
    int status = -1;
    std::string out;
};

// Runs a command line in dir through sh; its standard output and exit status.
Shell shell(const std::string& dir, const std::string& command) {
    Shell result;
    // sh binds the pipe tighter than &&, so the cd holds for every command of a pipeline, and the
    // exit status is that of its last command.
    std::FILE* pipe = popen(("cd '" + dir + "' && " + command).c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    // Reading to the end before pclose keeps a command with much output from blocking on a full
    // pipe or dying from a closed one.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Each word gets a blank before it and no quotes, so the result can follow a program name directly
// but suits only words the shell leaves whole.
std::string words(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& word : list) text += " " + word;
    return text;
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> files_in(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

int page_count(const std::string& dir, const std::string& pdf) {
    // The status is sed's, so a PDF that pdfinfo cannot read shows only as empty output and is
    // given back as -1.
    const Shell info = shell(dir, "pdfinfo " + pdf + " | sed -n 's/^Pages: *//p'");
    return info.status == 0 && !info.out.empty() ? std::stoi(info.out) : -1;
}

class CatalogPages : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const std::string& library : LIBRARIES)
            ASSERT_TRUE(copy_demo_library(library, dir_.path()));
    }
    // The catalogues as a user pipes them through vexalo-render, which
    // takes the page options given.
    Shell piped(const std::vector<std::string>& libraries, const std::string& output,
                const std::vector<std::string>& page = {}) {
        // All the libraries go into one stream, and the status tells how vexalo-render ended, not
        // vexalo-catalog.
        return shell(dir_.path(), BIN + "/vexalo-catalog" + words(libraries) + " | " + BIN +
                                      "/vexalo-render" + words(page) + " -o " + output);
    }
    ToolResult catalog(const std::vector<std::string>& args) {
        return run_tool("vexalo-catalog", args, dir_.path());
    }
    TempDir dir_;
};

TEST_F(CatalogPages, PdfHasThePipedPagesAndABookmarkAtEachLibrarysFirstPage) {
    const std::vector<std::string> a4 = {"--paper", "a4", "--top-margin", "6mm"};
    std::vector<std::string> args = LIBRARIES;
    args.insert(args.end(), {"--output", "out.pdf"});
    args.insert(args.end(), a4.begin(), a4.end());
    const ToolResult run = catalog(args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_EQ(piped(LIBRARIES, "pipe.pdf", a4).status, 0);
    EXPECT_NE(shell(dir_.path(), "pdfinfo out.pdf").out.find("(A4)"), std::string::npos);

    // The same pages, drawn and as text.
    ASSERT_EQ(shell(dir_.path(),
                    "pdftoppm -r 60 -gray out.pdf ours && pdftoppm -r 60 -gray "
                    "pipe.pdf theirs")
                  .status,
              0);
    const int count = page_count(dir_.path(), "out.pdf");
    ASSERT_EQ(count, page_count(dir_.path(), "pipe.pdf"));
    ASSERT_GT(count, static_cast<int>(LIBRARIES.size()));
    // Equal page counts, checked above, make pdftoppm number both sets alike: substr(5) drops
    // "ours-", so ours-1.pgm would be compared with theirs-1.pgm.
    for (const std::string& name : files_in(dir_.path())) {
        if (name.rfind("ours-", 0) != 0) continue;
        const std::string theirs = "theirs-" + name.substr(5);
        EXPECT_EQ(file_bytes(dir_.file(name)), file_bytes(dir_.file(theirs))) << name;
    }
    const Shell text_ours = shell(dir_.path(), "pdftotext out.pdf -");
    EXPECT_EQ(text_ours.out, shell(dir_.path(), "pdftotext pipe.pdf -").out);
    EXPECT_NE(text_ours.out.find("NMSIGNS"), std::string::npos);

    // Each bookmark at the page after the pages of the libraries before it,
    // counted from each library rendered alone.
    std::string expected;
    // first is the page after the libraries counted so far. With 2, 3 and 1 pages the bookmarks
    // would be expected at 1, 3 and 6, and first would end at 7, one more than the 6 pages in all.
    int first = 1;
    for (const std::string& library : LIBRARIES) {
        expected += library + " " + std::to_string(first) + "\n";
        ASSERT_EQ(piped({library}, library + ".pdf", a4).status, 0);
        first += page_count(dir_.path(), library + ".pdf");
    }
    EXPECT_EQ(first - 1, count);
    // Prints one line per bookmark, title and page counted from 1, in the form expected was built,
    // so a missing, extra or misplaced bookmark changes the text.
    const Shell outlines = shell(dir_.path(),
                                 "qpdf --json out.pdf | python3 -c 'import json,sys\n"
                                 "for o in json.load(sys.stdin)[\"outlines\"]: "
                                 "print(o[\"title\"], o[\"destpageposfrom1\"])'");
    ASSERT_EQ(outlines.status, 0);
    EXPECT_EQ(outlines.out, expected);
}

TEST_F(CatalogPages, PngGivesThePipedPagesFileByFile) {
    const ToolResult run = catalog({"SHAPES", "PMSHAPES", "--output", "ours.png", "--dpi", "120"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_EQ(piped({"SHAPES", "PMSHAPES"}, "theirs.png", {"--dpi", "120"}).status, 0);
    int pages = 0;
    // The loop ends at the first page the piped run did not write. The fixed "-00" spells the
    // three-digit names of pages 1 to 9.
    for (int page = 1;
         std::filesystem::exists(dir_.file("theirs-00" + std::to_string(page) + ".png"));
         ++page, ++pages) {
        const std::string n = "-00" + std::to_string(page) + ".png";
        const std::string ours = file_bytes(dir_.file("ours" + n));
        // The signature check also catches a page missing on our side, which would read as empty.
        EXPECT_EQ(ours.substr(0, 8), "\x89PNG\r\n\x1a\n") << n;
        EXPECT_EQ(ours, file_bytes(dir_.file("theirs" + n))) << n;
    }
    // Without a least count the test would pass with no page compared; the check after it finds a
    // page too many on our side.
    EXPECT_GE(pages, 3);
    EXPECT_FALSE(
        std::filesystem::exists(dir_.file("ours-00" + std::to_string(pages + 1) + ".png")));
}

TEST_F(CatalogPages, AFailingRenderExitsFiveAndLeavesNoPartOfAFile) {
    // Made before the folder is listed, so this folder belongs to what must still be there after
    // each case.
    std::filesystem::create_directory(dir_.file("taken.pdf"));
    struct Case {
        const char* why;
        std::string command;
        std::string named;  // the start of the file's name in the message
    };
    const std::string catalog = BIN + "/vexalo-catalog SHAPES PMSHAPES --output ";
    // ulimit -f holds for the shell and the tool it starts. A write past the limit raises SIGXFSZ,
    // which ends a process by default, so status 5 also shows that the tool outlives it and
    // reports the failed write itself.
    const std::vector<Case> cases = {
        {"no such folder", catalog + "missing/out.pdf", "missing/out.pdf"},
        {"a folder stands at the name", catalog + "taken.pdf", "taken.pdf"},
        {"the file grows past the size limit", "ulimit -f 4; " + catalog + "big.pdf", "big.pdf"},
        {"PNG pages past the size limit", "ulimit -f 4; " + catalog + "big.png", "big-0"},
    };
    const std::set<std::string> before = files_in(dir_.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Messages come on standard error, which shell() does not collect, so it is joined to
        // standard output.
        const Shell run = shell(dir_.path(), c.command + " 2>&1");
        EXPECT_EQ(run.status, 5);
        EXPECT_NE(run.out.find("vexalo-catalog: " + c.named), std::string::npos) << run.out;
        // Comparing all names, not just the output's, also finds temporary files left behind.
        EXPECT_EQ(files_in(dir_.path()), before);
    }
}

TEST_F(CatalogPages, PageOptionsAreCheckedAsVexaloRenderChecksThemAndOnlyForPages) {
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"--dpi", "5", "-o", "x.png"}, "--dpi needs a whole number from 10 to 2400"},
        {{"--paper", "huge", "-o", "x.pdf"}, "huge"},
        {{"--left-margin", "-o", "x.pdf"}, "a margin is inches"},
        {{"--paper", "a4", "-o", "x.prn"}, "are for an output FILE.pdf or FILE.png"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("SHAPES");
        const ToolResult run = catalog(args);
        EXPECT_EQ(run.exit_code, 2) << words(c.args);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // PNG pages get a number in their name, so x-001.png is looked for as well as x.png.
        EXPECT_FALSE(std::filesystem::exists(dir_.file("x.png")) ||
                     std::filesystem::exists(dir_.file("x-001.png")) ||
                     std::filesystem::exists(dir_.file("x.pdf")) ||
                     std::filesystem::exists(dir_.file("x.prn")));
    }
}

}  // namespace
