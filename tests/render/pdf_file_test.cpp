// The document's objects as qpdf reads them back: every object found at the
// place the cross-reference stream gives, whichever object stream holds it.
#include "render/pdf_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/render/real_readers.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace vexalo::render;
using render_test::run;

// Builds a PDF in memory through PdfFile's write callback, saves it, and leaves the object numbers
// behind so that a test can ask outside tools for single objects.
class PdfFileTest : public ::testing::Test {
  protected:
    ScratchFolder dir_{"vexalo-pdf-file"};
    // Uses dir_, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::string path_ = dir_.file("objects.pdf");

    // A one-page document with `extra` numbered arrays beside it, more than
    // one object stream holds.
    void write(int extra) {
        // Declared before the PdfFile, whose callback appends to it by reference, so that it
        // outlives the writer.
        std::string bytes;
        PdfFile file([&](const unsigned char* b, size_t n) {
            bytes.append(reinterpret_cast<const char*>(b), n);
            return true;
        });
        // Numbers are reserved ahead because objects refer to each other before they are written:
        // the page names its parent, which follows it.
        const int pages = file.reserve(), page = file.reserve(), contents = file.reserve();
        for (int i = 0; i < extra; ++i) numbers_.push_back(file.reserve());
        file.flate_stream(contents, "", "0 g 10 10 100 100 re f\n");
        // Each array holds its own index, so a lookup that lands on the wrong object shows in the
        // text.
        for (int i = 0; i < extra; ++i)
            file.object(numbers_[static_cast<size_t>(i)], "[" + std::to_string(i) + " (item)]");
        file.object(page, "<< /Type /Page /Parent " + std::to_string(pages) +
                              " 0 R /MediaBox [0 0 200 200] /Contents " + std::to_string(contents) +
                              " 0 R >>");
        file.object(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
        const int catalog = file.reserve(), info = file.reserve();
        file.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
        file.object(info, "<< /Creator (test) >>");
        ASSERT_TRUE(file.finish(catalog, info));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a tool opens it. Binary mode keeps the byte offsets true.
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    std::vector<int> numbers_;
};

TEST_F(PdfFileTest, EveryObjectIsFoundInWhicheverObjectStreamHoldsIt) {
    write(450);
    const auto check = run("qpdf --check " + render_test::quoted(path_));
    EXPECT_EQ(check.status, 0) << check.out;
    // qpdf can rebuild a damaged cross-reference and carry on with a warning, so a warning counts
    // as a failure here.
    EXPECT_EQ(check.out.find("WARNING"), std::string::npos) << check.out;
    for (int i : {0, 199, 200, 449}) {
        const auto shown =
            run("qpdf --show-object=" + std::to_string(numbers_[static_cast<size_t>(i)]) + " " +
                render_test::quoted(path_));
        // qpdf prints the parsed object in its own spacing, hence the blanks inside the brackets
        // that write() did not put there.
        EXPECT_EQ(shown.out, "[ " + std::to_string(i) + " (item) ]\n") << i;
    }
    // The page draws what its stream says.
    EXPECT_EQ(render_test::pdfinfo_field(path_, "Pages"), "1");
    EXPECT_EQ(run("pdftoppm -r 9 -gray " + render_test::quoted(path_) + " " +
                  render_test::quoted(dir_.file("p")))
                  .status,
              0);
}

TEST_F(PdfFileTest, AFailedWriteIsReportedAndNothingMoreWritten) {
    int calls = 0;
    PdfFile file([&](const unsigned char*, size_t) {
        ++calls;
        return false;
    });
    const int big = file.reserve(), catalog = file.reserve(), info = file.reserve();
    // Uses stream() rather than flate_stream(), as 200,000 equal bytes would compress to very
    // little. The temporary string lives only until this statement ends.
    file.stream(big, "", reinterpret_cast<const std::uint8_t*>(std::string(200000, 'x').data()),
                200000);
    // The failure is already known here, before finish(); the later objects and finish() must then
    // leave calls at 1.
    EXPECT_TRUE(file.failed());
    file.object(catalog, "<< /Type /Catalog >>");
    file.object(info, "<< >>");
    EXPECT_FALSE(file.finish(catalog, info));
    EXPECT_EQ(calls, 1);
}

TEST(PdfStrings, NumbersAndTextAsPdfWritesThem) {
    // At most six decimals, without trailing zeros. A value that rounds to zero loses its minus
    // sign, and 1e300 * 1e10 overflows to infinity, which PDF cannot write, so it becomes 0.
    const std::pair<double, std::string> numbers[] = {{2, "2"},
                                                      {0.5, "0.5"},
                                                      {-9.6021432, "-9.602143"},
                                                      {11.95912408759, "11.959124"},
                                                      {-0.0000001, "0"},
                                                      {1e300 * 1e10, "0"},
                                                      {792, "792"}};
    for (const auto& [value, text] : numbers) EXPECT_EQ(pdf_number(value), text) << value;
    // Latin, a code page character beyond it and one beyond 16 bits.
    EXPECT_EQ(pdf_text_string("A\xC3\xA9\xE2\x96\x91\xF0\x9F\x98\x80"),
              "<FEFF004100E92591D83DDE00>");
    // Even an empty string keeps FEFF, the mark of big-endian UTF-16. Above, U+1F600 less 0x10000
    // is F600, split into the surrogates D83D and DE00.
    EXPECT_EQ(pdf_text_string(""), "<FEFF>");
}

}  // namespace
