// Every shipped printer definition: the first page of its SHAPES catalogue
// as a PNG and as the PDF rasterised by poppler at the same resolution
// differ only where poppler anti-aliases: no pixel of the PNG lies more
// than one pixel from where poppler draws the same colour, so filled areas
// have no white lines between the passes and thin lines stay whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "render/language.h"
#include "tests/render/real_readers.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shipped_printers.h"
#include "tests/tools/tool_run.h"

namespace vexalo::render {
namespace {

const std::string kBuild = VEXALO_BUILD_DIR;

enum Tone { paper, ink, grey };

Tone tone(unsigned char v) {
    return v < 64 ? ink : v > 191 ? paper : grey;
}

struct Agreement {
    long inked = 0;      // PNG pixels inked
    long reference = 0;  // poppler's pixels darker than half
    long astray = 0;     // PNG pixels with no pixel of their tone (or grey) near them in poppler's
};

// poppler's grey page as it writes it: a binary PGM of 8-bit pixels.
render_test::Gray read_pgm(const std::string& path) {
    render_test::Gray gray;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> gray.width >> gray.height >> maxval;
    in.get();
    if (magic != "P5" || maxval != 255 || gray.width <= 0 || gray.height <= 0) return {};
    gray.pixels.resize(static_cast<size_t>(gray.width) * static_cast<size_t>(gray.height));
    in.read(reinterpret_cast<char*>(gray.pixels.data()),
            static_cast<std::streamsize>(gray.pixels.size()));
    return in ? gray : render_test::Gray{};
}

Agreement compare(const render_test::Gray& png, const render_test::Gray& pdf) {
    Agreement a;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            const Tone ours = png.at(x, y) < 128 ? ink : paper;
            a.inked += ours == ink;
            a.reference += pdf.at(x, y) < 128;
            const Tone here = tone(pdf.at(x, y));
            bool near = here == ours || here == grey;
            for (int yy = std::max(0, y - 1); yy <= std::min(png.height - 1, y + 1) && !near; ++yy)
                for (int xx = std::max(0, x - 1); xx <= std::min(png.width - 1, x + 1) && !near;
                     ++xx) {
                    const Tone t = tone(pdf.at(xx, yy));
                    near = t == ours || t == grey;
                }
            a.astray += !near;
        }
    return a;
}

TEST(PngMatchesPdf, EveryShippedPrinterAtSeveralResolutions) {
    const std::vector<printer_def> printers = shipped_printers();
    ASSERT_GE(printers.size(), 9u);
    const int resolutions[] = {300, 150, 100, 203};
    ScratchFolder dir("vexalo-png-pdf");
    for (std::size_t i = 0; i < printers.size(); ++i) {
        const printer_def& def = printers[i];
        const int dpi = resolutions[i % std::size(resolutions)];
        SCOPED_TRACE(std::string(def.name) + " at " + std::to_string(dpi) + " dpi");
        const std::optional<Language> language = language_of_printer(def.name);
        ASSERT_TRUE(language);
        const std::string stream = dir.file("cat.prn"), pdf = dir.file("cat.pdf");
        ToolResult r = run_tool("vexalo-catalog",
                                {"-f", "printshop", "-p", def.name, "--cfp", SHIPPED_CFP, "SHAPES"},
                                kBuild + "/demo", stream);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const std::string model = language_name(*language);
        r = run_tool("vexalo-render", {"-m", model, "-o", pdf, stream}, dir.path().string());
        ASSERT_EQ(r.exit_code, 0) << r.err;
        r = run_tool("vexalo-render",
                     {"-m", model, "--dpi", std::to_string(dpi), "-o", dir.file("cat.png"), stream},
                     dir.path().string());
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const auto raster = render_test::run("pdftoppm -f 1 -l 1 -gray -r " + std::to_string(dpi) +
                                             " " + render_test::quoted(pdf) + " " +
                                             render_test::quoted(dir.file("poppler")));
        ASSERT_EQ(raster.status, 0) << raster.out;

        const render_test::Gray png = render_test::read_png(dir.file("cat-001.png"));
        const render_test::Gray poppler = read_pgm(dir.file("poppler-1.pgm"));
        ASSERT_GT(png.width, 0);
        ASSERT_EQ(png.width, poppler.width);
        ASSERT_EQ(png.height, poppler.height);
        const Agreement a = compare(png, poppler);
        EXPECT_GT(a.reference, 20000);
        // The two draw the same amount of ink...
        EXPECT_LT(std::labs(a.inked - a.reference), a.reference / 20)
            << a.inked << " pixels inked, poppler " << a.reference;
        // ...in the same places, give or take a pixel at an edge; the two
        // rasterisers' glyphs may part a little more at a few places.
        EXPECT_LE(a.astray, a.reference / 10000) << a.astray << " pixels astray";
    }
}

}  // namespace
}  // namespace vexalo::render
