// A catalogue printed from the menu through a pipe target into
// vexalo-render: the numbered PDF it leaves holds every picture's caption
// and the page header as text.
#include <stdio.h>

#include <string>

#include "library/library_writer.h"
#include "tests/e2e/vexalo_session.h"

namespace {

namespace fs = std::filesystem;

// Runs pdftotext with its error output merged into the result, so a PDF that is absent or still
// incomplete yields an error message or partial text rather than a failure. That lets the test
// poll it. The path goes between single quotes in a shell command, so it must not contain one
// itself.
std::string pdf_text(const fs::path& pdf) {
    std::string text;
    FILE* pipe = popen(("pdftotext -layout '" + pdf.string() + "' - 2>&1").c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
    return text;
}

class RenderE2e : public e2e::VexaloSession {};

TEST_F(RenderE2e, APipeTargetIntoTheRendererLeavesAPdfWithEveryCaption) {
    {
        LibraryWriter writer(dir_.string(), "SMALL", family_printshop);
        for (int n = 1; n <= 9; ++n) {
            Bitmap b(88, 52);
            // One horizontal line per picture, at rows 5 to 45 for n = 1 to 9, inside the 52 rows,
            // so no two bitmaps are alike.
            for (int x = 0; x < 88; ++x) b.set(x, n * 5);
            writer.add("PICTURE " + std::to_string(n), b);
        }
        ASSERT_TRUE(writer.close());
    }
    const fs::path pdf = dir_ / "catalog-1.pdf";
    // The leading | makes the target a command, and %n becomes the job's number: catalog-1.pdf for
    // the first.
    auto t = start({{"VEXALO_LPT1", "|" VEXALO_BIN_DIR "/vexalo-render -o '" +
                                        (dir_ / "catalog-%n.pdf").string() + "'"}});
    t->ch('p');
    ASSERT_TRUE(t->wait_text("Print Shop(tm) Library(s)"));
    t->ch('s');
    ASSERT_TRUE(t->wait_text("[ Select Library ]"));
    ASSERT_TRUE(t->wait_text("(New Dir)"));
    t->ch('S');
    t->key(VTERM_KEY_ENTER);
    // The job ends when the catalogue does; the renderer then completes
    // the file.
    ASSERT_TRUE(t->wait_until([&] { return pdf_text(pdf).find("PICTURE 9") != std::string::npos; },
                              "the PDF"));
    // The wait looked only for the ninth caption, so the text is read afresh to check the others
    // and the header.
    const std::string text = pdf_text(pdf);
    for (int n = 1; n <= 9; ++n)
        EXPECT_NE(text.find("PICTURE " + std::to_string(n)), std::string::npos) << n << "\n"
                                                                                << text;
    EXPECT_NE(text.find("For Library SMALL"), std::string::npos) << text;
    // A second PDF would mean the catalogue was split over two jobs.
    EXPECT_FALSE(fs::exists(dir_ / "catalog-2.pdf"));
    EXPECT_FALSE(fs::exists(dir_ / "LPT1.PRN"));
    ASSERT_TRUE(t->wait_text("[ Select Library ]"));
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Print Graphics Catalog ]"));
    quit(*t, 'n');
}

}  // namespace
